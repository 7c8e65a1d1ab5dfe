#pragma once
// The finished pages of a report run, each a display list. Pages are kept in
// memory up to a bound; the pages after it go to a temporary file, which is
// gone as soon as it is opened (only this store holds it) and closed with
// the store, so it is never left behind.
//
// The file is written and read without a buffer of its own, so a page the
// file cannot take (a full or unwritable temporary folder) is known to be
// lost as it is added, never later.
#include <cstdint>
#include <string>
#include <vector>

class PageStore {
public:
    // Bytes of pages kept in memory before pages spill to the file.
    static constexpr std::size_t kDefaultMemoryBound = 8u << 20;

    PageStore() = default;
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void SetMemoryBound(std::size_t bytes) { bound_ = bytes; }
    std::size_t MemoryBound() const { return bound_; }

    // Adds a finished page; false when it is beyond the bound and the file
    // could not take it. The page is then not stored and Error() gives the
    // system's reason.
    bool Add(std::string page);
    const std::string& Error() const { return error_; }
    int Count() const { return int(pages_.size()); }
    // The page with index 0 to Count() - 1 (an empty page for any other
    // index). Raises Exception when the page cannot be read back.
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
    void CloseFile();

    std::vector<Entry> pages_;
    int file_ = -1; // the temporary file's descriptor
    std::size_t bound_ = kDefaultMemoryBound;
    std::size_t memoryBytes_ = 0;
    std::uint64_t fileBytes_ = 0;
    int spilled_ = 0;
    std::string error_;
};
