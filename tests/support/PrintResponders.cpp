#include "PrintResponders.h"

#include <QPrintDialog>
#include <gtest/gtest.h>

ScriptedPrintDialogs::ScriptedPrintDialogs()
{
    SetPrintDialogResponder([this](const PrintDialogRequest& request, QPrintDialog& dialog) -> std::optional<PrinterSettings> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected print dialog";
            return std::nullopt;
        }
        const Action action = std::move(answers_.front());
        answers_.pop_front();
        return action(request, dialog);
    });
}

ScriptedPrintDialogs::~ScriptedPrintDialogs()
{
    SetPrintDialogResponder(nullptr);
}

ScriptedPrintDialogs& ScriptedPrintDialogs::ThenConfirm(PrinterSettings settings)
{
    answers_.push_back([settings](const PrintDialogRequest&, QPrintDialog&) { return std::optional(settings); });
    return *this;
}

ScriptedPrintDialogs& ScriptedPrintDialogs::ThenCancel()
{
    answers_.push_back([](const PrintDialogRequest&, QPrintDialog&) { return std::optional<PrinterSettings>(); });
    return *this;
}

ScriptedPrintDialogs& ScriptedPrintDialogs::ThenDo(Action action)
{
    answers_.push_back(std::move(action));
    return *this;
}

PrinterSettings PdfFileSettings(const std::string& file, int firstPage, int lastPage, int copies)
{
    PrinterSettings s;
    s.outputFile = file;
    s.firstPage = firstPage;
    s.lastPage = lastPage;
    s.copies = copies;
    return s;
}

PrinterSettings QueueSettings(const std::string& queue, int firstPage, int lastPage, int copies)
{
    PrinterSettings s;
    s.printerName = queue;
    s.firstPage = firstPage;
    s.lastPage = lastPage;
    s.copies = copies;
    return s;
}
