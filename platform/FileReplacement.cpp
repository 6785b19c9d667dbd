#include "FileReplacement.h"

#include "SystemText.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

FileReplacement::SyncFunction& Sync()
{
    static FileReplacement::SyncFunction sync;
    return sync;
}

} // namespace

QString FileReplacement::NotRegularFileReason(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    const char* kind = "特殊文件";
    if (S_ISDIR(st.st_mode))
        kind = "文件夹";
    else if (S_ISFIFO(st.st_mode))
        kind = "命名管道";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        kind = "设备";
    else if (S_ISSOCK(st.st_mode))
        kind = "套接字";
    return QStringLiteral("不是普通文件，而是一个") + QString::fromUtf8(kind);
}

void FileReplacement::SetSync(SyncFunction sync) { Sync() = std::move(sync); }

FileReplacement::FileReplacement(const QString& path) : file_(path) {}

bool FileReplacement::Fail()
{
    error_ = SystemText::InChinese(file_.errorString());
    file_.cancelWriting();
    return false;
}

bool FileReplacement::Open()
{
    // A pipe, a device or a socket would be renamed over and lost, a folder not written at all.
    if (const QString reason = NotRegularFileReason(file_.fileName()); !reason.isEmpty()) {
        error_ = reason;
        return false;
    }
    // Unbuffered: every write reaches the file at once, so its failure is seen where it happens.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error_ = SystemText::InChinese(file_.errorString());
        return false;
    }
    return true;
}

bool FileReplacement::Write(const char* data, qint64 size)
{
    while (size > 0) {
        // A disk that takes part of a write says why only when asked for the rest.
        const qint64 written = file_.write(data, size);
        if (written <= 0) return Fail();
        data += written;
        size -= written;
    }
    return true;
}

bool FileReplacement::Commit()
{
    // QSaveFile syncs before its rename but ignores the sync's failure: bytes the disk may not
    // hold must not take the old file's place.
    const int fd = file_.handle();
    if ((Sync() ? Sync()(fd) : ::fsync(fd)) != 0) {
        error_ = SystemText::Reason(errno);
        file_.cancelWriting();
        return false;
    }
    if (!file_.commit()) {
        error_ = SystemText::InChinese(file_.errorString());
        return false;
    }
    return true;
}
