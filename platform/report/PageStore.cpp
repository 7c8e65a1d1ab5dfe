/*
 * Stores pages in memory while they fit the bound and in a temporary file otherwise, with one
 * entry per page in the order added. Add chooses the place and Page follows the entry back to it.
 * File access names its offset in each call, so reading a page between two additions does not move
 * the place of the next write.
 */
#include "PageStore.h"

#include "platform/ui/SysUtils.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

PageStore::~PageStore()
{
    CloseFile();
}

bool PageStore::OpenFile()
{
    if (file_ >= 0)
        return true;
    // mkostemp writes the chosen name over the six X characters, so the template must be a
    // modifiable buffer.
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/kody-ean-pages-XXXXXX"));
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = SystemErrorText(errno);
        return false;
    }
    // The open file stays usable without its name: removing the name now
    // means nothing is left on disk however the program ends.
    ::unlink(name.constData());
    file_ = fd;
    return true;
}

void PageStore::CloseFile()
{
    if (file_ >= 0)
        ::close(file_);
    // Minus one means no file is open, which makes a repeated close harmless and lets OpenFile
    // create a new file later.
    file_ = -1;
}

bool PageStore::Add(std::string page)
{
    Entry entry;
    // The test is made per page: with a bound of 100 and 90 bytes held, a page of 20 goes to the
    // file, yet a following page of 10 still goes to memory.
    if (memoryBytes_ + page.size() <= bound_) {
        memoryBytes_ += page.size();
        entry.bytes = std::move(page);
        pages_.push_back(std::move(entry));
        return true;
    }
    if (!OpenFile())
        return false;
    // A page the system takes in parts is written on from where it stopped;
    // a page that does not go in whole is not stored.
    std::size_t written = 0;
    while (written < page.size()) {
        // fileBytes_ moves only once a page is complete. With 100 bytes stored and 30 of 50
        // written, the next part goes to offset 130; if that fails, the next page added starts at
        // 100 again, over the partial one.
        const ssize_t n = ::pwrite(file_, page.data() + written, page.size() - written, off_t(fileBytes_ + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns zero sets no errno, so it is reported as a full disk.
            error_ = SystemErrorText(n < 0 ? errno : ENOSPC);
            return false;
        }
        written += std::size_t(n);
    }
    entry.offset = std::int64_t(fileBytes_);
    entry.size = std::int64_t(page.size());
    fileBytes_ += page.size();
    ++spilled_;
    pages_.push_back(std::move(entry));
    return true;
}

std::string PageStore::Page(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const Entry& entry = pages_[std::size_t(index)];
    // A negative offset marks a page held in memory.
    if (entry.offset < 0)
        return entry.bytes;
    std::string bytes(std::size_t(entry.size), '\0');
    std::size_t read = 0;
    while (read < bytes.size()) {
        const ssize_t n = ::pread(file_, bytes.data() + read, bytes.size() - read, off_t(entry.offset + read));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file came before the recorded size was read.
        if (n <= 0)
            throw Exception("Cannot read page " + std::to_string(index + 1) + ": " +
                            (n < 0 ? SystemErrorText(errno) : std::string("the page file is shorter")));
        read += std::size_t(n);
    }
    return bytes;
}

void PageStore::Clear()
{
    pages_.clear();
    CloseFile();
    memoryBytes_ = 0;
    fileBytes_ = 0;
    spilled_ = 0;
    error_.clear();
}
