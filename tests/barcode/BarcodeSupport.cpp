/*
 * Supplies what the barcode tests share: the screen resolution for the whole run, a control placed
 * on a form or report, and checks on the pixels it paints. A fixture yields an image, and the
 * scanning functions reduce one row or column of it to runs or a span. They all split dark from
 * light through the same threshold, whereas the colour checks compare exact RGB values.
 */
#include "BarcodeSupport.h"

#include "platform/report/Tenths.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The barcode control's class joins those the test program registered at
// start, as the program registers it after the report layer's.
class ScreenAt96 : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterBarcodeClasses();
        // Has to equal the value ScopedScreenPpi puts back, or tests would depend on their order.
        Screen->SetPixelsPerInch(96);
    }
    void TearDown() override { Screen->SetPixelsPerInch(0); }
};

// Runs before main; googletest takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const screenAt96 = ::testing::AddGlobalTestEnvironment(new ScreenAt96);

} // namespace

BarcodeOnForm::BarcodeOnForm(int width, int height, int left, int top) : form(std::make_unique<TForm>(nullptr))
{
    form->SetBounds(0, 0, 800, 600);
    barcode = NewComponent<TQRBarcode>(form.get());
    barcode->SetName("Barcode");
    barcode->SetParent(form.get());
    barcode->SetBounds(left, top, width, height);
}

QImage BarcodeOnForm::PaintOwnCanvas()
{
    barcode->PaintNow();
    // A deep copy, so a later repaint cannot alter the returned image.
    return barcode->SurfaceImage().copy();
}

int TestPrinter::XPos(double value)
{
    return TenthsToPixels(value, page_.PixelsPerInchX());
}

int TestPrinter::YPos(double value)
{
    return TenthsToPixels(value, page_.PixelsPerInchY());
}

BarcodeOnReport::BarcodeOnReport(int pageWidth, int pageHeight, int dpi)
    : form(std::make_unique<TForm>(nullptr)), printer(pageWidth, pageHeight, dpi)
{
    form->SetBounds(0, 0, 800, 600);
    report = NewComponent<TQuickRep>(form.get());
    report->SetParent(form.get());
    report->SetBounds(0, 0, 794, 500);
    report->SetQRPrinter(&printer);
    barcode = NewComponent<TQRBarcode>(form.get());
    barcode->SetParent(report);
}

bool IsDark(QRgb pixel)
{
    // qGray weights the channels: pure red gives 87 and is dark, yellow gives 215 and is light.
    return qGray(pixel) < 128;
}

std::vector<Run> ScanRow(const QImage& image, int y, int x0, int x1)
{
    if (x1 < 0)
        x1 = image.width();
    std::vector<Run> runs;
    for (int x = x0; x < x1; ++x) {
        const bool dark = IsDark(image.pixel(x, y));
        // A new run starts at width 0 because the increment below counts its first pixel too.
        if (runs.empty() || runs.back().dark != dark)
            runs.push_back({dark, 0});
        ++runs.back().width;
    }
    return runs;
}

std::vector<Run> ScanBars(const QImage& image, int y, int x0, int x1)
{
    std::vector<Run> runs = ScanRow(image, y, x0, x1);
    if (!runs.empty() && !runs.back().dark)
        runs.pop_back();
    // Checked for empty again, since an all-light row has lost its single run by now.
    if (!runs.empty() && !runs.front().dark)
        runs.erase(runs.begin());
    return runs;
}

std::pair<int, int> DarkSpan(const QImage& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (IsDark(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            // Overwritten at each dark pixel, so light gaps stay inside the span: dark columns 40
            // and 267 give (40, 268).
            last = x + 1;
        }
    return {first, last};
}

std::pair<int, int> DarkSpanDown(const QImage& image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        if (IsDark(image.pixel(x, y))) {
            if (first < 0)
                first = y;
            last = y + 1;
        }
    return {first, last};
}

bool AllPixels(const QImage& image, const TRect& r, TColor color)
{
    const QRgb wanted = ToQColor(color).rgb();
    // Right and bottom are exclusive, and an empty rectangle passes.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if ((image.pixel(x, y) | 0xff000000u) != (wanted | 0xff000000u))
                return false;
    return true;
}

bool ShowsOutline(const QImage& image, int width, int height, TColor pen, TColor interior)
{
    return AllPixels(image, {0, 0, width, 1}, pen) && AllPixels(image, {0, height - 1, width, height}, pen) &&
           AllPixels(image, {0, 0, 1, height}, pen) && AllPixels(image, {width - 1, 0, width, height}, pen) &&
           AllPixels(image, {1, 1, width - 1, height - 1}, interior);
}
