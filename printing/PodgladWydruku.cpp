#include "PodgladWydruku.h"

#include "platform/report/QRPrinter.h"
#include "platform/ui/Application.h"

#include <string>

TPodgladForm* PodgladForm = nullptr;

TPodgladForm::TPodgladForm(TComponent* owner) : TForm(owner)
{
    Publish("btnPrintClick", &TPodgladForm::btnPrintClick);
    Publish("btnPrevPageClick", &TPodgladForm::btnPrevPageClick);
    Publish("btnNextPageClick", &TPodgladForm::btnNextPageClick);
    Publish("btnZoomInClick", &TPodgladForm::btnZoomInClick);
    Publish("btnZoomOutClick", &TPodgladForm::btnZoomOutClick);
    Publish("btnCloseClick", &TPodgladForm::btnCloseClick);
    Publish("FormClose", &TPodgladForm::FormClose);
    Publish("FormShow", &TPodgladForm::FormShow);
    Publish("QRPreviewPageAvailable", &TPodgladForm::QRPreviewPageAvailable);

    ReadResource("PodgladForm");

    Find(Panel1, "Panel1");
    Find(QRPreview, "QRPreview");
    Find(BitBtn1, "BitBtn1");
    Find(BitBtn2, "BitBtn2");
    Find(BitBtn3, "BitBtn3");
    Find(BitBtn4, "BitBtn4");
    Find(BitBtn5, "BitBtn5");
    Find(BitBtn6, "BitBtn6");
}

TPodgladForm::~TPodgladForm()
{
    // The global reference never names a window that is gone.
    if (PodgladForm == this)
        PodgladForm = nullptr;
}

void TPodgladForm::FormShow(TObject*)
{
    ZoomPending = true;
    // The first page fits the window as the user sees it: a maximized window
    // reaches its full size only once the desktop has placed it, which may
    // be after the first page has come.
    WhenOnScreen([this] { ApplyInitialZoom(); });
}

void TPodgladForm::ApplyInitialZoom()
{
    const TQRPrinter* printer = QRPreview->QRPrinter();
    if (ZoomPending && OnScreen() && printer && printer->PageCount() > 0) {
        QRPreview->ZoomToFit();
        ZoomPending = false;
    }
}

void TPodgladForm::QRPreviewPageAvailable(TObject*, int pageNum)
{
    ApplyInitialZoom();
    const TQRPrinter* printer = QRPreview->QRPrinter();
    std::string caption = printer ? printer->Title() : std::string();
    if (pageNum == 1)
        caption += " - 1 strona";
    else if (pageNum > 4)
        caption += " - " + std::to_string(pageNum) + " stron";
    else
        caption += " - " + std::to_string(pageNum) + " strony";
    switch (printer ? printer->Status() : -1) {
    case TQRPrinter::mpReady: caption += " GOTOWY"; break;
    case TQRPrinter::mpBusy: caption += " ZAJĘTY"; break;
    case TQRPrinter::mpFinished: caption += " ZAKOŃCZONY"; break;
    default: break;
    }
    SetCaption(caption);
}

void TPodgladForm::btnPrintClick(TObject*)
{
    // 0 after a confirmed dialog, 1 after a cancelled one; no dialog at all
    // (the report still being built, no printer) leaves it as it is.
    PreviewReport->SetTag(-1);
    PreviewReport->PrinterSetup();
    if (PreviewReport->Tag() == 0)
        PreviewReport->Print();
}

void TPodgladForm::btnPrevPageClick(TObject*)
{
    // Page messages already posted come first.
    Application->ProcessMessages();
    if (QRPreview->PageNumber() > 1)
        QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
}

void TPodgladForm::btnNextPageClick(TObject*)
{
    Application->ProcessMessages();
    const TQRPrinter* printer = QRPreview->QRPrinter();
    if (printer && QRPreview->PageNumber() < printer->PageCount())
        QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
}

void TPodgladForm::btnZoomInClick(TObject*)
{
    Application->ProcessMessages();
    // The control refuses a zoom above 2000.
    QRPreview->SetZoom(QRPreview->Zoom() + 10);
}

void TPodgladForm::btnZoomOutClick(TObject*)
{
    Application->ProcessMessages();
    // The control refuses a zoom below 2.
    if (QRPreview->Zoom() > 10)
        QRPreview->SetZoom(QRPreview->Zoom() - 10);
}

void TPodgladForm::btnCloseClick(TObject*)
{
    Close();
}

void TPodgladForm::FormClose(TObject*, TCloseAction& action)
{
    // Detaching the printer object ends the preview, cancelling a build
    // still in progress.
    QRPreview->SetQRPrinter(nullptr);
    action = caFree;
}
