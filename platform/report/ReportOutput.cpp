// The report's preview, print dialog and print: the runs that take the
// pages somewhere.
#include "PrintDialog.h"
#include "PrintOutput.h"
#include "PrintPageDevice.h"
#include "PrintProgress.h"
#include "QRPrinter.h"
#include "QuickRep.h"
#include "platform/ui/Form.h"
#include "platform/ui/SysUtils.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The named paper sizes both sides know.
struct NamedPaper {
    TQRPaperSize report;
    QPageSize::PageSizeId qt;
};
constexpr NamedPaper kPapers[] = {
    {Letter, QPageSize::Letter}, {Legal, QPageSize::Legal}, {A3, QPageSize::A3},
    {A4, QPageSize::A4},         {A5, QPageSize::A5},
};

// The paper of the report's page as the printer takes it.
void PaperOfPage(const TQRPage& page, ::PrinterSettings& settings)
{
    settings.orientation = page.Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const NamedPaper& p : kPapers)
        if (p.report == page.PaperSize()) {
            settings.paperSize = QPageSize(p.qt);
            return;
        }
    // A paper of its own: its portrait size, in millimetres.
    const double width = page.Native(TQRPage::kWidth) / 10.0;
    const double length = page.Native(TQRPage::kLength) / 10.0;
    settings.paperSize = QPageSize(QSizeF(std::min(width, length), std::max(width, length)), QPageSize::Millimeter);
}

// The paper the print dialog chose, written into the report's page.
void PaperIntoPage(const ::PrinterSettings& settings, TQRPage& page)
{
    page.SetOrientation(settings.orientation == QPageLayout::Landscape ? poLandscape : poPortrait);
    for (const NamedPaper& p : kPapers)
        if (p.qt == settings.paperSize.id()) {
            page.SetPaperSize(p.report);
            return;
        }
    const QSizeF mm = settings.paperSize.size(QPageSize::Millimeter);
    const bool portrait = settings.orientation != QPageLayout::Landscape;
    page.SetPaperSize(Custom);
    page.SetNative(TQRPage::kWidth, (portrait ? mm.width() : mm.height()) * 10.0);
    page.SetNative(TQRPage::kLength, (portrait ? mm.height() : mm.width()) * 10.0);
}

} // namespace

void TQuickRep::Preview()
{
    if (busy_)
        return;
    auto printer = std::make_unique<TQRPrinter>();
    TQRPrinter* run = printer.get();
    // Waits while a control shows the pages; the control letting go of
    // them cancels the run and ends the wait. It stops listening before
    // the printer object is freed.
    struct Waiting : TQRPrinterObserver {
        explicit Waiting(TQRPrinter& printer) : printer(printer) { printer.AddListener(this); }
        ~Waiting() { printer.RemoveListener(this); }
        void Detached(TQRPrinter&) override
        {
            ended = true;
            printer.Cancel();
            loop.quit();
        }
        TQRPrinter& printer;
        QEventLoop loop;
        bool ended = false;
    } waiting(*run);
    if (OnPreview)
        OnPreview(run);
    if (!run->PreviewControl())
        return;
    try {
        Prepare(*run);
    } catch (const std::exception&) {
        // A run that fails (a page that cannot be stored) ends its preview:
        // the window showing it closes and the error goes on to be reported.
        if (const auto* control = dynamic_cast<const TControl*>(run->PreviewControl()))
            if (TForm* form = ParentForm(control))
                form->Close();
        throw;
    }
    // The preview lasts while a control shows the pages. The loop also ends
    // when the program does; the printer object then lets go of its
    // control as it is freed.
    if (!waiting.ended)
        waiting.loop.exec();
}

void TQuickRep::PrinterSetup()
{
    if (busy_)
        return;
    PrintDialogRequest request;
    request.settings = printerSettings_;
    PaperOfPage(page_, request.settings);
    const std::optional<::PrinterSettings> chosen = ShowPrintDialog(request, QApplication::activeWindow());
    if (!chosen) {
        SetTag(1);
        return;
    }
    printerSettings_ = *chosen;
    PaperIntoPage(printerSettings_, page_);
    SetTag(0);
}

void TQuickRep::Print()
{
    if (busy_)
        return;
    ::PrinterSettings settings = printerSettings_;
    PaperOfPage(page_, settings);
    PrintOutput output(settings, reportTitle_);
    const int dpi = output.Resolution();
    TQRPrinter printer(dpi, dpi);
    PrintProgress progress;
    bool cancelled = false;
    progress.OnCancel = [&cancelled, &printer] {
        cancelled = true;
        printer.Cancel();
    };
    // One drawer for all the sheets, which keeps its storage from one to the next.
    std::optional<PrintPageDevice> device;
    printer.OnPageFinished = [&output, &printer, &progress, &device](int page) {
        const bool added = output.AddPage(page, [&printer, &device, page](QPainter& painter) {
            if (device)
                device->StartPage(&painter);
            else
                device.emplace(&painter, printer.DpiX(), printer.DpiY(),
                               TRect{0, 0, printer.PaperWidth(), printer.PaperHeight()});
            printer.ReplayPage(page, *device);
            device->Flush();
        });
        if (!added || output.Complete(page))
            printer.Cancel();
        else
            progress.SetPage(page + 1);
    };
    // The window stays in front of the window that prints, the preview.
    progress.Start(reportTitle_, QApplication::activeWindow());
    Prepare(printer);
    progress.Finish();
    if (cancelled) {
        output.Cancel();
        return;
    }
    if (!output.Finish())
        throw Exception(output.Error());
}
