#include "CsvFile.h"

#include "CodeArithmetic.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are gathered into chunks of this size and written one chunk at a time.
constexpr std::size_t kChunkSize = 64 * 1024;
// As many links as the kernel itself follows before it gives up (ELOOP).
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally stands for: symbolic links followed, relative link
// texts taken from the link's own folder. The result may name a file that
// does not exist yet (a new file, or a dangling link's target). Nothing for a
// loop of links or a path that cannot be examined.
std::optional<std::string> ResolveLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return path;
        std::vector<char> text(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || std::size_t(length) >= text.size())
            return std::nullopt; // unreadable, or changed under us
        const std::string target(text.data(), std::size_t(length));
        if (target.front() == '/') {
            path = target;
        } else {
            const std::string folder = FolderOf(path);
            path = (folder == "/" ? std::string() : folder) + "/" + target;
        }
    }
    return std::nullopt;
}

// Writable for this process, and not marked read-only: something that carries
// no write permission for anyone is left alone even by the superuser, for whom
// the permission check alone always passes.
bool MayWrite(const std::string& path, mode_t mode, int accessMode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && faccessat(AT_FDCWD, path.c_str(), accessMode, AT_EACCESS) == 0;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Creates a new, empty file beside the target, under a name nobody else uses.
int CreateTemporaryFile(const std::string& folder, const std::string& name, std::string& tempPath)
{
    static std::mt19937_64 random(std::random_device{}() ^ std::uint64_t(getpid()) ^
                                  std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    // A leading dot hides it in listings; the target's name (shortened, to
    // stay within the limit of a name) tells what it belonged to.
    const std::string stem = (folder == "/" ? std::string() : folder) + "/." + name.substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%08llx.tmp", static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
        tempPath = stem + suffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The temporary file while it is not yet in place: closed and removed on any
// way out, an exception included, unless it has been handed over.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            close(fd_);
        if (!path_.empty())
            unlink(path_.c_str());
    }

    int Fd() const { return fd_; }
    // Flushes the content to the disk and closes the file.
    bool SyncAndClose()
    {
        const bool synced = fsync(fd_) == 0;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return synced && closed;
    }
    // Gives the file the target's name; from then on it is no longer removed.
    bool MoveTo(const std::string& target)
    {
        if (rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    int fd_;
    std::string path_;
};

// Makes the rename itself durable. A failure here comes after the new content
// is complete and in place, so it is not reported as a failed save.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    const std::optional<std::string> resolved = ResolveLinks(path);
    if (!resolved)
        return false;
    const std::string& target = *resolved;
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);

    // Everything that can be known before writing is checked first, so that
    // a refused save leaves no trace at all.
    struct stat existing;
    bool replacing = false;
    if (stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || !MayWrite(target, existing.st_mode, W_OK))
            return false;
        replacing = true;
    } else if (errno != ENOENT) {
        return false;
    }
    struct stat folderInfo;
    if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode) ||
        !MayWrite(folder, folderInfo.st_mode, W_OK | X_OK))
        return false;

    std::string tempPath;
    const int fd = CreateTemporaryFile(folder, name, tempPath);
    if (fd < 0)
        return false;
    TemporaryFile temp(fd, tempPath);

    if (replacing) {
        // Owner first: changing it may clear set-id bits that the mode restores.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)fchown(fd, uid_t(-1), existing.st_gid);
        if (fchmod(fd, existing.st_mode & 07777) != 0)
            return false;
    }

    std::string chunk;
    chunk.reserve(kChunkSize + 64);
    chunk += "\"Kody EAN\"\r\n";
    for (int row = 1; row < rowCount; ++row) {
        chunk += '"';
        chunk += CodeDigits(entryOfRow(row));
        chunk += "\"\r\n";
        if (chunk.size() >= kChunkSize) {
            if (!WriteAll(fd, chunk.data(), chunk.size()))
                return false;
            chunk.clear();
        }
    }
    if (!WriteAll(fd, chunk.data(), chunk.size()))
        return false;
    if (!temp.SyncAndClose() || !temp.MoveTo(target))
        return false;
    SyncFolder(folder);
    return true;
}
