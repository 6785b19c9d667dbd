/*
 * Copies one file to a target without ever overwriting or following what is already at the target.
 * CopyKeepingTarget reports TargetKept when anything, even a dangling link, is already there.
 * Otherwise it checks the source and writes the bytes through plain POSIX calls.
 * CopyReplacingReadOnly first unlinks a read-only regular target, then hands over to
 * CopyKeepingTarget. Failures come back as text: fixed messages for source problems,
 * SystemText::Reason for an errno.
 */
#include "InstallCopy.h"

#include "ReadOnlyAttribute.h"
#include "SystemText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CopyResult Failed(const QString& error) { return {CopyResult::Outcome::Failed, error}; }

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link reads as missing; isSymLink makes it count, and
    // the copy never writes through it.
    return info.exists() || info.isSymLink();
}

// Why source cannot be copied, or empty.
QString SourceProblem(const QString& source)
{
    const QFileInfo from(source);
    if (!from.exists()) return QStringLiteral("源文件不存在");
    if (!from.isFile()) return QStringLiteral("源文件不是普通文件");
    return {};
}

// Writes source's bytes into a new file target (none may be there, not even a link), with the
// source's permission bits; 0 or the errno of the failure, after which no target is left.
int CopyBytes(const QString& source, const QString& target)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    const QByteArray targetName = QFile::encodeName(target);
    if (::fstat(in, &st) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // O_CREAT with O_EXCL fails with EEXIST when anything, a link included, is at target. Mode
    // 0600 keeps the new file private until fchmod gives it the source's bits.
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        // A read of 0 is end of file; the loop stops with error still 0.
        if (got <= 0) break;
        // write may take fewer bytes than asked. For example, if got is 65536 and put is 40000,
        // the next write sends the remaining 25536 bytes from buffer + 40000.
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) error = errno;
            else done += put;
        }
    }
    // The mask keeps only the rwx bits, dropping file type, setuid, setgid and sticky: mode
    // 0100755 becomes 0755.
    if (error == 0 && ::fchmod(out, st.st_mode & 0777) != 0) error = errno;
    // close can report a write failure that showed up late; it is kept only when nothing failed
    // before.
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    // Safe to unlink: O_EXCL guarantees this call created the file.
    if (error != 0) ::unlink(targetName.constData());
    return error;
}

} // namespace

CopyResult CopyKeepingTarget(const QString& source, const QString& target)
{
    // The target is checked before the source, so a missing source goes unreported when the target
    // is kept.
    if (Exists(target)) return {CopyResult::Outcome::TargetKept, {}};
    if (const QString problem = SourceProblem(source); !problem.isEmpty()) return Failed(problem);
    if (const int error = CopyBytes(source, target); error != 0) return Failed(SystemText::Reason(error));
    return {CopyResult::Outcome::Copied, {}};
}

CopyResult CopyReplacingReadOnly(const QString& source, const QString& target)
{
    // The old file goes only when the new one is there to take its place.
    if (const QString problem = SourceProblem(source); !problem.isEmpty()) return Failed(problem);
    const QFileInfo info(target);
    // Only a read-only regular file is taken away; a link or any other target falls through and is
    // kept.
    if (info.isFile() && !info.isSymLink() && ReadOnlyAttribute::IsSet(target)) {
        ReadOnlyAttribute::Clear(target);
        if (::unlink(QFile::encodeName(target).constData()) != 0) {
            const int error = errno;
            // Restoring the attribute leaves the file as it was when it cannot be unlinked.
            ReadOnlyAttribute::Set(target);
            return Failed(SystemText::Reason(error));
        }
    }
    return CopyKeepingTarget(source, target);
}
