/*
 * Keeps the installation record in a RegistryStore key as string values plus numbered lists under
 * the subkeys Files, Folders, Paths and Identities. Identities value "n" belongs to Files value
 * "n". Lists are read by counting up from 1 until a number is missing, and written back densely
 * from a chosen first number. Replace, KeepOnly and Add first read what is there, then build one
 * Changes batch and pass it to Apply. Read gathers everything for the removal side.
 */
#include "InstallationRecord.h"

#include "FileIdentity.h"
#include "FolderLevels.h"
#include "LinkFreePath.h"
#include "RecordEntryCodec.h"

#include <QDir>

#include <utility>

namespace {

const QString FilesSubkey = QStringLiteral("Files");
const QString FoldersSubkey = QStringLiteral("Folders");
const QString PathsSubkey = QStringLiteral("Paths");
const QString IdentitiesSubkey = QStringLiteral("Identities");

// For example, "Files" becomes KeyPath followed by "\Files".
QString Subkey(const QString& name) { return InstallationRecord::KeyPath + u'\\' + name; }

} // namespace

InstallationRecord::InstallationRecord(RegistryStore store) : store_(std::move(store)) {}

bool InstallationRecord::Exists() const { return store_.KeyExists(Hive, KeyPath); }

InstallationRecord::Contents InstallationRecord::Read() const
{
    Contents contents;
    contents.Present = Exists();
    // With no key, no value is read and every field stays empty.
    if (!contents.Present) return contents;
    auto read = [this](const QString& name, QString& into) { store_.ReadString(Hive, KeyPath, name, &into); };
    read(QStringLiteral("Version"), contents.Version);
    read(QStringLiteral("path"), contents.Path);
    read(QStringLiteral("User"), contents.User);
    read(QStringLiteral("Company"), contents.Company);
    read(QStringLiteral("LinkDir"), contents.LinkDir);
    contents.Files = ReadList(FilesSubkey);
    contents.Folders = ReadList(FoldersSubkey);
    contents.Paths = ReadList(PathsSubkey);
    // Identities are matched by the positions of Files, so Files must be read first.
    contents.Identities = ReadIdentities(contents.Files);
    return contents;
}

// The identity of file number n is the value "n" of its subkey; a file listed twice keeps its first.
QHash<QString, QString> InstallationRecord::ReadIdentities(const QStringList& files) const
{
    QHash<QString, QString> identities;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString value;
        // For example, with Files ["a", "b", "a"], values "1" and "2" are read and "3" is skipped.
        if (!identities.contains(files[i]) &&
            store_.ReadString(Hive, Subkey(IdentitiesSubkey), QString::number(i + 1), &value) == RegistryStore::ReadStatus::Ok)
            identities.insert(files[i], value);
    }
    return identities;
}

void InstallationRecord::WriteIdentities(RegistryStore::Changes& changes, const QStringList& files,
                                         const QHash<QString, QString>& identities)
{
    // Each identity goes under its file's position in files. A file with no identity leaves its
    // number absent, which ReadIdentities then skips.
    for (qsizetype i = 0; i < files.size(); ++i)
        if (identities.contains(files[i]))
            changes.WriteString(Subkey(IdentitiesSubkey), QString::number(i + 1), identities.value(files[i]));
}

// Entries are the values "1", "2", ... up to the first number missing.
QStringList InstallationRecord::ReadList(const QString& subkey) const
{
    QStringList entries;
    for (int number = 1;; ++number) {
        QString value;
        // Any status other than Ok ends the list, so a gap at "3" hides "4" and beyond.
        if (store_.ReadString(Hive, Subkey(subkey), QString::number(number), &value) != RegistryStore::ReadStatus::Ok)
            break;
        entries.append(RecordEntryCodec::Decode(value));
    }
    return entries;
}

void InstallationRecord::WriteList(RegistryStore::Changes& changes, const QString& subkey, const QStringList& entries,
                                   int firstNumber)
{
    // Add passes the list's size plus one: with two entries, the new one is written as "3".
    int number = firstNumber;
    for (const QString& entry : entries)
        changes.WriteString(Subkey(subkey), QString::number(number++), RecordEntryCodec::Encode(entry));
}

bool InstallationRecord::CanHoldPath(const QString& path)
{
    // For example, " /opt/x" differs from its trimmed form and is refused.
    return !path.contains(u'\n') && !path.contains(u'\r') && path == path.trimmed();
}

