#pragma once
// One print of a report's pages on the destination its settings choose: a
// printer queue or a PDF file. The pages outside the page range are left
// out, and each page is drawn as often as the copies need where the
// destination does not make copies itself.
//
// A PDF file is written under a temporary name beside the target and takes
// the target's name only when the print is complete (QSaveFile): a print
// that fails or is cancelled leaves no file behind and an existing file of
// that name as it was. A printer queue cannot take back a job once it has
// it, so its pages are drawn, at the printer's resolution, into a temporary
// PDF file that goes to the queue as one job when the print is complete
// (CUPS makes the copies): a cancelled print sends no job, and a job the
// scheduler does not take fails the print with the scheduler's reason.
#include "PrinterSettings.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>

class QPdfWriter;
class QTemporaryFile;

class PrintOutput {
public:
    explicit PrintOutput(PrinterSettings settings, const std::string& title = {});
    ~PrintOutput(); // cancels a print not finished
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // The device the pages are drawn on, with the paper of the settings and
    // the painter's origin at the paper's corner.
    QPagedPaintDevice& Device();
    // Its resolution in pixels per inch.
    int Resolution();

    // Whether nothing after this page is printed, so building may stop.
    bool Complete(int page) const { return settings_.EndsBy(page); }

    using PageDrawer = std::function<void(QPainter&)>;
    // Adds a page to the print, drawn at once, once or as often as the
    // copies need; a page outside the range is skipped. False once the print
    // has failed.
    bool AddPage(int page, const PageDrawer& draw);

    // Completes the print: the PDF file takes its name, the job goes to the
    // queue. False when that failed or the scheduler did not take the job;
    // then nothing is left behind. A print that got no page writes no file
    // and sends no job.
    bool Finish();
    // Abandons the print: no job is sent, no file is written.
    void Cancel();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    // Whether the page (counted from 1) is printed.
    bool Wanted(int page) const { return settings_.Includes(page); }
    // How many times each page is drawn.
    int Passes();
    bool Begin();
    bool Draw(const PageDrawer& draw);
    void Fail(std::string message);
    void FailWriting();
    void FailOnQueue(const std::string& reason);
    void FailSpooling();
    void DiscardFile();
    bool Submit();

    PrinterSettings settings_;
    std::string title_;
    std::string queue_;                     // a printer queue's name
    class PdfFile;
    std::unique_ptr<PdfFile> file_;         // a PDF file
    std::unique_ptr<QTemporaryFile> spool_; // the job of a printer queue, until Finish
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    int sheets_ = 0;
    bool done_ = false;
    std::string error_;
};
