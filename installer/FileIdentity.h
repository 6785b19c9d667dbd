// What identifies a file the installation wrote: its size and the SHA-256 of its bytes, as one
// registry text value ("size:hex"). The removal deletes a file only when it still reads the same,
// so a record edited by hand or copied from elsewhere cannot lead it to anyone else's file.
#pragma once

#include <QString>

class FileIdentity {
public:
    // The identity of the regular file at path, reached without following a link at its end; empty
    // when it is no regular file or cannot be read (*error, when given, gets the errno).
    static QString Of(const QString& path, int* error = nullptr);
    // Whether recorded is an identity at all (a record may hold anything).
    static bool IsWellFormed(const QString& recorded);
};
