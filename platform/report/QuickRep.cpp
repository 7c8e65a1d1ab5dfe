/*
 * Lays out a report's bands as pages. Prepare switches the report to tenths of a millimetre, opens
 * a document on the printer object and lets a Run build it. The Run sorts the bands by type, then
 * asks OnNeedData for one detail row after another, ending a page and starting the next when a row
 * does not fit. Headers and rows share position_, which moves down the page, while the footer has
 * a fixed place above the bottom margin. When the run ends, by an exception too, the report's
 * units, printer object and busy flag are put back.
 */
#include "QuickRep.h"

#include "Printable.h"
#include "QRPrinter.h"
#include "Tenths.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Application.h"

#include <cmath>

namespace {

struct PaperDimensions {
    double width;
    double length;
};

// Tenths of a millimetre, portrait.
PaperDimensions DimensionsOf(TQRPaperSize size)
{
    // Custom has no size of its own and would come out as A4; SetPaperSize returns before asking
    // for it.
    switch (size) {
    case Letter: return {2159, 2794};
    case Legal: return {2159, 3556};
    case A3: return {2970, 4200};
    case A5: return {1480, 2100};
    case A4:
    case Custom: break;
    }
    return {2100, 2970};
}

// A length rounded to whole tenths of a millimetre, a half to the even neighbour.
int Whole(double tenths)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(tenths));
}

} // namespace

// TQRPage

void TQRPage::SetPaperSize(TQRPaperSize size)
{
    paperSize_ = size;
    // A custom paper keeps the width and length already stored.
    if (size == Custom)
        return;
    const PaperDimensions d = DimensionsOf(size);
    // The table is portrait, so landscape A4 gets width 2970 and length 2100. Paper size and
    // orientation can therefore be set in either order with the same result.
    const bool portrait = orientation_ == poPortrait;
    values_[kWidth] = portrait ? d.width : d.length;
    values_[kLength] = portrait ? d.length : d.width;
}

void TQRPage::SetOrientation(TPrinterOrientation orientation)
{
    // Setting the same orientation again must not swap the sides back.
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    std::swap(values_[kWidth], values_[kLength]);
}

double TQRPage::Get(Value v) const
{
    return report_->FromNative(values_[v]);
}

void TQRPage::Set(Value v, double value)
{
    // Values are stored in tenths of a millimetre, so changing the report's units leaves the paper
    // as it is: 25.4 set in MM is stored as 254 and reads as 1 in Inches.
    values_[v] = report_->ToNative(value);
}

double TQRPage::Length() const { return Get(kLength); }
void TQRPage::SetLength(double v) { Set(kLength, v); }
double TQRPage::Width() const { return Get(kWidth); }
void TQRPage::SetWidth(double v) { Set(kWidth, v); }
double TQRPage::TopMargin() const { return Get(kTop); }
void TQRPage::SetTopMargin(double v) { Set(kTop, v); }
double TQRPage::BottomMargin() const { return Get(kBottom); }
void TQRPage::SetBottomMargin(double v) { Set(kBottom, v); }
double TQRPage::LeftMargin() const { return Get(kLeft); }
void TQRPage::SetLeftMargin(double v) { Set(kLeft, v); }
double TQRPage::RightMargin() const { return Get(kRight); }
void TQRPage::SetRightMargin(double v) { Set(kRight, v); }

// TQuickRep

TQuickRep::TQuickRep(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWhite);
}

TQuickRep::~TQuickRep() = default;

double TQuickRep::ToNative(double value) const
{
    // During a run the units are Native, and a value passes through unchanged here and in
    // FromNative.
    switch (units_) {
    case MM: return value * 10.0;
    case Inches: return value * kTenthsPerInch;
    case Pixels: return PixelsToTenths(value, Screen->PixelsPerInch());
    case Native: break;
    }
    return value;
}

double TQuickRep::FromNative(double value) const
{
    switch (units_) {
    case MM: return value / 10.0;
    case Inches: return value / kTenthsPerInch;
    case Pixels: return TenthsInPixels(value, Screen->PixelsPerInch());
    case Native: break;
    }
    return value;
}

TQuickRep* ReportOf(const TControl* control)
{
    // The search starts at the parent, so a report passed in does not find itself.
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (auto* report = dynamic_cast<TQuickRep*>(p))
            return report;
    return nullptr;
}

std::vector<TQRBand*> TQuickRep::Bands() const
{
    std::vector<TQRBand*> bands;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* band = dynamic_cast<TQRBand*>(Controls(i)))
            bands.push_back(band);
    return bands;
}

