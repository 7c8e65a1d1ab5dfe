#include "PrintOutput.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace {

// The resolution of a PDF file: that of Qt's printer in high resolution.
constexpr int kPdfResolution = 1200;

} // namespace

PrintOutput::PrintOutput(PrinterSettings settings, const std::string& title)
    : settings_(std::move(settings))
{
    if (settings_.ToFile()) {
        // The file is opened with the first page; the writer draws into it.
        file_ = std::make_unique<QSaveFile>(QString::fromStdString(settings_.outputFile));
        pdf_ = std::make_unique<QPdfWriter>(file_.get());
        pdf_->setResolution(kPdfResolution);
        pdf_->setTitle(QString::fromStdString(title));
        pdf_->setPageLayout(QPageLayout(settings_.paperSize, settings_.orientation, QMarginsF()));
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ConfigurePrinter(*printer_, settings_);
        printer_->setDocName(QString::fromStdString(title));
    }
}

PrintOutput::~PrintOutput()
{
    if (!done_)
        Cancel();
}

QPagedPaintDevice& PrintOutput::Device()
{
    if (pdf_)
        return *pdf_;
    return *printer_;
}

int PrintOutput::Resolution()
{
    return pdf_ ? pdf_->resolution() : printer_->resolution();
}

int PrintOutput::Passes()
{
    return pdf_ ? std::max(1, settings_.copies) : PagePasses(*printer_);
}

bool PrintOutput::Begin()
{
    if (file_ && !file_->open(QIODevice::WriteOnly)) {
        Fail("Cannot write " + settings_.outputFile + ": " + file_->errorString().toStdString());
        return false;
    }
    if (!painter_.begin(&Device())) {
        Fail("Cannot start printing on " + (file_ ? settings_.outputFile : printer_->printerName().toStdString()));
        DiscardFile();
        return false;
    }
    return true;
}

bool PrintOutput::AddPage(int page, PageDrawer draw)
{
    if (done_ || Failed())
        return false;
    if (!Wanted(page))
        return true;
    ++pagesAdded_;
    if (printer_) {
        deferred_.push_back(std::move(draw));
        return true;
    }
    return Draw(draw);
}

bool PrintOutput::Draw(const PageDrawer& draw)
{
    const int passes = Passes();
    for (int i = 0; i < passes; ++i) {
        if (sheets_ == 0) {
            if (!Begin())
                return false;
        } else if (!Device().newPage()) {
            Fail("Cannot start a new page");
            return false;
        }
        draw(painter_);
        ++sheets_;
    }
    return true;
}

bool PrintOutput::Finish()
{
    if (done_)
        return !Failed();
    if (!Failed()) {
        const std::vector<PageDrawer> pages = std::move(deferred_);
        deferred_.clear();
        for (const PageDrawer& draw : pages)
            if (!Draw(draw))
                break;
    }
    if (Failed()) {
        Cancel();
        return false;
    }
    done_ = true;
    if (sheets_ == 0)
        return true;
    if (!painter_.end()) {
        Fail("Printing did not finish");
        DiscardFile();
        return false;
    }
    // A write that failed on the way (a full disk) must fail the print. The
    // commit alone misses a failure of the last buffered write, so the
    // buffer goes out first.
    if (file_ && (!file_->flush() || file_->error() != QFileDevice::NoError)) {
        Fail("Cannot write " + settings_.outputFile + ": " + file_->errorString().toStdString());
        DiscardFile();
        return false;
    }
    if (file_ && !file_->commit()) {
        Fail("Cannot write " + settings_.outputFile + ": " + file_->errorString().toStdString());
        return false;
    }
    return true;
}

void PrintOutput::Cancel()
{
    done_ = true;
    deferred_.clear();
    if (painter_.isActive()) {
        if (printer_)
            printer_->abort();
        painter_.end();
    }
    DiscardFile();
}

void PrintOutput::DiscardFile()
{
    if (file_ && file_->isOpen()) {
        file_->cancelWriting();
        file_->commit(); // removes the temporary file
    }
}

void PrintOutput::Fail(std::string message)
{
    if (error_.empty())
        error_ = std::move(message);
}
