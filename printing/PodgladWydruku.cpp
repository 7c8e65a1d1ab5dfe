#include "PodgladWydruku.h"

#include "platform/report/QRPrinter.h"
#include "platform/ui/Application.h"

#include <string>

TPodgladForm* PodgladForm = nullptr;

TPodgladForm::TPodgladForm(TComponent* owner) : TForm(owner)
{
    PublishMethod("btnPrintClick", TNotifyEvent([this](TObject* s) { btnPrintClick(s); }));
    PublishMethod("btnPrevPageClick", TNotifyEvent([this](TObject* s) { btnPrevPageClick(s); }));
    PublishMethod("btnNextPageClick", TNotifyEvent([this](TObject* s) { btnNextPageClick(s); }));
    PublishMethod("btnZoomInClick", TNotifyEvent([this](TObject* s) { btnZoomInClick(s); }));
    PublishMethod("btnZoomOutClick", TNotifyEvent([this](TObject* s) { btnZoomOutClick(s); }));
    PublishMethod("btnCloseClick", TNotifyEvent([this](TObject* s) { btnCloseClick(s); }));
    PublishMethod("FormClose", TCloseEvent([this](TObject* s, TCloseAction& a) { FormClose(s, a); }));
    PublishMethod("FormShow", TNotifyEvent([this](TObject* s) { FormShow(s); }));
    PublishMethod("QRPreviewPageAvailable",
                  std::function<void(TObject*, int)>([this](TObject* s, int n) { QRPreviewPageAvailable(s, n); }));

    ReadResource("PodgladForm");

    Panel1 = Find<TPanel>("Panel1");
    QRPreview = Find<TQRPreview>("QRPreview");
    BitBtn1 = Find<TBitBtn>("BitBtn1");
    BitBtn2 = Find<TBitBtn>("BitBtn2");
    BitBtn3 = Find<TBitBtn>("BitBtn3");
    BitBtn4 = Find<TBitBtn>("BitBtn4");
    BitBtn5 = Find<TBitBtn>("BitBtn5");
    BitBtn6 = Find<TBitBtn>("BitBtn6");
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
}

void TPodgladForm::ApplyInitialZoom()
{
    if (ZoomPending) {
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