// One run: the pages of the report built into a printer object.
class TQuickRep::Run {
public:
    Run(TQuickRep& report, TQRPrinter& printer) : report_(report), printer_(printer)
    {
        for (TQRBand* band : report.Bands()) {
            TQRBand*& slot = band->BandType() == rbPageHeader   ? pageHeader_
                             : band->BandType() == rbTitle      ? title_
                             : band->BandType() == rbColumnHeader ? columnHeader_
                             : band->BandType() == rbDetail     ? detail_
                                                                : pageFooter_;
            // The first band of a type takes the slot; later ones of that type are not printed. A
            // type not named above lands in the footer slot.
            if (!slot)
                slot = band;
            // Controls are collected from every band, including those without a slot, so Build
            // prepares and releases them too.
            for (int i = 0; i < band->ControlCount(); ++i)
                if (auto* printable = dynamic_cast<TQRPrintable*>(band->Controls(i)))
                    printables_.push_back(printable);
        }
    }

    void Build()
    {
        bool printReport = true;
        if (report_.BeforePrint)
            report_.BeforePrint(&report_, printReport);
        // Leaving here means no control has been prepared and no page begun.
        if (!printReport)
            return;
        for (TQRPrintable* p : printables_)
            p->Prepare();
        // The controls are released however the run ends.
        struct Unprepare {
            std::vector<TQRPrintable*>& printables;
            ~Unprepare()
            {
                for (TQRPrintable* p : printables)
                    p->UnPrepare();
            }
        } unprepare{printables_};
        int rows = 0;
        for (bool first = true;; first = false) {
            // Messages run first, so that a cancel waiting in the queue is seen before another row
            // is asked for.
            Application->ProcessMessages();
            if (printer_.Cancelled())
                break;
            // Preset True for the first row only. Without an OnNeedData handler the report
            // therefore prints exactly one row, and a handler must set the flag itself to get a
            // second.
            bool moreData = first;
            if (report_.OnNeedData)
                report_.OnNeedData(&report_, moreData);
            if (!moreData)
                break;
            PrintDetail();
            // Counts rows supplied, also those whose detail band was held back by its event.
            ++rows;
        }
        // An empty report still gets one page with its headers, unless the run was cancelled.
        if (rows == 0 && report_.PrintIfEmpty() && !printer_.Cancelled())
            StartPage();
        // The page in progress is closed as the last one, also after a cancel between rows.
        if (printer_.PageOpen())
            EndPage(true);
    }

private:
    const TQRPage& Page() const { return report_.Page(); }

    // Runs the band's before-print event, the flag preset to its Enabled.
    static bool WillPrint(TQRBand* band)
    {
        if (!band)
            return false;
        bool printBand = band->Enabled();
        if (band->BeforePrint)
            band->BeforePrint(band, printBand);
        return printBand;
    }

    void PrintBandAt(TQRBand* band, int top)
    {
        // Positions stay in tenths of a millimetre here; DrawFrame turns them into pixels through
        // the printer object.
        const int left = Whole(Page().Native(TQRPage::kLeft));
        DrawFrame(band, left, top);
        for (int i = 0; i < band->ControlCount(); ++i)
            if (auto* printable = dynamic_cast<TQRPrintable*>(band->Controls(i)); printable && printable->Enabled())
                printable->Print(left, top);
    }

    // A band printed where the page has got to, the position moving down by
    // its rounded height.
    void PrintInFlow(TQRBand* band)
    {
        // A band that is held back takes no room, and what follows moves up.
        if (!WillPrint(band))
            return;
        PrintBandAt(band, position_);
        position_ += Whole(band->NativeHeight());
    }

    void StartPage()
    {
        printer_.NewPage();
        // Counted before any band prints, so that the events of the header bands already see the
        // new number.
        ++report_.pageNumber_;
        position_ = Whole(Page().Native(TQRPage::kTop));
        // The option concerns page 1 alone; later pages always try the header. The title comes
        // after it, on page 1 only, and the column header on every page.
        if (report_.pageNumber_ > 1 || report_.Options().Contains(FirstPageHeader))
            PrintInFlow(pageHeader_);
        if (report_.pageNumber_ == 1)
            PrintInFlow(title_);
        PrintInFlow(columnHeader_);
    }

    // This room is kept free on every page, even where the footer is then not printed.
    double FooterHeight() const { return pageFooter_ ? pageFooter_->NativeHeight() : 0.0; }

    void EndPage(bool last)
    {
        // WillPrint stands last in the condition, so the footer's event runs only when a footer is
        // due on this page.
        if (pageFooter_ && (!last || report_.Options().Contains(LastPageFooter)) && WillPrint(pageFooter_))
            PrintBandAt(pageFooter_, Whole(Page().Native(TQRPage::kLength) - Page().Native(TQRPage::kBottom) -
                                           FooterHeight()));
        printer_.EndPage();
    }

