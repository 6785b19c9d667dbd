// Things other than a regular file made where a file could stand: a named pipe, a socket, a folder
// and a device of its own (the null device's numbers, so a write to it goes nowhere; tests run as
// root, who may make one).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace NotRegularFiles {

inline bool MakePipe(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

// The socket's file stays after its descriptor is closed.
inline bool MakeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (static_cast<std::size_t>(name.size()) >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

inline bool MakeFolder(const QString& path) { return QDir().mkdir(path); }

inline bool MakeDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

struct Kind {
    const char* Name;
    bool (*Make)(const QString& path);
};

inline constexpr Kind Kinds[] = {
    {"named pipe", MakePipe}, {"socket", MakeSocket}, {"folder", MakeFolder}, {"device", MakeDevice}};

// The file type bits of what stands at path (links followed), 0 when nothing does.
inline unsigned TypeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace NotRegularFiles
