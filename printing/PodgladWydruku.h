#pragma once
// The preview window: the pages of the code-list report as they are built,
// paging, zoom, and printing on a printer chosen in the print dialog. Every
// preview opens a window of its own, which frees itself when it closes;
// closing it ends the preview.
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

class TPodgladForm : public TForm {
public:
    explicit TPodgladForm(TComponent* owner);
    ~TPodgladForm() override;

    // Components, as the form resource creates them.
    TPanel* Panel1 = nullptr;
    TQRPreview* QRPreview = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TBitBtn* BitBtn4 = nullptr;
    TBitBtn* BitBtn5 = nullptr;
    TBitBtn* BitBtn6 = nullptr;

    // Handlers.
    void btnPrintClick(TObject* sender);
    void btnPrevPageClick(TObject* sender);
    void btnNextPageClick(TObject* sender);
    void btnZoomInClick(TObject* sender);
    void btnZoomOutClick(TObject* sender);
    void btnCloseClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormShow(TObject* sender);
    void QRPreviewPageAvailable(TObject* sender, int pageNum);

    // The report shown, for the printer setup and the print; not owned.
    TQuickRep* PreviewReport = nullptr;

private:
    // Zooms the first page that arrives to fit the window, once, as soon as
    // the window is on the screen at its full size.
    void ApplyInitialZoom();

    // Set when the window is shown; the first available page then zooms to
    // fit, once the window is on the screen.
    bool ZoomPending = false;
};

// The newest preview window.
extern TPodgladForm* PodgladForm;
