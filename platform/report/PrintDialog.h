#pragma once
// The print dialog. Like the message box and the save dialog it goes through
// one seam: the product shows Qt's print dialog (printer, copies, page range,
// and the PDF file destination, which serves as a printer where the machine
// has no printer queue); a test installs a responder that answers instead.
#include "PrinterSettings.h"

#include <functional>
#include <memory>
#include <optional>

class QPrintDialog;
class QWidget;

struct PrintDialogRequest {
    // The choices the dialog opens with: those of the last confirmed dialog.
    PrinterSettings settings;
    // The page numbers the page range may take.
    int minPage = 1;
    int maxPage = 9999;
};

// The real dialog for a request, with a printer of its own set up from the
// request's settings (QPrintDialog::printer()). Accepting it writes the
// user's choices into that printer; ReadPrinterSettings reads them back.
std::unique_ptr<QPrintDialog> BuildPrintDialog(const PrintDialogRequest& request, QWidget* parent);

// A test's stand-in for the user: gets the request and the real dialog (not
// yet shown); returns the confirmed settings, or nothing for a cancel.
// Installing one gives back the one it replaces.
using PrintDialogResponder =
    std::function<std::optional<PrinterSettings>(const PrintDialogRequest&, QPrintDialog&)>;
PrintDialogResponder SetPrintDialogResponder(PrintDialogResponder responder);

// Runs the dialog (or the responder): the chosen settings when confirmed,
// nothing when cancelled.
std::optional<PrinterSettings> ShowPrintDialog(const PrintDialogRequest& request, QWidget* parent);