    void PrintDetail()
    {
        // The event runs before any page break, so a row that moves to a new page has had its
        // event while PageNumber still gave the old one. A row held back still opens the first
        // page, which brings out the headers.
        if (!WillPrint(detail_)) {
            if (!printer_.PageOpen())
                StartPage();
            return;
        }
        // Read after the event, so a height changed there counts.
        const int height = Whole(detail_->NativeHeight());
        if (!printer_.PageOpen()) {
            StartPage();
        } else {
            const double left =
                Page().Native(TQRPage::kLength) - Page().Native(TQRPage::kBottom) - FooterHeight() - position_;
            // With length 2970, bottom margin 100, footer 100 and position 2700, 70 is left: a row
            // of 70 still fits, one of 71 goes to a new page. The test is not repeated there, so a
            // row taller than the page prints once instead of breaking forever.
            if (height > Whole(left)) {
                EndPage(false);
                // A run cancelled as that page was announced starts no other.
                if (printer_.Cancelled())
                    return;
                StartPage();
            }
        }
        PrintBandAt(detail_, position_);
        position_ += height;
    }

    void DrawFrame(TQRBand* band, int left, int top)
    {
        const TQRFrame& frame = band->Frame();
        if (!frame.DrawTop && !frame.DrawBottom && !frame.DrawLeft && !frame.DrawRight)
            return;
        TCanvas& canvas = *printer_.Canvas();
        const int x0 = printer_.XPos(left);
        const int y0 = printer_.YPos(top);
        // The far edges are converted from their own positions, rather than adding a rounded size
        // to a rounded start, which would add up two rounding errors.
        const int x1 = printer_.XPos(left + band->NativeWidth());
        const int y1 = printer_.YPos(top + band->NativeHeight());
        // The frame's width is in screen pixels.
        const int w = std::max(1, int(std::lround(double(frame.Width) * printer_.DpiY() / Screen->PixelsPerInch())));
        // The lines lie inside the band's rectangle. A width of 1 on a 96 dpi screen becomes 6
        // pixels at 600 dpi (6.25 rounded). The brush is put back afterwards because the band's
        // controls print next on the same canvas.
        const TBrush saved = canvas.Brush();
        canvas.Brush().SetColor(frame.Color);
        if (frame.DrawTop)
            canvas.FillRect({x0, y0, x1, y0 + w});
        if (frame.DrawBottom)
            canvas.FillRect({x0, y1 - w, x1, y1});
        if (frame.DrawLeft)
            canvas.FillRect({x0, y0, x0 + w, y1});
        if (frame.DrawRight)
            canvas.FillRect({x1 - w, y0, x1, y1});
        canvas.Brush() = saved;
    }

    TQuickRep& report_;
    TQRPrinter& printer_;
    TQRBand* pageHeader_ = nullptr;
    TQRBand* title_ = nullptr;
    TQRBand* columnHeader_ = nullptr;
    TQRBand* detail_ = nullptr;
    TQRBand* pageFooter_ = nullptr;
    std::vector<TQRPrintable*> printables_;
    // Top of the next band in the flow, in whole tenths of a millimetre from the paper's top edge.
    int position_ = 0;
};

bool TQuickRep::Prepare(TQRPrinter& printer)
{
    // Build runs pending messages, and one of them may ask for this report again; that call is
    // turned away here.
    if (busy_)
        return false;
    busy_ = true;
    const TQRUnit units = units_;
    TQRPrinter* previous = printer_;
    // Must come before the run, since event handlers read and set lengths through these units.
    units_ = Native;
    printer_ = &printer;
    pageNumber_ = 0;
    printer.SetTitle(reportTitle_);
    printer.BeginDoc(page_.Native(TQRPage::kWidth), page_.Native(TQRPage::kLength));
    struct Restore {
        TQuickRep& r;
        TQRUnit units;
        TQRPrinter* previous;
        TQRPrinter& printer;
        ~Restore()
        {
            // A run that ends by an exception may leave its page open; the
            // page it cannot store then raises no second exception.
            try {
                // Normally Build has closed its last page and this only marks the document
                // finished. It comes before the units are put back, so a page ended here is still
                // announced in native units.
                printer.EndDoc();
            } catch (const std::exception&) {
            }
            r.units_ = units;
            r.printer_ = previous;
            r.busy_ = false;
        }
    } restore{*this, units, previous, printer};
    Run(*this, printer).Build();
    return true;
}

