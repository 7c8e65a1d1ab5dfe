#include "CsvFile.h"

#include "CodeArithmetic.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are gathered into chunks of this size and written one chunk at a time.
constexpr std::size_t kChunkSize = 64 * 1024;
// As many links as the kernel itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

// The file a path finally stands for, links followed. It may name a file
// that does not exist yet (a new file, or a dangling link's target). Nothing
// for a loop of links.
std::optional<QString> ResolveLinks(const std::string& path)
{
    QFileInfo info(QString::fromStdString(path));
    for (int hop = 0; info.isSymLink(); ++hop) {
        if (hop == kMaxLinkHops)
            return std::nullopt;
        info.setFile(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

// Writable for this process, and not marked read-only: something that carries
// no write permission for anyone is left alone even by the superuser, for whom
// the permission check alone always passes.
bool MayWrite(const QByteArray& path, mode_t mode, int accessMode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && faccessat(AT_FDCWD, path.constData(), accessMode, AT_EACCESS) == 0;
}

bool WriteLines(QFileDevice& out, int rowCount, const CodeListEntryOfRow& entryOfRow)
{
    std::string chunk;
    chunk.reserve(kChunkSize + 64);
    chunk += "\"Kody EAN\"\r\n";
    for (int row = 1; row < rowCount; ++row) {
        chunk += '"';
        chunk += CodeDigits(entryOfRow(row));
        chunk += "\"\r\n";
        if (chunk.size() >= kChunkSize) {
            if (out.write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return out.write(chunk.data(), qint64(chunk.size())) == qint64(chunk.size());
}

// Makes a rename in the folder durable. A failure here comes after the new
// content is complete and in place, so it is not reported as a failed save.
void SyncFolder(const QByteArray& folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd);
    close(fd);
}

} // namespace

bool SaveCodeListCsv(const std::string& path, int rowCount, const CodeListEntryOfRow& entryOfRow)
{
    if (path.empty() || path.back() == '/')
        return false;
    const std::optional<QString> resolved = ResolveLinks(path);
    if (!resolved)
        return false;
    const QString& target = *resolved;
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folderName = QFile::encodeName(QFileInfo(target).absolutePath());

    // Everything that can be known before writing is checked first, so that
    // a refused save leaves no trace at all.
    struct stat existing;
    bool replacing = false;
    if (stat(targetName.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || !MayWrite(targetName, existing.st_mode, W_OK))
            return false;
        replacing = true;
    } else if (errno != ENOENT) {
        return false;
    }
    struct stat folderInfo;
    if (stat(folderName.constData(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return false;
    const bool folderWritable = MayWrite(folderName, folderInfo.st_mode, W_OK | X_OK);
    if (!replacing && !folderWritable)
        return false;

    if (!folderWritable) {
        // The file may be written but its folder may not: no new file can
        // enter the folder, so the file is emptied and written where it is.
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteLines(file, rowCount, entryOfRow) ||
            !file.flush() || fdatasync(file.handle()) != 0)
            return false;
        file.close();
        return file.error() == QFileDevice::NoError;
    }

    // The new content goes to a file beside the target, reaches the disk and
    // only then takes the target's name; on any failure, an exception from
    // entryOfRow included, that file is removed and the target stays as it
    // was. The replacement gets the target's permission bits; its owner and
    // group are set here, where the process may.
    QSaveFile file(target);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (replacing) {
        // Owner first: changing it may clear set-id bits that the mode restores.
        if (fchown(file.handle(), existing.st_uid, existing.st_gid) != 0)
            (void)fchown(file.handle(), uid_t(-1), existing.st_gid);
        if (fchmod(file.handle(), existing.st_mode & 07777) != 0)
            return false;
    }
    if (!WriteLines(file, rowCount, entryOfRow) || !file.commit())
        return false;
    SyncFolder(folderName);
    return true;
}
