/*
 * Computes a file's identity by reading it through one descriptor in 64 KiB chunks, counting the
 * bytes and feeding them to SHA-256. IsWellFormed checks a recorded text against the same size:hex
 * shape that Of produces.
 */
#include "FileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString FileIdentity::Of(const QString& path, int* error)
{
    auto fail = [error](int number) {
        if (error) *error = number;
        return QString();
    };
    // Non-blocking: a pipe put in the file's place must not hold the wizard.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A file of another type, such as a folder or a pipe, reports EINVAL.
        const int number = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return fail(number);
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    qint64 size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than failing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int number = errno;
            ::close(fd);
            return fail(number);
        }
        if (got == 0) break;
        hash.addData(QByteArrayView(buffer, got));
        size += got;
    }
    ::close(fd);
    if (error) *error = 0;
    // A decimal byte count, a colon and 64 lowercase hex digits: the form IsWellFormed accepts.
    return QString::number(size) + u':' + QString::fromLatin1(hash.result().toHex());
}

bool FileIdentity::IsWellFormed(const QString& recorded)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+:[0-9a-f]{64}$"));
    return form.match(recorded).hasMatch();
}
