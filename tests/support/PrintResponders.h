#pragma once
// Scripted answers to the print dialog, for tests.
#include "platform/report/PrintDialog.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QPrintDialog;

// Answers print dialogs in order and records every request; a dialog nobody
// scripted fails the test and counts as cancelled.
class ScriptedPrintDialogs {
public:
    ScriptedPrintDialogs();
    ~ScriptedPrintDialogs();
    ScriptedPrintDialogs(const ScriptedPrintDialogs&) = delete;
    ScriptedPrintDialogs& operator=(const ScriptedPrintDialogs&) = delete;

    using Action = std::function<std::optional<PrinterSettings>(const PrintDialogRequest&, QPrintDialog&)>;

    // Confirms the next dialog with these settings.
    ScriptedPrintDialogs& ThenConfirm(PrinterSettings settings);
    // Cancels the next dialog.
    ScriptedPrintDialogs& ThenCancel();
    // Answers the next dialog by an action, e.g. on the real dialog.
    ScriptedPrintDialogs& ThenDo(Action action);

    // What a user fills in on Qt's own dialog.
    struct Choice {
        std::string printer; // a queue as the dialog lists it; empty for the PDF file entry
        std::string file;    // the PDF file's name, with an empty printer
        int firstPage = 0;   // 0 and 0: all pages
        int lastPage = 0;
        int copies = 1;
    };
    // Fills in the real dialog of the next request by its widgets, confirms
    // it and answers what the dialog wrote into its printer.
    ScriptedPrintDialogs& ThenFillIn(Choice choice);

    const std::vector<PrintDialogRequest>& Shown() const { return shown_; }
    int Pending() const { return int(answers_.size()); }

private:
    std::deque<Action> answers_;
    std::vector<PrintDialogRequest> shown_;
    PrintDialogResponder previous_;
};

// Settings that print to a PDF file, optionally a page range and copies.
PrinterSettings PdfFileSettings(const std::string& file, int firstPage = 0, int lastPage = 0, int copies = 1);
// Settings that print on a printer queue.
PrinterSettings QueueSettings(const std::string& queue, int firstPage = 0, int lastPage = 0, int copies = 1);
