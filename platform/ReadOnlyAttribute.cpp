/*
 * Reads and changes the write permission bits of a regular file, found with lstat so that a
 * symbolic link counts as no regular file. IsSet looks only at the owner bit, Clear adds it, and
 * Set takes all three write bits.
 */
#include "ReadOnlyAttribute.h"

#include <QFile>

#include <sys/stat.h>

namespace {

constexpr mode_t EveryWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// The mode of the regular file at path; a link is not followed.
bool RegularFileMode(const QString& path, mode_t& mode)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    mode = st.st_mode;
    return true;
}

bool ChangeMode(const QString& path, mode_t add, mode_t take)
{
    mode_t mode = 0;
    if (!RegularFileMode(path, mode)) return false;
    // Example: rw-r--r-- with every write bit taken becomes r--r--r--; a mode that would not
    // change skips chmod.
    const mode_t wanted = (mode | add) & ~take;
    if (wanted == mode) return true;
    // Only the permission and special bits go to chmod; the file type bits are masked off.
    return ::chmod(QFile::encodeName(path).constData(), wanted & 07777) == 0;
}

} // namespace

bool ReadOnlyAttribute::IsSet(const QString& path)
{
    mode_t mode = 0;
    return RegularFileMode(path, mode) && (mode & S_IWUSR) == 0;
}

bool ReadOnlyAttribute::Clear(const QString& path) { return ChangeMode(path, S_IWUSR, 0); }

bool ReadOnlyAttribute::Set(const QString& path) { return ChangeMode(path, 0, EveryWriteBit); }
