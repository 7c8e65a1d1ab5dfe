/*
 * Mounts a size-limited tmpfs on a fresh temporary folder and can use up its space, and separately
 * points TMPDIR elsewhere. The destructor body unmounts before folder_ removes the directory,
 * which could not go while something is mounted on it.
 */
#include "SmallTmpfs.h"

#include "platform/ui/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallTmpfs::SmallTmpfs(std::size_t bytes)
{
    if (!folder_.isValid()) {
        why_ = "no folder to mount it on";
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = SystemErrorText(errno);
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs()
{
    // Files still open on it (a page store's) let go of it when closed.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

// Call it only when Mounted(), or the file grows on the ordinary file system. It stays there to
// hold the space.
void SmallTmpfs::Fill()
{
    const QByteArray name = QFile::encodeName(folder_.path() + QStringLiteral("/fill"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // Less than a block may be left; single bytes use up that rest.
    char byte = 0;
    while (::write(fd, &byte, 1) > 0) {
    }
    ::close(fd);
}

// hadFormer_ tells an unset variable from an empty one, which qgetenv alone does not.
TemporaryFolderAt::TemporaryFolderAt(const QString& folder)
    : former_(qgetenv("TMPDIR")), hadFormer_(qEnvironmentVariableIsSet("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(folder));
}

TemporaryFolderAt::~TemporaryFolderAt()
{
    if (hadFormer_)
        qputenv("TMPDIR", former_);
    else
        qunsetenv("TMPDIR");
}
