// The CSV file of a code list: its bytes, and saves that fail without
// touching the file that was there before.
#include "codes/CsvFile.h"
#include "tests/support/SmallTmpfs.h"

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
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 12 bytes: ten for the quoted title with its quotes, two for CR LF. The size sums in these tests
// build on that number.
const std::string kHeader = "\"Kody EAN\"\r\n";

// Reads in binary so that the CR LF pairs are compared exactly as stored. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names of the direct entries, without descending into subfolders. Comparing the whole set shows a
// temporary file left behind as well as a file gone missing.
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
    // The row count includes the header row, hence the + 1: one entry is passed as 2 rows, and row
    // 1 maps to entries[0]. The lambda names its return type because a plain one would return a
    // copy, not a reference into entries.
    return SaveCodeListCsv(path.string(), int(entries.size()) + 1, [&entries](int row) -> const std::string& {
        EXPECT_GE(row, 1);
        return entries.at(std::size_t(row - 1));
    });
}

// Sets or clears the immutable attribute, which stops even the superuser.
int SetImmutable(const fs::path& path, bool on)
{
    // A descriptor open for reading is enough for the flag requests, so this also works on folders
    // and on files without write permission. O_NONBLOCK keeps the open from waiting on a special
    // file such as a pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    // The flags are read first and one bit is changed, so the file's other attributes survive.
    // errno is copied at once because the close below may overwrite it. The result is 0 on
    // success, otherwise the errno of the step that failed.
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
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal. The folder it creates has mode 0700.
        char pattern[] = "/tmp/csv_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // The attribute goes first, since chmod is refused on an immutable file. Without this step
        // remove_all could not empty a locked folder. Results are ignored because an entry may
        // have been noted here without its lock having taken hold.
        for (const fs::path& p : locked_) {
            SetImmutable(p, false);
            chmod(p.c_str(), 0700);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    // Paths that a test locks or is about to lock. A test adds the path before locking it, so that
    // cleanup also happens when the test is skipped or ends early.
    std::vector<fs::path> locked_;
};

struct ContentCase {
    const char* name;
    // One string per code, in groups separated by spaces. The expected file has the digits alone,
    // so "590 123412345 7" becomes the 13 digits 5901234123457.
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
        // The same path serves each case, so from the second case on the save goes over the file
        // the case before left.
        const fs::path path = folder_ / "kody.csv";
        ASSERT_TRUE(Save(path, c.entries));
        EXPECT_EQ(ReadBytes(path), c.expected);
    }
    Save(folder_ / "empty.csv", {""});
    // Measured by the file system and not through ReadBytes: 12 bytes of header plus four for a
    // pair of quotes and CR LF.
    EXPECT_EQ(fs::file_size(folder_ / "empty.csv"), 16u);
}

TEST_F(CsvFile, ALongListCrossesEveryChunkIntact)
{
    std::vector<std::string> entries;
    std::string expected = kHeader;
    for (int i = 0; i < 100000; ++i) {
        // Stays at nine digits throughout: the last value is 100000000 + 99999 * 7 = 100699993.
        // That gives each row the same length, while the changing digits would reveal a lost,
        // doubled or swapped row.
        const std::string digits = std::to_string(100000000 + i * 7);
        entries.push_back("590 " + digits + " " + char('0' + i % 10));
        expected += "\"590" + digits + char('0' + i % 10) + "\"\r\n";
    }
    const fs::path path = folder_ / "kody.csv";
    ASSERT_TRUE(Save(path, entries));
    const std::string bytes = ReadBytes(path);
    // A row takes 17 bytes: 3 + 9 + 1 digits, two quotes and CR LF. With the header that makes 1
    // 700 012 bytes, and 100001 line ends.
    EXPECT_EQ(bytes.size(), 12u + 100000u * 17u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 100001);
    // Compared through EXPECT_TRUE because EXPECT_EQ would print both strings of 1.7 MB on a
    // mismatch.
    EXPECT_TRUE(bytes == expected);
}

