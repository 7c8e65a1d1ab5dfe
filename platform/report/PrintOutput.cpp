#include "PrintOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// A finished PDF file ends with its end-of-file marker; a write cut short
// does not.
bool EndsLikePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

// The permissions a new file gets from the process's mask, or those of the
// file it replaces.
void GivePermissions(const QString& temp, const QString& target)
{
    struct stat existing {};
    mode_t mode;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temp).constData(), mode);
}

} // namespace

PrintOutput::PrintOutput(PrinterSettings settings, const std::string& title) : settings_(std::move(settings))
{
    ConfigurePrinter(printer_, settings_);
    printer_.setDocName(QString::fromStdString(title));
}

PrintOutput::~PrintOutput()
{
    if (!done_)
        Cancel();
}

bool PrintOutput::Begin()
{
    if (settings_.ToFile()) {
        const QFileInfo target(QString::fromStdString(settings_.outputFile));
        QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            Fail("Cannot create a file in " + target.absolutePath().toStdString() + ": " + temp.errorString().toStdString());
            return false;
        }
        tempFile_ = temp.fileName().toStdString();
        temp.close();
        printer_.setOutputFileName(temp.fileName());
    }
    if (!painter_.begin(&printer_)) {
        Fail("Cannot start printing on " + (settings_.ToFile() ? settings_.outputFile : printer_.printerName().toStdString()));
        Discard();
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
    if (!settings_.ToFile()) {
        deferred_.push_back(std::move(draw));
        return true;
    }
    return Draw(draw);
}

bool PrintOutput::Draw(const PageDrawer& draw)
{
    const int passes = PagePasses(printer_);
    for (int i = 0; i < passes; ++i) {
        if (sheets_ == 0) {
            if (!Begin())
                return false;
        } else if (!printer_.newPage()) {
            Fail("Cannot start a new page");
            Cancel();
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
    const std::vector<PageDrawer> pages = std::move(deferred_);
    deferred_.clear();
    for (const PageDrawer& draw : pages)
        if (!Draw(draw)) {
            Cancel();
            return false;
        }
    done_ = true;
    if (sheets_ == 0)
        return true;
    if (!painter_.end()) {
        Fail("Printing did not finish");
        Discard();
        return false;
    }
    if (!settings_.ToFile())
        return true;
    const QString temp = QString::fromStdString(tempFile_);
    const QString target = QString::fromStdString(settings_.outputFile);
    if (!EndsLikePdf(temp)) {
        Fail("Cannot write " + settings_.outputFile);
        Discard();
        return false;
    }
    GivePermissions(temp, target);
    if (std::rename(tempFile_.c_str(), settings_.outputFile.c_str()) != 0) {
        Fail("Cannot write " + settings_.outputFile + ": " + std::strerror(errno));
        Discard();
        return false;
    }
    tempFile_.clear();
    return true;
}

void PrintOutput::Cancel()
{
    done_ = true;
    deferred_.clear();
    if (painter_.isActive()) {
        printer_.abort();
        painter_.end();
    }
    Discard();
}

void PrintOutput::Fail(std::string message)
{
    if (error_.empty())
        error_ = std::move(message);
}

void PrintOutput::Discard()
{
    if (!tempFile_.empty()) {
        QFile::remove(QString::fromStdString(tempFile_));
        tempFile_.clear();
    }
}
