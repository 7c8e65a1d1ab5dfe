#pragma once
// Fixtures of the barcode tests: a control on a form, the page of a report
// run, pixel rows read as runs of bars and spaces, and the zbarimg decoder.
#include "barcode/barqr3.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Form.h"
#include "tests/support/Zbar.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The barcode tests run on a screen of 96 pixels per inch, whatever the
// desktop says; this sets another for the life of the object.
class ScopedScreenPpi {
public:
    explicit ScopedScreenPpi(int ppi) { Screen->SetPixelsPerInch(ppi); }
    ~ScopedScreenPpi() { Screen->SetPixelsPerInch(96); }
    ScopedScreenPpi(const ScopedScreenPpi&) = delete;
    ScopedScreenPpi& operator=(const ScopedScreenPpi&) = delete;
};

// A form holding one barcode control at (left, top) of the given size.
struct BarcodeOnForm {
    BarcodeOnForm(int width = 131, int height = 57, int left = 0, int top = 0);
    std::unique_ptr<TForm> form;
    TQRBarcode* barcode = nullptr;

    // Paints the control as its paint event does and returns what its own
    // canvas shows.
    QImage PaintOwnCanvas();
};

// A report holding one barcode control, with a printer object whose page is
// an image at the given resolution; report units are tenths of a millimetre.
class TestPrinter : public TQRPrinter {
public:
    TestPrinter(int pageWidth, int pageHeight, int dpi) : page_(pageWidth, pageHeight, dpi) {}
    TCanvas* Canvas() override { return &page_; }
    int XPos(double value) override;
    int YPos(double value) override;
    TImageCanvas& Page() { return page_; }

private:
    TImageCanvas page_;
};

struct BarcodeOnReport {
    BarcodeOnReport(int pageWidth, int pageHeight, int dpi);
    std::unique_ptr<TForm> form;
    TQuickRep* report = nullptr;
    TQRBarcode* barcode = nullptr;
    TestPrinter printer;
};

// One run of equal pixels along a row: dark (a bar) or light (a space).
struct Run {
    bool dark = false;
    int width = 0;
    friend bool operator==(const Run&, const Run&) = default;
};

// Whether a pixel is dark (a bar): its grey value below the middle.
bool IsDark(QRgb pixel);
// The runs of row y from column x0 up to (not including) x1; x1 < 0 means
// the image's width.
std::vector<Run> ScanRow(const QImage& image, int y, int x0 = 0, int x1 = -1);
// The same, with the leading and trailing light runs dropped.
std::vector<Run> ScanBars(const QImage& image, int y, int x0 = 0, int x1 = -1);
// First and last+1 column of dark pixels in row y, or (-1, -1).
std::pair<int, int> DarkSpan(const QImage& image, int y);
// First and last+1 row of dark pixels in column x, or (-1, -1).
std::pair<int, int> DarkSpanDown(const QImage& image, int x);
// Whether every pixel of the rectangle has the colour.
bool AllPixels(const QImage& image, const TRect& r, TColor color);
// Whether the image shows the outline of a symbol that cannot be drawn: a
// one-pixel frame (0, 0)-(width, height) in the pen colour around an
// interior in the other colour.
bool ShowsOutline(const QImage& image, int width, int height, TColor pen, TColor interior);
