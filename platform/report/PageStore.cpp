#include "PageStore.h"

#include <QDir>
#include <QFile>

bool PageStore::OpenFile()
{
    if (file_)
        return file_->isOpen();
    file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/kody-ean-pages-XXXXXX"));
    if (!file_->open())
        return false;
    // The open file stays usable without its name: removing the name now
    // means nothing is left on disk however the program ends.
    QFile::remove(file_->fileName());
    return true;
}

bool PageStore::Add(std::string page)
{
    Entry entry;
    if (memoryBytes_ + page.size() > bound_ && OpenFile() && file_->seek(qint64(fileBytes_)) &&
        file_->write(page.data(), qint64(page.size())) == qint64(page.size())) {
        entry.offset = qint64(fileBytes_);
        entry.size = qint64(page.size());
        fileBytes_ += page.size();
        ++spilled_;
        pages_.push_back(std::move(entry));
        return true;
    }
    const bool wanted = memoryBytes_ + page.size() <= bound_;
    memoryBytes_ += page.size();
    entry.bytes = std::move(page);
    pages_.push_back(std::move(entry));
    return wanted;
}

std::string PageStore::Page(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const Entry& entry = pages_[std::size_t(index)];
    if (entry.offset < 0)
        return entry.bytes;
    std::string bytes(std::size_t(entry.size), '\0');
    if (!file_->seek(entry.offset) || file_->read(bytes.data(), entry.size) != entry.size)
        return {};
    return bytes;
}

void PageStore::Clear()
{
    pages_.clear();
    file_.reset();
    memoryBytes_ = 0;
    fileBytes_ = 0;
    spilled_ = 0;
}
