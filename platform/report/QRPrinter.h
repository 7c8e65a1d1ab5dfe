#pragma once
#include "DisplayList.h"
#include "PageStore.h"
#include "platform/graphics/Canvas.h"

#include <functional>
#include <string>
#include <vector>

class QPainter;
class TQRPrinter;

// Follows a printer object's pages: the preview control showing them, and
// whoever waits for that showing to end.
class TQRPrinterObserver {
public:
    // A page of printer has been finished, pageCount pages built so far.
    virtual void PageFinished(TQRPrinter& printer, int pageCount);
    // The control showing printer's pages has let go of them: it showed
    // another object or none, it went, or (told to the control alone) the
    // object is being freed.
    virtual void Detached(TQRPrinter& printer);

protected:
    ~TQRPrinterObserver() = default;
};

// The printer object of a report run: the canvas of the page being
// produced, the conversion of report lengths (tenths of a millimetre during
// a run) to pixels of that canvas, and the pages built so far.
//
// The canvas has the resolution the object was made with: the screen's for
// a preview, a printer's for a print. Every finished page is kept as a
// display list in the page store and can be drawn again on any painter at
// any scale.
class TQRPrinter {
public:
    enum TStatus { mpReady = 0, mpBusy = 1, mpFinished = 2 };

    // A printer object at the screen's resolution.
    TQRPrinter();
    TQRPrinter(int dpiX, int dpiY);
    TQRPrinter(const TQRPrinter&) = delete;
    TQRPrinter& operator=(const TQRPrinter&) = delete;
    virtual ~TQRPrinter();

    // The page being produced.
    virtual TCanvas* Canvas() { return &canvas_; }
    // A horizontal or vertical position in report units as a pixel column or
    // row of Canvas(), rounded.
    virtual int XPos(double value);
    virtual int YPos(double value);

    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }
    // The paper of the run, in pixels of the canvas.
    int PaperWidth() const { return paperWidth_; }
    int PaperHeight() const { return paperHeight_; }

    int PageCount() const { return pages_.Count(); }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // 0 ready, 1 busy while pages are being built, 2 finished.
    int Status() const { return status_; }

    // Called each time a page has been finished, with the number of pages
    // built so far, while the run goes on.
    std::function<void(int pageCount)> OnPageFinished;
    // Asks the run building pages into this object to stop after the row in
    // progress; the pages finished so far stay.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

    // The run's side: a document of pages of the given paper (tenths of a
    // millimetre), its pages begun and ended in turn. Ending a page raises
    // Exception when the page store cannot take it.
    void BeginDoc(double paperWidth, double paperHeight);
    void NewPage();
    void EndPage();
    void EndDoc();
    bool PageOpen() const { return pageOpen_; }

    // Page number 1 to PageCount(): its operations performed on a device, or
    // drawn on a painter with each pixel of the page scale painter units wide
    // (1 for a painter of the canvas's resolution). Raises when the page
    // cannot be read back.
    void ReplayPage(int pageNumber, CanvasDevice& device) const;
    void DrawPage(int pageNumber, QPainter& painter, double scale = 1.0) const;

    PageStore& Pages() { return pages_; }
    const PageStore& Pages() const { return pages_; }

    // The preview control showing these pages, or none; the control attaches
    // and detaches itself (TQRPreview::SetQRPrinter). It is told of every
    // finished page. Attaching another, or none, tells the one before and
    // the listeners that it has been detached.
    TQRPrinterObserver* PreviewControl() const { return preview_; }
    void SetPreviewControl(TQRPrinterObserver* control);
    // Listeners are told of every finished page and of every detaching of
    // the preview control, until they are removed; the freeing of the
    // object is told to none of them.
    void AddListener(TQRPrinterObserver* listener);
    void RemoveListener(TQRPrinterObserver* listener);

private:
    bool Listening(const TQRPrinterObserver* listener) const;

    int dpiX_;
    int dpiY_;
    int paperWidth_ = 0;
    int paperHeight_ = 0;
    DisplayListDevice device_;
    TCanvas canvas_;
    PageStore pages_;
    std::string title_;
    int status_ = mpReady;
    bool cancelled_ = false;
    bool pageOpen_ = false;
    TQRPrinterObserver* preview_ = nullptr;
    std::vector<TQRPrinterObserver*> listeners_;
};
