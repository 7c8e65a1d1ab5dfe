#pragma once
// The finished pages of a report run, each a display list. Pages are kept in
// memory up to a bound; the pages after it go to a temporary file, which is
// gone as soon as it is opened (only this store holds it) and closed with
// the store, so it is never left behind.
#include <QTemporaryFile>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PageStore {
public:
    // Bytes of pages kept in memory before pages spill to the file.
    static constexpr std::size_t kDefaultMemoryBound = 8u << 20;

    PageStore() = default;
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void SetMemoryBound(std::size_t bytes) { bound_ = bytes; }
    std::size_t MemoryBound() const { return bound_; }

    // Adds a finished page; false when the file could not take it (the page
    // is then kept in memory).
    bool Add(std::string page);
    int Count() const { return int(pages_.size()); }
    // The page with index 0 to Count() - 1; an empty page when it cannot be read.
    std::string Page(int index) const;
    void Clear();

    std::size_t MemoryBytes() const { return memoryBytes_; }
    int SpilledCount() const { return spilled_; }
    std::uint64_t FileBytes() const { return fileBytes_; }

private:
    struct Entry {
        std::string bytes;        // in memory, or
        std::int64_t offset = -1; // its place in the file
        std::int64_t size = 0;
    };
    bool OpenFile();

    std::vector<Entry> pages_;
    std::unique_ptr<QTemporaryFile> file_;
    std::size_t bound_ = kDefaultMemoryBound;
    std::size_t memoryBytes_ = 0;
    std::uint64_t fileBytes_ = 0;
    int spilled_ = 0;
};
