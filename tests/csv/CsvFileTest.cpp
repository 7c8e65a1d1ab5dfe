// The CSV file of a code list: its bytes, and saves that fail without
// touching the file that was there before.
#include "codes/CsvFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kHeader = "\"Kody EAN\"\r\n";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Saves a list given as its entries (rows 1 on); row 0, the grid's header
// row, is never asked for.
bool Save(const fs::path& path, const std::vector<std::string>& entries)
{
    return SaveCodeListCsv(path.string(), int(entries.size()) + 1, [&entries](int row) -> const std::string& {
        EXPECT_GE(row, 1);
        return entries.at(std::size_t(row - 1));
    });
}

// Sets or clears the immutable attribute, which stops even the superuser.
int SetImmutable(const fs::path& path, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    close(fd);
    return error;
}

class CsvFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/csv_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
        for (const fs::path& p : locked_) {
            SetImmutable(p, false);
            chmod(p.c_str(), 0700);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    std::vector<fs::path> locked_;
    bool mounted_ = false;
};

struct ContentCase {
    const char* name;
    std::vector<std::string> entries;
    std::string expected;
};

TEST_F(CsvFile, WritesTheHeaderAndOneQuotedLineOfDigitsPerRow)
{
    const std::vector<ContentCase> cases = {
        {"empty list", {""}, kHeader + "\"\"\r\n"},
        {"plain entry", {"590 123412345 7"}, kHeader + "\"5901234123457\"\r\n"},
        {"variable quantity", {"27 1234  614685  1"}, kHeader + "\"2712346146851\"\r\n"},
        {"rows in order, an empty one among them",
         {"590 123412345 7", "", "59 012345 9", "590 12345678901234 1"},
         kHeader + "\"5901234123457\"\r\n\"\"\r\n\"590123459\"\r\n\"590123456789012341\"\r\n"},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / "kody.csv";
        ASSERT_TRUE(Save(path, c.entries));
        EXPECT_EQ(ReadBytes(path), c.expected);
    }
    Save(folder_ / "empty.csv", {""});
    EXPECT_EQ(fs::file_size(folder_ / "empty.csv"), 16u);
}

TEST_F(CsvFile, ALongListCrossesEveryChunkIntact)
{
    std::vector<std::string> entries;
    std::string expected = kHeader;
    for (int i = 0; i < 100000; ++i) {
        const std::string digits = std::to_string(100000000 + i * 7);
        entries.push_back("590 " + digits + " " + char('0' + i % 10));
        expected += "\"590" + digits + char('0' + i % 10) + "\"\r\n";
    }
    const fs::path path = folder_ / "kody.csv";
    ASSERT_TRUE(Save(path, entries));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), 12u + 100000u * 17u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 100001);
    EXPECT_TRUE(bytes == expected);
}

TEST_F(CsvFile, ReplacesALongerFileWholeAndKeepsItsPermissions)
{
    const fs::path path = folder_ / "kody.csv";
    WriteBytes(path, std::string(10000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    }

    ASSERT_TRUE(Save(path, {"590 123412345 7"}));
    EXPECT_EQ(ReadBytes(path), kHeader + "\"5901234123457\"\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"kody.csv"});
}

TEST_F(CsvFile, ANewFileGetsTheUsualPermissions)
{
    const mode_t mask = umask(022);
    const fs::path path = folder_ / "nowy.csv";
    const bool saved = Save(path, {""});
    umask(mask);
    ASSERT_TRUE(saved);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u); // not the private mode of a temporary file
}

TEST_F(CsvFile, ALinkStaysALinkAndTheFileItLeadsToGetsTheContent)
{
    fs::create_directory(folder_ / "real");
    WriteBytes(folder_ / "real" / "kody.csv", "old");
    fs::create_symlink("real/kody.csv", folder_ / "lista.csv");
    ASSERT_TRUE(Save(folder_ / "lista.csv", {"590 123412345 7"}));
    EXPECT_TRUE(fs::is_symlink(folder_ / "lista.csv"));
    EXPECT_EQ(ReadBytes(folder_ / "real" / "kody.csv"), kHeader + "\"5901234123457\"\r\n");
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"lista.csv", "real"}));
    EXPECT_EQ(NamesIn(folder_ / "real"), std::set<std::string>{"kody.csv"});
}