TEST_F(CsvFile, ReplacesALongerFileWholeAndKeepsItsPermissions)
{
    const fs::path path = folder_ / "kody.csv";
    // The new content has 29 bytes, so a save that forgot to cut the old file would leave a tail
    // of x.
    WriteBytes(path, std::string(10000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Giving a file to another owner takes the superuser's rights, so ownership is checked only
    // then. The user and group numbers differ, which would expose a mix-up of the two.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    }

    ASSERT_TRUE(Save(path, {"590 123412345 7"}));
    EXPECT_EQ(ReadBytes(path), kHeader + "\"5901234123457\"\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. 0640 differs from the 0644 a
    // new file gets under the common umask 022, so a mode that was not carried over would show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"kody.csv"});
}

TEST_F(CsvFile, ANewFileGetsTheUsualPermissions)
{
    // The umask belongs to the whole process. It is fixed here so that the result does not depend
    // on the caller's, 0666 without 022 being 0644, and it is put back before the first assertion
    // that could leave the test.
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
    // The link text is relative, so it is resolved from the folder holding the link and not from
    // the current folder. A save that took the text as it stands would miss the file.
    fs::create_symlink("real/kody.csv", folder_ / "lista.csv");
    ASSERT_TRUE(Save(folder_ / "lista.csv", {"590 123412345 7"}));
    EXPECT_TRUE(fs::is_symlink(folder_ / "lista.csv"));
    EXPECT_EQ(ReadBytes(folder_ / "real" / "kody.csv"), kHeader + "\"5901234123457\"\r\n");
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"lista.csv", "real"}));
    // Both folders are listed because a temporary file could have been left beside the link or
    // beside its target.
    EXPECT_EQ(NamesIn(folder_ / "real"), std::set<std::string>{"kody.csv"});
}