bool InstallationRecord::Replace(const QString& version, const QString& path, const QStringList& createdFolders,
                                 QString* error)
{
    const QStringList files = ReadList(FilesSubkey);
    const QHash<QString, QString> identities = ReadIdentities(files);
    QStringList folders = ReadList(FoldersSubkey);
    // The registry's own folder, when this record is the first thing in it, goes with the record.
    QStringList registryLevels;
    if (QDir::isAbsolutePath(store_.Folder()) && CreateFolderLevels(store_.Folder(), &registryLevels))
        folders += registryLevels;
    // A created folder already listed is not listed twice.
    for (const QString& folder : createdFolders)
        if (!folders.contains(folder)) folders.append(folder);
    // The earlier installations' files lie in their own folders, where the removal must still reach them.
    QStringList paths = ReadList(PathsSubkey);
    QString earlierPath;
    // Only a record without a Paths list falls back to "path". An old record naming "/opt/a",
    // replaced with "/opt/b", gives Paths ["/opt/a", "/opt/b"].
    if (paths.isEmpty() &&
        store_.ReadString(Hive, KeyPath, QStringLiteral("path"), &earlierPath) == RegistryStore::ReadStatus::Ok &&
        !earlierPath.isEmpty())
        paths.append(earlierPath);
    if (!paths.contains(path)) paths.append(path);
    // The refusal comes before any change is built, so a refused path writes nothing.
    if (!CanHoldPath(path)) {
        if (error) *error = PathRefusal;
        return false;
    }
    // In one write: a record half written could name this folder without the files it must remove.
    RegistryStore::Changes changes;
    // Deleting first drops User, Company, LinkDir and the old subkeys. The lists are rewritten
    // from the copies read above, with Files in the same order, so each identity keeps its number.
    changes.DeleteKey(KeyPath);
    changes.WriteString(KeyPath, QStringLiteral("Version"), version);
    changes.WriteString(KeyPath, QStringLiteral("path"), path);
    WriteList(changes, FilesSubkey, files, 1);
    WriteIdentities(changes, files, identities);
    WriteList(changes, FoldersSubkey, folders, 1);
    WriteList(changes, PathsSubkey, paths, 1);
    return store_.Apply(Hive, changes, error);
}

bool InstallationRecord::KeepOnly(const QStringList& files, const QStringList& folders, QString* error)
{
    // Identities are keyed by path, so they follow their files to their new positions. A file not
    // in the old record gets none.
    const QHash<QString, QString> identities = ReadIdentities(ReadList(FilesSubkey));
    // In one write: a failure keeps the old lists, never a part of the new ones.
    RegistryStore::Changes changes;
    // Paths and the key's own values are left as they are.
    changes.DeleteKey(Subkey(FilesSubkey));
    changes.DeleteKey(Subkey(IdentitiesSubkey));
    changes.DeleteKey(Subkey(FoldersSubkey));
    WriteList(changes, FilesSubkey, files, 1);
    WriteIdentities(changes, files, identities);
    WriteList(changes, FoldersSubkey, folders, 1);
    return store_.Apply(Hive, changes, error);
}

bool InstallationRecord::WriteUser(const QString& user, const QString& company)
{
    // There is no batch here: when "Company" fails, "User" may already be written. When "User"
    // fails, "Company" is not tried.
    return store_.WriteString(Hive, KeyPath, QStringLiteral("User"), user) &&
           store_.WriteString(Hive, KeyPath, QStringLiteral("Company"), company);
}

bool InstallationRecord::WriteLinkDir(const QString& linkDir, QString* error)
{
    // Checked first, because a write would create the missing key.
    if (!Exists()) {
        if (error) *error = QStringLiteral("安装记录不存在");
        return false;
    }
    return store_.WriteString(Hive, KeyPath, QStringLiteral("LinkDir"), linkDir, error);
}

bool InstallationRecord::Add(const QString& subkey, const QString& path, QString* error)
{
    // The real place, so that the removal reaches it without following a link.
    const QString entry = LinkFreePath::RealPlace(path);
    const QStringList entries = ReadList(subkey);
    const bool isFile = subkey == FilesSubkey;
    // A folder already listed changes nothing and counts as success.
    if (entries.contains(entry) && !isFile) return true;
    RegistryStore::Changes changes;
    // For example, with Files ["a", "b"], adding "b" gives 1, so only identity "2" is rewritten.
    // Adding "c" gives 2, so Files "3" and Identities "3" are written.
    const qsizetype at = entries.contains(entry) ? entries.indexOf(entry) : entries.size();
    if (at == entries.size()) WriteList(changes, subkey, {entry}, static_cast<int>(at) + 1);
    if (isFile) changes.WriteString(Subkey(IdentitiesSubkey), QString::number(at + 1), FileIdentity::Of(entry));
    return store_.Apply(Hive, changes, error);
}

bool InstallationRecord::AddFile(const QString& path, QString* error) { return Add(FilesSubkey, path, error); }

bool InstallationRecord::AddFolder(const QString& path, QString* error) { return Add(FoldersSubkey, path, error); }

bool InstallationRecord::Delete(QString* error) { return store_.DeleteKey(Hive, KeyPath, error); }
