// The read-only file attribute, carried by the write permission bits of a regular file.
#pragma once

#include <QString>

class ReadOnlyAttribute {
public:
    // True when a regular file stands at path (not a link) and its owner write bit is clear.
    static bool IsSet(const QString& path);
    // Clear gives the owner write bit back; Set takes every write bit (owner, group, others). The
    // other mode bits stay. Both succeed without a change when the bits are already as wanted, and
    // fail without a change when no regular file stands at path (missing, a folder, a pipe, a
    // device, a socket or a link) or the mode cannot be changed.
    static bool Clear(const QString& path);
    static bool Set(const QString& path);
};
