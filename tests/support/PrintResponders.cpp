/*
 * Installs a responder for print dialogs that takes one action from the front of a queue for each
 * dialog. The Then methods append to that queue and return the object, so a test can chain its
 * script before it starts the print. Fixed settings and a cancel are actions that leave the dialog
 * alone, while ThenFillIn works the real dialog's widgets. The destructor reinstates the responder
 * found at the start, so nested instances have to end in reverse order.
 */
#include "PrintResponders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

ScriptedPrintDialogs::ScriptedPrintDialogs()
{
    previous_ = SetPrintDialogResponder([this](const PrintDialogRequest& request, QPrintDialog& dialog) -> std::optional<PrinterSettings> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected print dialog";
            return std::nullopt;
        }
        // Taken off the queue before it runs, so an action that opens another dialog or queues
        // more answers finds the queue already moved on.
        const Action action = std::move(answers_.front());
        answers_.pop_front();
        return action(request, dialog);
    });
}

ScriptedPrintDialogs::~ScriptedPrintDialogs()
{
    SetPrintDialogResponder(std::move(previous_));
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

namespace {

// Looks a widget up by the object name it has in Qt's own dialog; a missing one fails the test by
// name and comes back as null.
template <class W>
W* DialogPart(QPrintDialog& dialog, const char* name)
{
    W* part = dialog.findChild<W*>(QString::fromLatin1(name));
    if (!part)
        ADD_FAILURE() << "the print dialog has no " << name;
    return part;
}

} // namespace

ScriptedPrintDialogs& ScriptedPrintDialogs::ThenFillIn(Choice choice)
{
    return ThenDo([choice](const PrintDialogRequest&, QPrintDialog& dialog) -> std::optional<PrinterSettings> {
        dialog.show(); // the printer list is filled in when the dialog shows
        auto* printers = DialogPart<QComboBox>(dialog, "printers");
        auto* copies = DialogPart<QSpinBox>(dialog, "copies");
        auto* all = DialogPart<QRadioButton>(dialog, "printAll");
        auto* range = DialogPart<QRadioButton>(dialog, "printRange");
        auto* from = DialogPart<QSpinBox>(dialog, "from");
        auto* to = DialogPart<QSpinBox>(dialog, "to");
        // Tested after the six lookups, so one run reports every missing part.
        if (!printers || !copies || !all || !range || !from || !to)
            return std::nullopt;
        if (choice.printer.empty()) {
            // The PDF file destination ends the list.
            printers->setCurrentIndex(printers->count() - 1);
            if (auto* file = DialogPart<QLineEdit>(dialog, "filename"))
                file->setText(QString::fromStdString(choice.file));
        } else {
            const int index = printers->findText(QString::fromStdString(choice.printer));
            if (index < 0) {
                ADD_FAILURE() << "the print dialog does not list " << choice.printer;
                return std::nullopt;
            }
            printers->setCurrentIndex(index);
        }
        // firstPage alone decides: 2 and 3 select the range from 2 to 3, while 0 selects all pages
        // whatever lastPage holds.
        if (choice.firstPage > 0) {
            range->setChecked(true);
            from->setValue(choice.firstPage);
            to->setValue(choice.lastPage);
        } else {
            all->setChecked(true);
        }
        copies->setValue(choice.copies);
        // accept() has to come before the read: it moves the widgets' values into the printer that
        // the next line reads.
        dialog.accept();
        return ReadPrinterSettings(*dialog.printer());
    });
}

// Sets outputFile and leaves printerName at its default; QueueSettings does the reverse.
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
