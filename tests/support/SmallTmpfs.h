#pragma once
// A small file system of its own (tmpfs) mounted on a fresh folder for the
// life of the guard, to make writes fail as on a full disk; and the
// temporary folder of the process (TMPDIR) moved for the life of a guard.
//
// Mounting needs root (as on CI); where it is not permitted Mounted() is
// false and Why() says why, for the test to skip.
#include <QTemporaryDir>
#include <QString>

#include <cstddef>
#include <string>

class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    QString Path() const { return folder_.path(); }
    // Fills the file system to its last byte with a file of its own.
    void Fill();

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    std::string why_;
};

// Skips the test when the file system could not be mounted.
#define SKIP_UNLESS_MOUNTED(fs)                                                                                        \
    if (!(fs).Mounted())                                                                                               \
    GTEST_SKIP() << "cannot mount a small tmpfs: " << (fs).Why()

class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& folder);
    ~TemporaryFolderAt();
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

private:
    QByteArray former_;
    bool hadFormer_;
};
