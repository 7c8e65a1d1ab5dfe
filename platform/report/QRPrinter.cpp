/*
 * Records report pages and replays them. A run calls BeginDoc, then NewPage and EndPage in turn,
 * then EndDoc; drawing goes through canvas_ into device_, and EndPage moves the recorded page into
 * pages_. ReplayPage and DrawPage read from that store, so finished pages can be drawn while later
 * ones are still being built. The preview control and the listeners are held as plain pointers,
 * not owned.
 */
#include "QRPrinter.h"

#include "Tenths.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/SysUtils.h"

#include <QPainter>

#include <algorithm>
#include <utility>

void TQRPrinterObserver::PageFinished(TQRPrinter&, int) {}

void TQRPrinterObserver::Detached(TQRPrinter&) {}

TQRPrinter::TQRPrinter() : TQRPrinter(Screen->PixelsPerInch(), Screen->PixelsPerInch()) {}

TQRPrinter::TQRPrinter(int dpiX, int dpiY)
    : dpiX_(dpiX), dpiY_(dpiY), device_(dpiX, dpiY, TRect{}), canvas_(&device_)
{
}

TQRPrinter::~TQRPrinter()
{
    // A control still showing the pages forgets them.
    if (TQRPrinterObserver* control = std::exchange(preview_, nullptr))
        control->Detached(*this);
}

void TQRPrinter::SetPreviewControl(TQRPrinterObserver* control)
{
    if (control == preview_)
        return;
    // preview_ is emptied before the call, so a control that answers by setting none again finds
    // nothing to do and is not told twice.
    if (TQRPrinterObserver* former = std::exchange(preview_, nullptr)) {
        former->Detached(*this);
        for (TQRPrinterObserver* listener : std::vector(listeners_))
            if (Listening(listener))
                listener->Detached(*this);
    }
    preview_ = control;
}

void TQRPrinter::AddListener(TQRPrinterObserver* listener)
{
    // Duplicates are not filtered: a listener added twice is told twice, and one removal takes out
    // both entries.
    listeners_.push_back(listener);
}

void TQRPrinter::RemoveListener(TQRPrinterObserver* listener)
{
    std::erase(listeners_, listener);
}

// Whether a listener is still there; one that is told may remove itself or
// another.
bool TQRPrinter::Listening(const TQRPrinterObserver* listener) const
{
    return std::ranges::find(listeners_, listener) != listeners_.end();
}

int TQRPrinter::XPos(double value)
{
    return TenthsToPixels(value, dpiX_);
}

int TQRPrinter::YPos(double value)
{
    return TenthsToPixels(value, dpiY_);
}

void TQRPrinter::BeginDoc(double paperWidth, double paperHeight)
{
    pages_.Clear();
    cancelled_ = false;
    pageOpen_ = false;
    // Tenths of a millimetre become pixels: 2100 at 96 dpi is 793.7, so 794.
    paperWidth_ = XPos(paperWidth);
    paperHeight_ = YPos(paperHeight);
    device_.SetExtent(TRect{0, 0, paperWidth_, paperHeight_});
    status_ = mpBusy;
}

void TQRPrinter::NewPage()
{
    if (pageOpen_)
        EndPage();
    device_.Clear();
    // Every page starts from the same drawing state.
    canvas_.Pen() = TPen();
    canvas_.Brush() = TBrush();
    canvas_.Font() = TFont();
    pageOpen_ = true;
}

void TQRPrinter::EndPage()
{
    if (!pageOpen_)
        return;
    // Cleared before the page is stored, so that EndDoc after a failed store does not try the same
    // page again.
    pageOpen_ = false;
    // A page that cannot be kept ends the run: a report with a page missing
    // is never shown or printed.
    if (!pages_.Add(device_.TakePage()))
        throw Exception("Cannot store page " + std::to_string(pages_.Count() + 1) + ": " + pages_.Error());
    if (OnPageFinished)
        OnPageFinished(pages_.Count());
    if (preview_)
        preview_->PageFinished(*this, pages_.Count());
    // The loop runs over a copy because a listener may change the list while it is told.
    for (TQRPrinterObserver* listener : std::vector(listeners_))
        if (Listening(listener))
            listener->PageFinished(*this, pages_.Count());
}

void TQRPrinter::EndDoc()
{
    // The destructor sets the status, so the document counts as finished even when ending the last
    // page throws.
    struct Finished {
        int& status;
        ~Finished() { status = mpFinished; }
    } finished{status_};
    if (pageOpen_)
        EndPage();
}

void TQRPrinter::ReplayPage(int pageNumber, CanvasDevice& device) const
{
    ReplayDisplayList(pages_.Page(pageNumber - 1), device);
}

void TQRPrinter::DrawPage(int pageNumber, QPainter& painter, double scale) const
{
    painter.save();
    painter.scale(scale, scale);
    PainterDevice device(&painter, dpiX_, dpiY_, TRect{0, 0, paperWidth_, paperHeight_});
    ReplayPage(pageNumber, device);
    painter.restore();
}
