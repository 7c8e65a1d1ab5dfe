/*
 * Prepares a print dialog from a request and obtains the confirmed settings from it.
 * ShowPrintDialog builds the dialog either way, then hands it to the installed responder or runs
 * it modally. The responder is one shared value for the whole process, so a replaced one stays in
 * effect until it is set again.
 */
#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace {

PrintDialogResponder& printResponder()
{
    static PrintDialogResponder responder;
    return responder;
}

// The dialog's printer, made before the dialog that refers to it and freed
// after it.
struct PrinterHolder {
    QPrinter ownPrinter{QPrinter::HighResolution};
};

// Bases are constructed in the order listed, so the printer exists when QPrintDialog receives its
// address; a data member would be constructed too late.
class OwnPrintDialog : private PrinterHolder, public QPrintDialog {
public:
    explicit OwnPrintDialog(QWidget* parent) : QPrintDialog(&ownPrinter, parent) {}
};

} // namespace

std::unique_ptr<QPrintDialog> BuildPrintDialog(const PrintDialogRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<OwnPrintDialog>(parent);
    ConfigurePrinter(*dialog->printer(), request.settings);
    const int minPage = std::max(1, request.minPage);
    // Keeps the range from being reversed: a request of 5 to 3 becomes 5 to 5.
    dialog->setMinMax(minPage, std::max(minPage, request.maxPage));
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog;
}

PrintDialogResponder SetPrintDialogResponder(PrintDialogResponder responder)
{
    return std::exchange(printResponder(), std::move(responder));
}

std::optional<PrinterSettings> ShowPrintDialog(const PrintDialogRequest& request, QWidget* parent)
{
    std::unique_ptr<QPrintDialog> dialog = BuildPrintDialog(request, parent);
    // An empty responder means the real dialog is run.
    if (printResponder())
        return printResponder()(request, *dialog);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // Read here because the printer is destroyed with the dialog on return.
    return ReadPrinterSettings(*dialog->printer());
}
