// The installation record held by one wizard: an exclusive lock (flock) on a file beside the hive,
// so that an installation and a removal never work on the record at the same time, not even two
// wizards in one process. Taken for the whole run of the one that holds it; never waited for long.
// A wizard that ends without letting go (killed) leaves the file, but no lock on it.
#pragma once

#include "RegistryStore.h"

#include <QString>
#include <QStringList>

class RecordLock {
public:
    enum class Outcome {
        Held,       // the lock is this object's
        Busy,       // another wizard holds it
        NoLockFile, // the lock file cannot be made (the registry's folder cannot be written): the
                    // record's own writers then fail and say why
    };

    explicit RecordLock(const RegistryStore& registry);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    // Tries for up to waitMs milliseconds. makeFolder: the registry's folder is made when missing
    // (its levels then in CreatedLevels(), for the record to list); otherwise a missing folder
    // means there is no record to hold, and NoLockFile is the outcome.
    Outcome Take(int waitMs, bool makeFolder);
    bool IsHeld() const { return fd_ >= 0; }
    const QStringList& CreatedLevels() const { return created_; }
    // Deletes the lock file while still holding it, then lets go: a wizard that waited on that file
    // sees it is gone and takes a new one, so no lock file is left behind.
    void Release();

    QString FilePath() const { return path_; }

private:
    QString path_;
    QString folder_;
    int fd_ = -1;
    QStringList created_;
};
