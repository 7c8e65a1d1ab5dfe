/*
 * Shows one stored page of a printer object in a scrolling widget, replaying its drawing
 * operations at the current zoom on each paint. The control holds the state (printer object, page,
 * zoom) and the nested Area turns it into scroll ranges and pixels. A finished page travels as a
 * posted event from PageFinished through Area::event to PageAvailable, which repaints if needed
 * and then runs the user's handler. The attachment number goes up whenever the printer object
 * changes, so events still queued for the former one are dropped.
 */
#include "QRPreview.h"

#include "QRPrinter.h"
#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"
#include "platform/ui/SysUtils.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The message that announces the pages built so far.
class PageAvailableEvent : public QEvent {
public:
    PageAvailableEvent(unsigned attachment, int pageCount)
        : QEvent(Type()), attachment(attachment), pageCount(pageCount) {}
    static QEvent::Type Type()
    {
        // registerEventType hands out a new number at each call, so the first one is kept; sender
        // and receiver must compare the same value.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    unsigned attachment;
    int pageCount;
};

// Passes on to a device only the operations that reach into a rectangle of
// it: what lies outside the view costs no drawing.
class ViewDevice : public CanvasDevice {
public:
    ViewDevice(CanvasDevice& target, TRect view) : target_(target), view_(view) {}

    int DpiX() const override { return target_.DpiX(); }
    int DpiY() const override { return target_.DpiY(); }
    TRect Extent() const override { return target_.Extent(); }

    void FillRect(const TRect& r, TColor color) override
    {
        if (Meets(r))
            target_.FillRect(r, color);
    }
    void FrameRect(const TRect& r, const TPen& pen) override
    {
        if (Meets(r))
            target_.FrameRect(r, pen);
    }
    void Line(TPoint a, TPoint b, const TPen& pen) override
    {
        // The bounds are widened by the pen's width, at least 1. A level line from (10, 50) to
        // (90, 50) with pen width 1 is tested as 9, 49, 91, 51.
        const int w = std::max(1, pen.Width());
        if (Meets({std::min(a.X, b.X) - w, std::min(a.Y, b.Y) - w, std::max(a.X, b.X) + w, std::max(a.Y, b.Y) + w}))
            target_.Line(a, b, pen);
    }
    void Text(TPoint cell, std::string_view text, const TFont& font, std::optional<TColor> background,
              std::optional<TRect> clip) override
    {
        // Text runs right and down from its cell's corner.
        if (cell.X >= view_.Right || cell.Y >= view_.Bottom)
            return;
        if (clip && !Meets(*clip))
            return;
        // Measuring text is needed only when the cell starts above or left of the view and might
        // still reach into it; text starting inside is passed on unmeasured.
        if (cell.Y < view_.Top || cell.X < view_.Left) {
            const TSize size = target_.TextExtent(text, font);
            if (!Meets({cell.X, cell.Y, cell.X + size.cx, cell.Y + size.cy}))
                return;
        }
        target_.Text(cell, text, font, background, clip);
    }
    TSize TextExtent(std::string_view text, const TFont& font) override { return target_.TextExtent(text, font); }
    void InvertFocusRect(const TRect& r) override
    {
        if (Meets(r))
            target_.InvertFocusRect(r);
    }

private:
    bool Meets(const TRect& r) const
    {
        // Right and bottom edges are exclusive: a rectangle that ends exactly where the view
        // begins does not meet it.
        return r.Left < view_.Right && r.Right > view_.Left && r.Top < view_.Bottom && r.Bottom > view_.Top;
    }

    // Held by reference, so the target device must outlive this wrapper; paintEvent creates both
    // for a single paint.
    CanvasDevice& target_;
    TRect view_;
};

} // namespace

// The widget: a scroll area whose viewport shows the page.
class TQRPreview::Area : public QAbstractScrollArea {
public:
    explicit Area(TQRPreview* control) : control_(control)
    {
        setFrameShape(QFrame::StyledPanel);
        viewport()->setAutoFillBackground(false);
        // Promises Qt that the viewport paints its whole exposed area itself, which is why
        // paintEvent fills the background before anything else.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        horizontalScrollBar()->setTracking(true);
        verticalScrollBar()->setTracking(true);
    }
    // Called while the control is being destroyed; after it, the widget's handlers skip whatever
    // needs the control.
    void Forget() { control_ = nullptr; }

    // Where the page's corner lies in the viewport: centred when it is
    // narrower (lower) than the view, else moved by the scroll bars.
    QPoint PageOrigin(int pageWidth, int pageHeight) const
    {
        const QSize view = viewport()->size();
        // A page 800 wide in a view of 1000 starts at 100; a page 1500 wide scrolled by 200 starts
        // at -200.
        const int x = pageWidth < view.width() ? (view.width() - pageWidth) / 2 : -horizontalScrollBar()->value();
        const int y = pageHeight < view.height() ? (view.height() - pageHeight) / 2 : -verticalScrollBar()->value();
        return {x, y};
    }

