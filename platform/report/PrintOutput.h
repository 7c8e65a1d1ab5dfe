#pragma once
// One print of a report's pages on the destination its settings choose: a
// printer queue or a PDF file. The pages outside the page range are left
// out, and each page is drawn as often as the copies need where the printer
// does not make them itself.
//
// A PDF file is written under a temporary name in the target's folder and
// takes the target's name only when the print is complete: a print that
// fails or is cancelled leaves no file behind and an existing file of that
// name as it was. A printer queue cannot take back a job once it has it, so
// its pages are drawn only when the print is complete: a cancelled print
// sends no job.
#include "PrinterSettings.h"

#include <QPainter>
#include <QPrinter>

#include <functional>
#include <string>
#include <vector>

class PrintOutput {
public:
    explicit PrintOutput(PrinterSettings settings, const std::string& title = {});
    ~PrintOutput(); // cancels a print not finished
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // The configured printer: its resolution and paper for the pages' layout.
    QPrinter& Printer() { return printer_; }
    const PrinterSettings& Settings() const { return settings_; }

    // Whether the page (counted from 1) is printed.
    bool Wanted(int page) const { return settings_.Includes(page); }
    // Whether nothing after this page is printed, so building may stop.
    bool Complete(int page) const { return settings_.EndsBy(page); }

    using PageDrawer = std::function<void(QPainter&)>;
    // Adds a page to the print, drawn once or as often as the copies need; a
    // page outside the range is skipped. Into a PDF file the page is drawn at
    // once; on a printer queue the drawer is kept and called by Finish, so
    // whatever it draws from must last until then. False once the print has
    // failed.
    bool AddPage(int page, PageDrawer draw);
    // The pages added inside the range.
    int PagesAdded() const { return pagesAdded_; }

    // Completes the print: the PDF file takes its name, the job goes to the
    // queue. False when that failed; then nothing is left behind. A print
    // that drew no page writes nothing and sends no job.
    bool Finish();
    // Abandons the print: no job is sent, no file is written.
    void Cancel();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    bool Begin();
    bool Draw(const PageDrawer& draw);
    void Fail(std::string message);
    void Discard();

    PrinterSettings settings_;
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    std::string tempFile_; // the PDF being written, until it takes the target's name
    std::vector<PageDrawer> deferred_; // the pages of a printer queue, until Finish
    int pagesAdded_ = 0;
    int sheets_ = 0;
    bool done_ = false;
    std::string error_;
};