TEST_F(CsvFile, RefusesPathsThatNameNoFileItCouldWrite)
{
    fs::create_directory(folder_ / "sub");
    fs::create_symlink("loop", folder_ / "loop");
    for (const fs::path& path : {folder_ / "sub", folder_ / "missing" / "kody.csv", folder_ / "loop", fs::path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(Save(path, {""}));
    }
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"loop", "sub"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
}

// Ways a file or its folder cannot be written. The mode bits hold for
// everyone: a target without any write permission is refused even to the
// superuser. The immutable attribute is what really stops the superuser.
enum class Lock { FileModeReadOnly, FolderModeReadOnly, FileImmutable, FolderImmutable };

struct RefusalCase {
    const char* name;
    Lock lock;
    bool fileExists;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CsvFileRefusal : public CsvFile, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CsvFileRefusal, LeavesTheFolderAsItWas)
{
    const RefusalCase& c = GetParam();
    const fs::path sub = folder_ / "sub";
    fs::create_directory(sub);
    const fs::path path = sub / "kody.csv";
    const std::string old = kHeader + "\"5901234123457\"\r\n";
    if (c.fileExists)
        WriteBytes(path, old);
    const fs::path lockedPath = (c.lock == Lock::FileModeReadOnly || c.lock == Lock::FileImmutable) ? path : sub;
    if (c.lock == Lock::FileModeReadOnly || c.lock == Lock::FolderModeReadOnly) {
        ASSERT_EQ(chmod(lockedPath.c_str(), c.lock == Lock::FileModeReadOnly ? 0444 : 0555), 0);
    } else if (const int error = SetImmutable(lockedPath, true); error != 0) {
        GTEST_SKIP() << "the immutable attribute cannot be set here (" << std::strerror(error)
                     << "); it needs CAP_LINUX_IMMUTABLE and a file system that has it";
    }
    locked_.push_back(lockedPath);

    EXPECT_FALSE(Save(path, {"27 1234  614685  1"}));

    SetImmutable(lockedPath, false);
    chmod(lockedPath.c_str(), 0700);
    if (c.fileExists) {
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(NamesIn(sub), std::set<std::string>{"kody.csv"});
    } else {
        EXPECT_TRUE(fs::is_empty(sub));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFileRefusal,
    ::testing::Values(RefusalCase{"ReadOnlyFile", Lock::FileModeReadOnly, true},
                      RefusalCase{"FileInFolderWithoutWriteAccess", Lock::FolderModeReadOnly, true},
                      RefusalCase{"NewFileInFolderWithoutWriteAccess", Lock::FolderModeReadOnly, false},
                      RefusalCase{"ImmutableFile", Lock::FileImmutable, true},
                      RefusalCase{"FileInImmutableFolder", Lock::FolderImmutable, true},
                      RefusalCase{"NewFileInImmutableFolder", Lock::FolderImmutable, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The write fails after part of the content has gone out.
std::vector<std::string> LongList()
{
    return std::vector<std::string>(100000, "590 123412345 7");
}

void ExpectOldFileAlone(const fs::path& folder, const fs::path& path, const std::string& old)
{
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{path.filename().string()});
}

TEST_F(CsvFile, AWriteCutShortByTheFileSizeLimitKeepsTheOldFile)
{
    const fs::path path = folder_ / "kody.csv";
    const std::string old = kHeader + std::string(3000, '7');
    WriteBytes(path, old);

    // Only the soft limit is lowered, so that it can be raised again; past it
    // a write fails with EFBIG instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = 4096;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const bool result = Save(path, LongList());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    ExpectOldFileAlone(folder_, path, old);
}

TEST_F(CsvFile, AnExceptionWhileReadingTheRowsKeepsTheOldFile)
{
    const fs::path path = folder_ / "kody.csv";
    const std::string old = kHeader + "\"5901234123457\"\r\n";
    WriteBytes(path, old);
    const std::string entry = "590 123412345 7";
    EXPECT_THROW(SaveCodeListCsv(path.string(), 100001,
                                 [&entry](int row) -> const std::string& {
                                     if (row == 50000)
                                         throw std::runtime_error("row unavailable");
                                     return entry;
                                 }),
                 std::runtime_error);
    ExpectOldFileAlone(folder_, path, old);
}

TEST_F(CsvFile, AFullFileSystemKeepsTheOldFile)
{
    if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno)
                     << "); the file-size limit test covers a write cut short";
    mounted_ = true;
    const fs::path path = folder_ / "kody.csv";
    const std::string old = kHeader + std::string(3000, '7');
    WriteBytes(path, old);

    EXPECT_FALSE(Save(path, LongList()));
    ExpectOldFileAlone(folder_, path, old);
}

} // namespace