    // Whether the last paint got as far as replaying the page. PageAvailable reads it to decide if
    // a newly built page calls for a repaint.
    bool pagePainted = false;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == PageAvailableEvent::Type()) {
            const auto* page = static_cast<PageAvailableEvent*>(e);
            if (control_)
                control_->PageAvailable(page->attachment, page->pageCount);
            return true;
        }
        return QAbstractScrollArea::event(e);
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        if (control_)
            control_->Relayout();
    }

    // Repaints instead of shifting the pixels already shown: the page's origin is worked out from
    // the scroll bars at paint time.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(viewport());
        painter.fillRect(e->rect(), palette().color(QPalette::Dark));
        pagePainted = false;
        TQRPrinter* printer = control_ ? control_->printer_ : nullptr;
        // The page asked for may not be built yet; only the background shows until PageAvailable
        // triggers another paint.
        if (!printer || control_->pageNumber_ > printer->PageCount())
            return;
        const int width = control_->PageWidthOnScreen();
        const int height = control_->PageHeightOnScreen();
        const QPoint origin = PageOrigin(width, height);
        const QRect page(origin, QSize(width, height));
        painter.setPen(palette().color(QPalette::Shadow));
        // drawRect strokes one pixel beyond a rectangle's width and height, so this outline lies
        // just outside the page on all four sides.
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
        const QRect shown = page & e->rect();
        if (shown.isEmpty())
            return;
        painter.fillRect(shown, Qt::white);
        // The clip is in viewport pixels and must be set before the painter is moved and scaled.
        painter.setClipRect(shown);
        painter.translate(origin);
        const double scale = control_->Scale();
        painter.scale(scale, scale);
        // The part in view, in pixels of the page, widened to whole pixels.
        const QRect local = shown.translated(-origin);
        // QRect's right() and bottom() are the last pixel inside, hence the + 1 before dividing.
        // At scale 0.25, local columns 100 to 299 become 400 to 1200, then 399 to 1201 with the
        // spare pixel on each side.
        const TRect view{int(std::floor(local.left() / scale)) - 1, int(std::floor(local.top() / scale)) - 1,
                         int(std::ceil((local.right() + 1) / scale)) + 1, int(std::ceil((local.bottom() + 1) / scale)) + 1};
        PainterDevice device(&painter, printer->DpiX(), printer->DpiY(),
                             TRect{0, 0, printer->PaperWidth(), printer->PaperHeight()});
        ViewDevice inView(device, view);
        try {
            printer->ReplayPage(control_->pageNumber_, inView);
        } catch (const std::exception& e) {
            // A page that cannot be read back is reported once, after the
            // paint, to the application's handler; the view stays as far as
            // it got.
            ReportOnce(e.what());
        }
        // Set after a failed replay too, so later page announcements do not keep repainting a page
        // that cannot be read.
        pagePainted = true;
    }

private:
    void ReportOnce(const std::string& message)
    {
        // Paints repeat often, so the same page of the same attachment is reported only once in a
        // row. Pages count from 1, so the initial 0 matches none.
        if (failedAttachment_ == control_->attachment_ && failedPage_ == control_->pageNumber_)
            return;
        failedAttachment_ = control_->attachment_;
        failedPage_ = control_->pageNumber_;
        // The timer is bound to this widget and does not fire if the widget is gone by then.
        QTimer::singleShot(0, this, [message] { RunGuarded([&message] { throw Exception(message); }); });
    }

    TQRPreview* control_;
    unsigned failedAttachment_ = 0;
    int failedPage_ = 0;
};

// The widget is built before the control's own members exist, so Area's constructor may only store
// the pointer.
TQRPreview::TQRPreview(TComponent* owner) : TWinControl(owner, new Area(this))
{
    area_ = static_cast<Area*>(Widget());
}

TQRPreview::~TQRPreview()
{
    // Detaching comes first because ShowPrinter still uses the widget and its scroll bars.
    SetQRPrinter(nullptr);
    area_->Forget();
}

void TQRPreview::SetQRPrinter(TQRPrinter* printer)
{
    if (printer == printer_)
        return;
    TQRPrinter* former = printer_;
    // Cleared before the former printer object is told, so that a Detached call coming back from
    // it finds no match and does nothing.
    printer_ = nullptr;
    ++attachment_;
    if (former)
        former->SetPreviewControl(nullptr);
    // A printer object is shown by one control at a time: the one showing
    // it before forgets it.
    if (printer)
        printer->SetPreviewControl(this);
    ShowPrinter(printer);
}

void TQRPreview::Detached(TQRPrinter& printer)
{
    if (&printer != printer_)
        return;
    // Makes announcements already queued for this printer object stale before the view is emptied.
    ++attachment_;
    ShowPrinter(nullptr);
}

void TQRPreview::ShowPrinter(TQRPrinter* printer)
{
    printer_ = printer;
    pageNumber_ = 1;
    Relayout();
    area_->viewport()->update();
}

void TQRPreview::SetPageNumber(int page)
{
    if (!printer_ || page < 1 || page > printer_->PageCount() || page == pageNumber_)
        return;
    pageNumber_ = page;
    area_->viewport()->update();
}

