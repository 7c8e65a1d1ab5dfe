#pragma once
// The preview control: one stored page of a printer object at a zoom, with
// scroll bars. The page is drawn from its display list at the zoom, so text
// and bars stay sharp at any size, and only the part in view is drawn.
#include "QRPrinter.h"
#include "platform/ui/Control.h"

#include <functional>

class TQRPreview : public TWinControl, public TQRPrinterObserver {
public:
    explicit TQRPreview(TComponent* owner);
    ~TQRPreview() override;

    // The printer object whose pages are shown. Attaching one shows its
    // first page as soon as it is built; nullptr detaches, which ends the
    // preview the object belongs to.
    TQRPrinter* QRPrinter() const { return printer_; }
    void SetQRPrinter(TQRPrinter* printer);

    // The page shown: 1 to the printer object's page count; other values
    // are ignored.
    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int page);
    // Per cent of the page's size at the screen's resolution: 2 to 2000;
    // other values are ignored. The point of the page in the middle of the
    // view stays in the middle, as far as the scroll bars reach.
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    // The zoom at which the page takes 95 per cent of the control's width
    // or height, whichever is tighter (the fraction dropped).
    void ZoomToFit();

    // Run from the message loop for each page announced by the run building
    // the pages, with the number of pages built so far.
    std::function<void(TObject* sender, int pageNum)> OnPageAvailable;

    // The run's side: each page the printer object shown finishes is
    // announced by a posted message, with the number of pages built so far.
    void PageFinished(TQRPrinter& printer, int pageCount) override;
    // The printer object shown is being freed, or another control shows it
    // now: this one forgets it.
    void Detached(TQRPrinter& printer) override;

    // The page's size on screen at the current zoom, in pixels.
    int PageWidthOnScreen() const;
    int PageHeightOnScreen() const;
    // Screen pixels per pixel of the printer object's canvas.
    double Scale() const;

private:
    class Area;
    friend class Area;
    void PageAvailable(unsigned attachment, int pageCount);
    void ShowPrinter(TQRPrinter* printer);
    void Relayout();

    Area* area_;
    TQRPrinter* printer_ = nullptr;
    // Counts the attachments, so that a message posted for an earlier one
    // is recognised.
    unsigned attachment_ = 0;
    int pageNumber_ = 1;
    int zoom_ = 100;
};

// The event of TQRPreview::OnPageAvailable.
void DeclareEvent(EventTag<std::function<void(TObject* sender, int pageNum)>>);

// Registers the preview control with the form reader (part of RegisterReportClasses).
void RegisterPreviewClass();
