#pragma once
#include "PrinterSettings.h"
#include "QRBand.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQRPrinter;
class TQuickRep;
class TQRPrintable;

// The units a report gives its lengths in outside a run; during a run they
// are always Native, tenths of a millimetre.
enum class TQRUnit { MM, Inches, Pixels, Native };
using enum TQRUnit;

enum class TQRPaperSize { Letter, Legal, A3, A4, A5, Custom };
using enum TQRPaperSize;
enum class TPrinterOrientation { poPortrait, poLandscape };
using enum TPrinterOrientation;

// The report's paper and margins, read and written in the report's units.
class TQRPage {
public:
    explicit TQRPage(TQuickRep* report) : report_(report) {}

    TQRPaperSize PaperSize() const { return paperSize_; }
    // A named size sets the length and width for the orientation.
    void SetPaperSize(TQRPaperSize size);
    TPrinterOrientation Orientation() const { return orientation_; }
    // Turning the paper swaps its length and width.
    void SetOrientation(TPrinterOrientation orientation);

    double Length() const;
    void SetLength(double v);
    double Width() const;
    void SetWidth(double v);
    double TopMargin() const;
    void SetTopMargin(double v);
    double BottomMargin() const;
    void SetBottomMargin(double v);
    double LeftMargin() const;
    void SetLeftMargin(double v);
    double RightMargin() const;
    void SetRightMargin(double v);

    // Tenths of a millimetre, whatever the units: [length, width, top,
    // bottom, left, right].
    enum Value { kLength, kWidth, kTop, kBottom, kLeft, kRight };
    double Native(Value v) const { return values_[v]; }
    void SetNative(Value v, double tenths) { values_[v] = tenths; }

private:
    double Get(Value v) const;
    void Set(Value v, double value);

    TQuickRep* report_;
    TQRPaperSize paperSize_ = A4;
    TPrinterOrientation orientation_ = poPortrait;
    double values_[6] = {2970, 2100, 0, 0, 0, 0};
};

enum class TQROption : unsigned { FirstPageHeader = 1, LastPageFooter = 2 };
using enum TQROption;
// A set of report options, written like the platform's sets.
class TQROptions {
public:
    constexpr TQROptions() = default;
    constexpr TQROptions(TQROption o) : bits_(unsigned(o)) {}
    constexpr bool Contains(TQROption o) const { return bits_ & unsigned(o); }
    constexpr TQROptions operator|(TQROptions o) const { TQROptions r; r.bits_ = bits_ | o.bits_; return r; }
    friend constexpr bool operator==(TQROptions, TQROptions) = default;

private:
    unsigned bits_ = 0;
};
constexpr TQROptions operator|(TQROption a, TQROption b) { return TQROptions(a) | TQROptions(b); }

// The report: bands of printable controls laid out page by page into a
// printer object. Without a data set it is fed one detail row at a time by
// OnNeedData.
class TQuickRep : public TCustomControl {
public:
    explicit TQuickRep(TComponent* owner);
    ~TQuickRep() override;

    TQRPage& Page() { return page_; }
    const TQRPage& Page() const { return page_; }
    TQRUnit Units() const { return units_; }
    void SetUnits(TQRUnit units) { units_ = units; }
    TQROptions Options() const { return options_; }
    void SetOptions(TQROptions options) { options_ = options; }
    bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }
    const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(std::string title) { reportTitle_ = std::move(title); }

    // Called first in every run, PrintReport preset True; False builds nothing.
    TQRBandBeforePrintEvent BeforePrint;
    // Called for every detail row; MoreData comes True on the first call of
    // a run and False on every later one. A row prints when it is left True.
    TQRBandBeforePrintEvent OnNeedData;

    // The printer object of the run in progress, else the one set last, or
    // none.
    TQRPrinter* QRPrinter() const { return printer_; }
    void SetQRPrinter(TQRPrinter* printer) { printer_ = printer; }

    // Builds the pages into printer; the report's lengths are tenths of a
    // millimetre meanwhile. Pending messages run before every detail row.
    // False, building nothing, while a run of this report is being built.
    bool Prepare(TQRPrinter& printer);
    // A run is being built.
    bool Busy() const { return busy_; }

    // The preview hook: gets the printer object of a preview before its
    // first page is built, and attaches it to a preview control.
    std::function<void(TQRPrinter* sender)> OnPreview;
    // Builds the pages at the screen's resolution, each finished page
    // announced by a posted message to the preview control the printer
    // object is attached to, and returns when that control has let go of
    // the object (detaching it during the build cancels the build); the
    // object is freed then. Without a control attached by the hook nothing
    // is built. Does nothing while a run of this report is being built.
    void Preview();
    // The print dialog: confirming it keeps the choices for the prints (the
    // paper and orientation also in Page()) and sets Tag 0, cancelling sets
    // Tag 1. Does nothing while a run is being built.
    void PrinterSetup();
    // Builds the report again on the chosen printer at its resolution, the
    // page range and the copies honoured, with the printing-progress window
    // (its Cancel stops the build and prints nothing). Does nothing while a
    // run is being built. A print that fails raises an Exception after
    // leaving nothing behind.
    void Print();
    // The printer, copies, paper, bin and page range the prints use.
    const ::PrinterSettings& PrinterSettings() const { return printerSettings_; }
    void SetPrinterSettings(const ::PrinterSettings& settings) { printerSettings_ = settings; }
    // The number of the page being built (1 for the first).
    int PageNumber() const { return pageNumber_; }

    // Lengths between the report's units and tenths of a millimetre.
    double ToNative(double value) const;
    double FromNative(double value) const;

    // The report's bands, in the order they were placed.
    std::vector<TQRBand*> Bands() const;

private:
    class Run;

    TQRPage page_{this};
    TQRUnit units_ = MM;
    TQROptions options_;
    bool printIfEmpty_ = true;
    std::string reportTitle_;
    TQRPrinter* printer_ = nullptr;
    bool busy_ = false;
    int pageNumber_ = 0;
    ::PrinterSettings printerSettings_;
};

// The report a control belongs to: the nearest TQuickRep among its
// parents, or none.
TQuickRep* ReportOf(const TControl* control);

// Registers the report layer's classes with the form reader, after the
// platform's own (RegisterPlatformClasses): the printable base, the preview
// control, the report, its bands and labels.
void RegisterReportClasses();