TEST_F(CsvFile, RefusesPathsThatNameNoFileItCouldWrite)
{
    fs::create_directory(folder_ / "sub");
    // A link that leads to itself, so resolving it fails with ELOOP. The other paths are a folder,
    // a file whose parent does not exist, and an empty path.
    fs::create_symlink("loop", folder_ / "loop");
    for (const fs::path& path : {folder_ / "sub", folder_ / "missing" / "kody.csv", folder_ / "loop", fs::path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(Save(path, {""}));
    }
    // The folder "missing" must not have been created on the way, and no temporary file may
    // remain.
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"loop", "sub"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
}

// Ways a file or its folder cannot be written. The mode bits hold for
// everyone: a target without any write permission is refused even to the
// superuser. The immutable attribute is what really stops the superuser.
enum class Lock { None, ModeReadOnly, Immutable };

// Locks path (a file or a folder) the given way; false when this system
// cannot (the immutable attribute needs CAP_LINUX_IMMUTABLE and a file system
// that has it), with the reason in why.
bool LockPath(const fs::path& path, Lock lock, std::string& why)
{
    // A folder keeps its execute bits, without which the files inside could not be reached. If
    // chmod fails, why stays empty.
    if (lock == Lock::ModeReadOnly)
        return chmod(path.c_str(), fs::is_directory(path) ? 0555 : 0444) == 0;
    if (lock == Lock::Immutable) {
        // The one branch that fills why, turning the error number from SetImmutable into the text
        // of the skip message.
        if (const int error = SetImmutable(path, true); error != 0) {
            why = std::string("the immutable attribute cannot be set here (") + std::strerror(error) + ")";
            return false;
        }
    }
    return true;
}

struct RefusalCase {
    const char* name;
    // Replacing a file by renaming another over it needs write access to the folder, not to the
    // file. The case with only the file's mode locked therefore demands that the save respect the
    // file's own mode as well.
    Lock file;
    Lock folder;
    bool fileExists;
};

// Found by googletest through the parameter's namespace. Without it a failure would show the
// struct as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CsvFileRefusal : public CsvFile, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CsvFileRefusal, LeavesTheFolderAsItWas)
{
    const RefusalCase& c = GetParam();
    const fs::path sub = folder_ / "sub";
    fs::create_directory(sub);
    const fs::path path = sub / "kody.csv";
    // A valid list with a different code from the one saved below, so both a changed file and a
    // truncated one differ from it.
    const std::string old = kHeader + "\"5901234123457\"\r\n";
    if (c.fileExists)
        WriteBytes(path, old);
    std::string why;
    // The file exists before the folder is locked, as it could not be created afterwards. A system
    // that cannot apply one of the locks skips the case, because a save that succeeds there would
    // prove nothing.
    for (const auto& [lockedPath, lock] : {std::pair{path, c.file}, std::pair{sub, c.folder}}) {
        if (lock == Lock::None)
            continue;
        locked_.push_back(lockedPath);
        if (!LockPath(lockedPath, lock, why))
            GTEST_SKIP() << why;
    }

    EXPECT_FALSE(Save(path, {"27 1234  614685  1"}));

    // Unlocked before the checks. TearDown repeats this on the same paths, which does no harm and
    // covers the skipped cases.
    for (const fs::path& p : locked_) {
        SetImmutable(p, false);
        chmod(p.c_str(), 0700);
    }
    // With a file there, its bytes and its being alone are checked; without one, the folder must
    // be as empty as before the attempt.
    if (c.fileExists) {
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(NamesIn(sub), std::set<std::string>{"kody.csv"});
    } else {
        EXPECT_TRUE(fs::is_empty(sub));
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFileRefusal,
    ::testing::Values(RefusalCase{"ReadOnlyFile", Lock::ModeReadOnly, Lock::None, true},
                      RefusalCase{"ReadOnlyFileInFolderWithoutWriteAccess", Lock::ModeReadOnly, Lock::ModeReadOnly, true},
                      RefusalCase{"NewFileInFolderWithoutWriteAccess", Lock::None, Lock::ModeReadOnly, false},
                      RefusalCase{"ImmutableFile", Lock::Immutable, Lock::None, true},
                      RefusalCase{"NewFileInImmutableFolder", Lock::None, Lock::Immutable, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// An existing file that may be written, in a folder that may not: no new
// file can enter the folder, so the file itself is emptied and written.
struct InPlaceCase {
    const char* name;
    Lock folder;
    bool asOrdinaryUser; // the save runs in a child without the superuser's rights
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class CsvFileInPlace : public CsvFile, public ::testing::WithParamInterface<InPlaceCase> {};

// The identity the child takes: the unprivileged user "nobody".
constexpr uid_t kOrdinaryUser = 65534;

// What the child's save came to.
enum class ChildSave { Saved, Refused, NoOtherIdentity, Broken };

// Runs Save in a forked child, so that giving up the superuser's rights does not affect the rest
// of the tests. The outcome comes back as the exit code: 0 saved, 1 refused, 2 no change of
// identity.
ChildSave SaveAsOrdinaryUser(const fs::path& path, const std::vector<std::string>& entries)
{
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: once setuid has given up the superuser, the process may no longer
        // change its groups. geteuid confirms that the rights are really gone before the save
        // runs.
        if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0 || geteuid() == 0)
            _exit(2);
        // _exit ends the child without the destructors and exit handlers it inherited, so it
        // neither removes the parent's folder nor prints buffered output twice.
        _exit(Save(path, entries) ? 0 : 1);
    }
    int status = 0;
    // The exit code is looked at only after a successful wait and a normal end. A failed fork or a
    // child killed by a signal counts as Broken, not as a refusal.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return ChildSave::Broken;
    switch (WEXITSTATUS(status)) {
    case 0: return ChildSave::Saved;
    case 1: return ChildSave::Refused;
    case 2: return ChildSave::NoOtherIdentity;
    default: return ChildSave::Broken;
    }
}

TEST_P(CsvFileInPlace, WritesTheFileWhereItIs)
{
    const InPlaceCase& c = GetParam();
    // Without the superuser's rights the plain FolderWithoutWriteAccess case already runs as an
    // ordinary user, so nothing is lost by skipping this one.
    if (c.asOrdinaryUser && geteuid() != 0)
        GTEST_SKIP() << "only the superuser can run a child as another user; the case of this process covers an ordinary user";
    const fs::path sub = folder_ / "sub";
    fs::create_directory(sub);
    const fs::path path = sub / "kody.csv";
    // The new content has 12 + 2 * 17 = 46 bytes, so anything left of the 5000 would show.
    WriteBytes(path, std::string(5000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    if (c.asOrdinaryUser) {
        // mkdtemp made the folder with mode 0700, through which the child could not pass. The
        // subfolder and the file go to the child's user, so the file's 0644 lets it write while
        // the folder's later 0555 does not.
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        ASSERT_EQ(chown(sub.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    // Taken after the chown calls, so that before holds the owner the save has to preserve.
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    locked_.push_back(sub);
    if (std::string why; !LockPath(sub, c.folder, why))
        GTEST_SKIP() << why;

    const std::vector<std::string> entries = {"590 123412345 7", "27 1234  614685  1"};
    if (c.asOrdinaryUser) {
        const ChildSave outcome = SaveAsOrdinaryUser(path, entries);
        if (outcome == ChildSave::NoOtherIdentity)
            GTEST_SKIP() << "this process may not take another user's identity (it lacks CAP_SETUID or CAP_SETGID)";
        ASSERT_NE(outcome, ChildSave::Broken) << "the child did not end normally";
        EXPECT_EQ(outcome, ChildSave::Saved);
    } else {
        EXPECT_TRUE(Save(path, entries));
    }

    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadBytes(path), kHeader + "\"5901234123457\"\r\n\"2712346146851\"\r\n");
    // A file renamed into place would have the right name and bytes but another inode number, so
    // this is what tells writing in place from replacing.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one in its place";
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(NamesIn(sub), std::set<std::string>{"kody.csv"});
}

// An immutable folder refuses new, renamed and removed entries, yet a file already inside can
// still be written. That is why this lock expects success here, while for a new file it expects a
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFileInPlace,
    ::testing::Values(InPlaceCase{"FolderWithoutWriteAccess", Lock::ModeReadOnly, false},
                      InPlaceCase{"FolderWithoutWriteAccessForAnOrdinaryUser", Lock::ModeReadOnly, true},
                      InPlaceCase{"ImmutableFolder", Lock::Immutable, false}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// A file written in place on a disk with no free room: only a new content
// that fits in the room the old file already has can be written; a longer
// one is refused before the first byte changes. The save runs as an ordinary
// user in a folder that user may not write.
TEST_F(CsvFile, InPlaceOnAFullDiskTheOldFileIsWrittenOnlyWhenTheNewContentFits)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can mount a small file system and run a child as another user";
    // Room for the old file and a filler. The file system's pages have 4096 bytes, so the old file
    // holds 4 * 4096 = 16384 bytes of room.
    SmallTmpfs disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    const fs::path root = disk.Path().toStdString();
    const fs::path sub = root / "sub";
    const fs::path path = sub / "kody.csv";
    // 13 893 bytes: four pages of the file system, the last one partly used.
    const std::string old = kHeader + std::string(13893 - kHeader.size(), '7');
    const std::string code = "\"5901234123457\"\r\n";
    // A save of n codes has 12 + 17n bytes: 17 012 needs a fifth page, 11 912 fits in three, and
    // one code makes 29.
    const struct {
        const char* name;
        std::size_t entries; // of "590 123412345 7"
        bool saved;
    } cases[] = {
        {"1000 codes, 17 012 bytes: past the old file's room", 1000, false},
        {"700 codes, 11 912 bytes: within it", 700, true},
        {"one code", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs::create_directory(sub));
        WriteBytes(path, old);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        // Filled only once the old file has its pages; the other way round it could not be
        // written. The folder loses its write permission last, after its contents are set up.
        disk.Fill();
        ASSERT_EQ(chmod(sub.c_str(), 0555), 0);

        // The subfolder still belongs to the superuser, so the child gets the 0555 bits meant for
        // others, while it owns the file and may write it.
        const ChildSave outcome = SaveAsOrdinaryUser(path, std::vector<std::string>(c.entries, "590 123412345 7"));
        if (outcome == ChildSave::NoOtherIdentity)
            GTEST_SKIP() << "this process may not take another user's identity (it lacks CAP_SETUID or CAP_SETGID)";
        ASSERT_NE(outcome, ChildSave::Broken) << "the child did not end normally";
        EXPECT_EQ(outcome, c.saved ? ChildSave::Saved : ChildSave::Refused);
        // A refused save must leave all 13 893 bytes, not just a file of the same length.
        std::string expected = old;
        if (c.saved) {
            expected = kHeader;
            for (std::size_t i = 0; i < c.entries; ++i)
                expected += code;
        }
        EXPECT_TRUE(ReadBytes(path) == expected) << ReadBytes(path).size() << " bytes";
        EXPECT_EQ(NamesIn(sub), std::set<std::string>{"kody.csv"});

        ASSERT_EQ(chmod(sub.c_str(), 0755), 0);
        fs::remove_all(sub);
        // Removing the filler gives the next round room to create its old file.
        fs::remove(root / "fill");
    }
}

// The write fails after part of the content has gone out.
std::vector<std::string> LongList()
{
    // 1 700 012 bytes as a file, far beyond both the 4096-byte limit and the 64 KiB disk that the
    // tests below set.
    return std::vector<std::string>(100000, "590 123412345 7");
}

// Shared by the failure tests: the old bytes are intact and no partly written temporary file lies
// next to them.
void ExpectOldFileAlone(const fs::path& folder, const fs::path& path, const std::string& old)
{
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{path.filename().string()});
}

TEST_F(CsvFile, AWriteCutShortByTheFileSizeLimitKeepsTheOldFile)
{
    const fs::path path = folder_ / "kody.csv";
    // 3012 bytes, below the limit of 4096, so the old file itself is not affected by it.
    const std::string old = kHeader + std::string(3000, '7');
    WriteBytes(path, old);

    // Only the soft limit is lowered, so that it can be raised again; past it
    // a write fails with EFBIG instead of ending the process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = 4096;
    // By default this signal would end the process at the first write past the limit. It is
    // ignored before the limit is lowered and restored after the limit is raised again, so there
    // is no moment when it could strike.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const bool result = Save(path, LongList());
    // Raised again before any check, since the limit covers the whole process and would also cut a
    // test report written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    ExpectOldFileAlone(folder_, path, old);
}

TEST_F(CsvFile, AnExceptionWhileReadingTheRowsKeepsTheOldFile)
{
    const std::string old = kHeader + "\"5901234123457\"\r\n";
    const std::string entry = "590 123412345 7";
    // In the second folder, which may not be written, the file is written in place.
    for (const mode_t folderMode : {0755, 0555}) {
        SCOPED_TRACE(folderMode);
        // The number is turned into decimal text, so the folders are named 493 for 0755 and 365
        // for 0555.
        const fs::path sub = folder_ / std::to_string(folderMode);
        fs::create_directory(sub);
        const fs::path path = sub / "kody.csv";
        WriteBytes(path, old);
        ASSERT_EQ(chmod(sub.c_str(), folderMode), 0);
        // Calls the function directly because Save's own row callback cannot fail midway. The
        // exception has to reach the caller as it is, not turn into a false result.
        EXPECT_THROW(SaveCodeListCsv(path.string(), 100001,
                                     [&entry](int row) -> const std::string& {
                                         // The 49999 rows before this one come to 849 983 bytes,
                                         // so the failure falls well inside the content and not at
                                         // its start.
                                         if (row == 50000)
                                             throw std::runtime_error("row unavailable");
                                         return entry;
                                     }),
                     std::runtime_error);
        // Write permission returns before the checks, so that TearDown can empty the folder even
        // if one fails.
        chmod(sub.c_str(), 0755);
        ExpectOldFileAlone(sub, path, old);
    }
}

TEST_F(CsvFile, AFullFileSystemKeepsTheOldFile)
{
    // The old 3012 bytes fit easily and leave room to start on the new content, so the space runs
    // out partway and not at the first byte.
    SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here (" << disk.Why()
                     << "); the file-size limit test covers a write cut short";
    const fs::path root = disk.Path().toStdString();
    const fs::path path = root / "kody.csv";
    const std::string old = kHeader + std::string(3000, '7');
    WriteBytes(path, old);

    EXPECT_FALSE(Save(path, LongList()));
    ExpectOldFileAlone(root, path, old);
}

} // namespace
