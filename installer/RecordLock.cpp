/*
 * Holds the record's lock. Take opens or creates the file beside the hive without following a link
 * and tries a non-blocking flock every 50 ms until waitMs runs out; the descriptor is kept while
 * held. Release deletes the file while still locked and then closes it.
 */
#include "RecordLock.h"

#include "FolderLevels.h"
#include "InstallationRecord.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

RecordLock::RecordLock(const RegistryStore& registry)
    : path_(registry.HiveFile(InstallationRecord::Hive) + QStringLiteral(".lock")), folder_(registry.Folder())
{
}

RecordLock::~RecordLock() { Release(); }

RecordLock::Outcome RecordLock::Take(int waitMs, bool makeFolder)
{
    // A second Take on the same object reports Held without opening again.
    if (fd_ >= 0) return Outcome::Held;
    if (!QFileInfo(folder_).isDir()) {
        if (!makeFolder || !QFileInfo(folder_).isAbsolute() || !CreateFolderLevels(folder_, &created_))
            return Outcome::NoLockFile;
    }
    const QByteArray name = QFile::encodeName(path_);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A lock file the process may only read can still be locked.
        if (fd < 0 && errno == EACCES) fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        // The folder went with a record removed meanwhile: made again, as at first.
        if (fd < 0 && errno == ENOENT && makeFolder && QFileInfo(folder_).isAbsolute()) {
            QStringList levels;
            // Retries only when a level was actually made, so a folder that keeps failing ends in
            // NoLockFile instead of looping.
            if (CreateFolderLevels(folder_, &levels) && !levels.isEmpty()) {
                created_ += levels;
                continue;
            }
        }
        if (fd < 0) return Outcome::NoLockFile;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have deleted the file with the record: only the file still there counts.
            struct stat held {}, there {};
            // The lock counts only when the locked descriptor and the path name the same file;
            // otherwise a file unlinked by the last holder could be locked while others lock a new
            // one.
            if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &there) == 0 && held.st_dev == there.st_dev &&
                held.st_ino == there.st_ino) {
                fd_ = fd;
                return Outcome::Held;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) return Outcome::NoLockFile;
        if (deadline.hasExpired()) return Outcome::Busy;
        // With the wizard's 2000 ms wait this gives about 40 tries.
        QThread::msleep(50);
    }
}

void RecordLock::Release()
{
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}