void TQRPreview::SetZoom(int zoom)
{
    if (zoom < 2 || zoom > 2000 || zoom == zoom_)
        return;
    // The point of the page in the middle of the view stays there: where it
    // lies, as a fraction of the page's width and height, before and after.
    const QSize view = area_->viewport()->size();
    const int oldWidth = PageWidthOnScreen();
    const int oldHeight = PageHeightOnScreen();
    const QPoint origin = area_->PageOrigin(oldWidth, oldHeight);
    // In a view 400 wide, a page 1000 wide scrolled by 300 gives (200 + 300) / 1000 = 0.5.
    // Doubling the zoom then scrolls to 0.5 * 2000 - 200 = 800.
    const double fx = oldWidth > 0 ? (view.width() / 2.0 - origin.x()) / oldWidth : 0.5;
    const double fy = oldHeight > 0 ? (view.height() / 2.0 - origin.y()) / oldHeight : 0.5;
    // The fractions above need the old zoom, and Relayout must widen the ranges before the new
    // scroll values are set, or they would be cut to the old ranges.
    zoom_ = zoom;
    Relayout();
    // The scroll bars keep the values to their ranges.
    area_->horizontalScrollBar()->setValue(int(std::lround(fx * PageWidthOnScreen() - view.width() / 2.0)));
    area_->verticalScrollBar()->setValue(int(std::lround(fy * PageHeightOnScreen() - view.height() / 2.0)));
    area_->viewport()->update();
}

void TQRPreview::ZoomToFit()
{
    if (!printer_ || printer_->PaperWidth() <= 0 || printer_->PaperHeight() <= 0)
        return;
    const double screen = Screen->PixelsPerInch();
    const double width = printer_->PaperWidth() * screen / printer_->DpiX();
    const double height = printer_->PaperHeight() * screen / printer_->DpiY();
    // For a page of 794 by 1123 screen pixels at 100 per cent in a control of 600 by 800, the
    // height is tighter: 0.712 * 95 gives zoom 67. SetZoom ignores a result outside its limits.
    const double ratio = std::min(Width() / width, Height() / height);
    SetZoom(int(95.0 * ratio));
}

double TQRPreview::Scale() const
{
    if (!printer_ || printer_->DpiX() <= 0)
        return zoom_ / 100.0;
    // At zoom 50 on a 96 dpi screen, a 600 dpi page gets 0.5 * 96 / 600 = 0.08.
    return zoom_ / 100.0 * Screen->PixelsPerInch() / printer_->DpiX();
}

int TQRPreview::PageWidthOnScreen() const
{
    return printer_ ? int(std::lround(printer_->PaperWidth() * Scale())) : 0;
}

int TQRPreview::PageHeightOnScreen() const
{
    if (!printer_ || printer_->DpiY() <= 0)
        return 0;
    return int(std::lround(printer_->PaperHeight() * zoom_ / 100.0 * Screen->PixelsPerInch() / printer_->DpiY()));
}

void TQRPreview::Relayout()
{
    const QSize view = area_->viewport()->size();
    QScrollBar* h = area_->horizontalScrollBar();
    QScrollBar* v = area_->verticalScrollBar();
    // The range is the part of the page that overhangs the view. It is 0 when the page fits, the
    // case in which PageOrigin centres it.
    h->setRange(0, std::max(0, PageWidthOnScreen() - view.width()));
    v->setRange(0, std::max(0, PageHeightOnScreen() - view.height()));
    h->setPageStep(std::max(1, view.width()));
    v->setPageStep(std::max(1, view.height()));
    h->setSingleStep(20);
    v->setSingleStep(20);
}

void TQRPreview::PageFinished(TQRPrinter& printer, int pageCount)
{
    if (&printer == printer_)
        QCoreApplication::postEvent(area_, new PageAvailableEvent(attachment_, pageCount));
}

void TQRPreview::PageAvailable(unsigned attachment, int pageCount)
{
    if (attachment != attachment_ || !printer_)
        return;
    Relayout();
    // A page already on screen is left alone; only a view still waiting for its page is repainted.
    if (!area_->pagePainted && pageNumber_ <= pageCount)
        area_->viewport()->update();
    // The handler runs last, since it may change the page or the printer object and nothing after
    // it relies on the earlier state.
    if (OnPageAvailable)
        RunGuarded([this, pageCount] { OnPageAvailable(this, pageCount); });
}

void RegisterPreviewClass()
{
    RegisterFormClass<TQRPreview>("TQRPreview", "TWinControl", [](PropertyBuilder<TQRPreview>& b) {
        // The defaults 100 and 1 here match the initial zoom_ and pageNumber_; change them
        // together.
        b.Integer("Zoom", &TQRPreview::Zoom, &TQRPreview::SetZoom, 100);
        b.Integer("PageNumber", &TQRPreview::PageNumber, &TQRPreview::SetPageNumber, 1);
        b.Event("OnPageAvailable", &TQRPreview::OnPageAvailable);
    });
}
