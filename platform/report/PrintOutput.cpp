#include "PrintOutput.h"

#include "CupsJob.h"
#include "platform/ui/SysUtils.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

namespace {

// The resolution of a PDF file: that of Qt's printer in high resolution.
constexpr int kPdfResolution = 1200;

} // namespace

// The PDF file, which keeps the system's reason of the first write that failed.
class PrintOutput::PdfFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    int failure = 0; // errno

    void Note(int error)
    {
        if (failure == 0)
            failure = error;
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        errno = 0;
        const qint64 written = QSaveFile::writeData(data, length);
        if (written != length)
            Note(errno);
        return written;
    }
};

PrintOutput::PrintOutput(PrinterSettings settings, const std::string& title)
    : settings_(std::move(settings)), title_(title)
{
    // The pages are drawn into a PDF file: the target itself, or the job
    // of a printer queue. Either is opened with the first page.
    QIODevice* target = nullptr;
    int resolution = kPdfResolution;
    if (settings_.ToFile()) {
        file_ = std::make_unique<PdfFile>(QString::fromStdString(settings_.outputFile));
        target = file_.get();
    } else {
        // The queue's name (the default queue's where none is chosen) and
        // its resolution, as Qt's printer finds them.
        QPrinter printer(QPrinter::HighResolution);
        ConfigurePrinter(printer, settings_);
        queue_ = settings_.printerName.empty() ? printer.printerName().toStdString() : settings_.printerName;
        resolution = printer.resolution();
        spool_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("kody-job-XXXXXX.pdf")));
        target = spool_.get();
    }
    pdf_ = std::make_unique<QPdfWriter>(target);
    pdf_->setResolution(resolution);
    pdf_->setTitle(QString::fromStdString(title));
    pdf_->setPageLayout(QPageLayout(settings_.paperSize, settings_.orientation, QMarginsF()));
}

PrintOutput::~PrintOutput()
{
    if (!done_)
        Cancel();
}

QPagedPaintDevice& PrintOutput::Device()
{
    return *pdf_;
}

int PrintOutput::Resolution()
{
    return pdf_->resolution();
}

int PrintOutput::Passes()
{
    return PagePasses(settings_);
}

bool PrintOutput::Begin()
{
    errno = 0;
    if (file_ && !file_->open(QIODevice::WriteOnly)) {
        file_->Note(errno);
        FailWriting();
        return false;
    }
    if (spool_ && queue_.empty()) {
        Fail("Cannot print: no printer is installed");
        return false;
    }
    if (spool_ && !spool_->open()) {
        FailSpooling();
        return false;
    }
    if (!painter_.begin(&Device())) {
        Fail("Cannot start printing on " + (file_ ? settings_.outputFile : queue_));
        DiscardFile();
        return false;
    }
    return true;
}

bool PrintOutput::AddPage(int page, const PageDrawer& draw)
{
    if (done_ || Failed())
        return false;
    if (!Wanted(page))
        return true;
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
    errno = 0;
    if (file_ && (!file_->flush() || file_->error() != QFileDevice::NoError)) {
        file_->Note(errno);
        FailWriting();
        DiscardFile();
        return false;
    }
    errno = 0;
    if (file_ && !file_->commit()) {
        file_->Note(errno);
        FailWriting();
        return false;
    }
    if (spool_) {
        const bool submitted = Submit();
        DiscardFile();
        return submitted;
    }
    return true;
}

bool PrintOutput::Submit()
{
    if (!spool_->flush() || spool_->error() != QFileDevice::NoError) {
        FailSpooling();
        return false;
    }
    const std::string refused = SubmitCupsJob(queue_, spool_->fileName().toStdString(), title_, settings_);
    if (!refused.empty()) {
        FailOnQueue(refused);
        return false;
    }
    return true;
}

void PrintOutput::Cancel()
{
    done_ = true;
    if (painter_.isActive())
        painter_.end();
    DiscardFile();
}

void PrintOutput::DiscardFile()
{
    if (spool_)
        spool_->remove(); // the job's temporary file
    if (file_ && file_->isOpen()) {
        file_->cancelWriting();
        file_->commit(); // removes the temporary file
    }
}

void PrintOutput::FailWriting()
{
    // The system's reason, in English as every message of the printing;
    // Qt's own text only where the system gave none.
    const std::string reason =
        file_->failure != 0 ? SystemErrorText(file_->failure) : file_->errorString().toStdString();
    Fail("Cannot write " + settings_.outputFile + ": " + reason);
}

void PrintOutput::FailOnQueue(const std::string& reason)
{
    Fail("Cannot print on " + queue_ + ": " + reason);
}

void PrintOutput::FailSpooling()
{
    FailOnQueue("cannot write the job's temporary file: " + spool_->errorString().toStdString());
}

void PrintOutput::Fail(std::string message)
{
    if (error_.empty())
        error_ = std::move(message);
}
