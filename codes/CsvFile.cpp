#include "CsvFile.h"

#include "CodeArithmetic.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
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

void AppendHeader(std::string& out) { out += "\"Kody EAN\"\r\n"; }

void AppendRow(std::string& out, const std::string& entry)
{
    out += '"';
    out += CodeDigits(entry);
    out += "\"\r\n";
}

bool WriteLines(QFileDevice& out, int rowCount, const CodeListEntryOfRow& entryOfRow)
{
    std::string chunk;
    chunk.reserve(kChunkSize + 64);
    AppendHeader(chunk);
    for (int row = 1; row < rowCount; ++row) {
        AppendRow(chunk, entryOfRow(row));
        if (chunk.size() >= kChunkSize) {
            if (out.write(chunk.data(), qint64(chunk.size())) != qint64(chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return out.write(chunk.data(), qint64(chunk.size())) == qint64(chunk.size());
}

// The whole content of the file, for a save that must know its length first.
std::string Content(int rowCount, const CodeListEntryOfRow& entryOfRow)
{
    std::string content;
    AppendHeader(content);
    for (int row = 1; row < rowCount; ++row)
        AppendRow(content, entryOfRow(row));
    return content;
}

// Writes all of bytes from the start of the file.
bool WriteAllAt(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The whole content of an open file, read from its start.
bool ReadAll(int fd, off_t sizeHint, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(std::size_t(sizeHint));
    char buffer[kChunkSize];
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, std::size_t(n));
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Gives the file its old content and length again, as far as it can.
void Restore(int fd, const std::string& old)
{
    (void)(WriteAllAt(fd, old) && ftruncate(fd, off_t(old.size())) == 0 && fdatasync(fd) == 0);
}

// Writes content over the file where it is. The room for the new content
// (and for the old, should it have to come back) is reserved before the
// first byte changes, so that a full disk refuses the save with the file
// untouched; a write that fails all the same puts the old content back.
bool WriteInPlace(const QByteArray& path, const std::string& content)
{
    const Descriptor file{open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    if (file.fd < 0)
        return false;
    struct stat info;
    std::string old;
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(file.fd, info.st_size, old))
        return false;
    const off_t room = off_t(std::max(old.size(), content.size()));
    int reserved;
    while ((reserved = posix_fallocate(file.fd, 0, room)) == EINTR) {
    }
    if (reserved != 0) {
        // Where the file system cannot reserve, the room is made by writing,
        // which may have lengthened the file before the disk filled up.
        if (fstat(file.fd, &info) != 0 || info.st_size != off_t(old.size()))
            (void)ftruncate(file.fd, off_t(old.size()));
        return false;
    }
    // The room of a longer old file is kept until the new content is on the
    // disk, so that the old content can still come back; only then is the
    // file cut to the new length.
    bool complete = WriteAllAt(file.fd, content) && fdatasync(file.fd) == 0;
    if (complete && content.size() < old.size())
        complete = ftruncate(file.fd, off_t(content.size())) == 0 && fdatasync(file.fd) == 0;
    if (!complete) {
        Restore(file.fd, old);
        return false;
    }
    // Everything has reached the disk; closing has nothing left to report.
    return true;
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
        // enter the folder, so the file is written where it is. The whole
        // content is gathered first: its length is the room to reserve, and
        // an exception from entryOfRow comes before anything is written.
        return WriteInPlace(targetName, Content(rowCount, entryOfRow));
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
