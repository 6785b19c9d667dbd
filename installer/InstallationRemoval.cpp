#include "InstallationRemoval.h"

#include "FileIdentity.h"
#include "FolderLevels.h"
#include "IniFile.h"
#include "InstallationRun.h"
#include "InstallerGlobals.h"
#include "LinkFreePath.h"
#include "RecordLock.h"
#include "SystemText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace InstallerGlobals;

namespace {

const QString Separator = QStringLiteral("：");
const QString UnprovenReason = QStringLiteral("安装记录中没有它的大小和校验值，无法确认是安装程序写入的文件，未删除");

// The folders every system has, which no installation makes or takes away.
const QStringList SystemFolders = {
    QStringLiteral("/bin"),           QStringLiteral("/boot"),           QStringLiteral("/dev"),
    QStringLiteral("/etc"),           QStringLiteral("/home"),           QStringLiteral("/lib"),
    QStringLiteral("/lib32"),         QStringLiteral("/lib64"),          QStringLiteral("/libx32"),
    QStringLiteral("/media"),         QStringLiteral("/mnt"),            QStringLiteral("/opt"),
    QStringLiteral("/proc"),          QStringLiteral("/root"),           QStringLiteral("/run"),
    QStringLiteral("/sbin"),          QStringLiteral("/srv"),            QStringLiteral("/sys"),
    QStringLiteral("/tmp"),           QStringLiteral("/usr"),            QStringLiteral("/var"),
    QStringLiteral("/usr/bin"),       QStringLiteral("/usr/games"),      QStringLiteral("/usr/include"),
    QStringLiteral("/usr/lib"),       QStringLiteral("/usr/lib32"),      QStringLiteral("/usr/lib64"),
    QStringLiteral("/usr/libexec"),   QStringLiteral("/usr/libx32"),     QStringLiteral("/usr/local"),
    QStringLiteral("/usr/sbin"),      QStringLiteral("/usr/share"),      QStringLiteral("/usr/src"),
    QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/etc"),  QStringLiteral("/usr/local/games"),
    QStringLiteral("/usr/local/include"), QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/local/man"),
    QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/share"), QStringLiteral("/usr/local/src"),
    QStringLiteral("/var/cache"),     QStringLiteral("/var/lib"),        QStringLiteral("/var/local"),
    QStringLiteral("/var/log"),       QStringLiteral("/var/mail"),       QStringLiteral("/var/opt"),
    QStringLiteral("/var/spool"),     QStringLiteral("/var/tmp"),
};

QString Clean(const QString& path) { return QDir::cleanPath(path); }

// The real folder that folder names now; empty when it is missing.
QString Resolved(const QString& folder) { return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath(); }

// The ways a place may be written: as named, as it really is now, and with the links above it resolved.
QStringList Forms(const QString& place)
{
    QStringList forms;
    if (place.isEmpty() || !QDir::isAbsolutePath(place)) return forms;
    for (const QString& form : {Clean(place), Resolved(place), Clean(LinkFreePath::RealPlace(place))})
        if (!form.isEmpty() && !forms.contains(form)) forms.append(form);
    return forms;
}

bool IsInside(const QString& inner, const QString& outer)
{
    const QString folder = Clean(outer);
    return Clean(inner).startsWith(folder == QStringLiteral("/") ? folder : folder + u'/');
}

bool IsInsideOrSame(const QString& inner, const QString& outer)
{
    return Clean(inner) == Clean(outer) || IsInside(inner, outer);
}

// The home folder, a system folder or a folder above one of them, in any of its forms.
bool IsProtected(const QString& folder, const InstallEnvironment& environment)
{
    QStringList protectedFolders = SystemFolders;
    protectedFolders += Forms(environment.HomeFolder);
    for (const QString& form : Forms(folder))
        for (const QString& kept : protectedFolders)
            if (IsInsideOrSame(kept, form)) return true;
    return false;
}

bool Present(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NotEmpty(int error) { return error == ENOTEMPTY || error == EEXIST; }

} // namespace

InstallationRemoval::InstallationRemoval(InstallEnvironment environment)
    : environment_(std::move(environment)), record_(InstallationRecord(environment_.Registry()).Read())
{
}

bool InstallationRemoval::IsSafeInstallFolder(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && Clean(path) != QStringLiteral("/");
}

QString InstallationRemoval::InstallFolderRefusal(const QString& path, const InstallEnvironment& environment)
{
    if (!InstallationRecord::CanHoldPath(path)) return InstallationRecord::PathRefusal;
    if (!IsSafeInstallFolder(path)) return QStringLiteral("不是绝对路径，或是根目录");
    if (IsProtected(path, environment)) return QStringLiteral("是主目录、系统目录或它们的上级目录");
    return {};
}

bool InstallationRemoval::IsSafeLinkFolder(const QString& linkFolder, const QString& applicationsFolder)
{
    return !linkFolder.isEmpty() && QDir::isAbsolutePath(linkFolder) && IsSafeInstallFolder(applicationsFolder) &&
           IsInside(linkFolder, applicationsFolder);
}

QStringList InstallationRemoval::InstallFolders() const
{
    QStringList all = record_.Paths;
    if (!all.contains(record_.Path)) all.append(record_.Path);
    QStringList folders;
    for (const QString& place : all)
        if (!place.isEmpty() && InstallFolderRefusal(place, environment_).isEmpty()) folders.append(place);
    return folders;
}

QString InstallationRemoval::LinkFolder() const
{
    if (!IsSafeInstallFolder(environment_.ApplicationsFolder)) return {};
    return Clean(environment_.ApplicationsFolder) + u'/' + InstallationRun::LinkName();
}

QString InstallationRemoval::Refusal(const QString& file) const
{
    if (!QDir::isAbsolutePath(file)) return QStringLiteral("不是绝对路径，未删除");
    // The file must lie right in a place the installation writes to, as that place is named in the
    // record or as it really is now, and bear a name the installation writes there.
    const QFileInfo info(file);
    const QString folder = info.path();
    const QString name = info.fileName();
    auto names = [&folder](const QString& place) {
        return !place.isEmpty() && (folder == Clean(place) || folder == Resolved(place));
    };
    bool inPlace = false;
    // Any installation folder the record has named; one that is unsafe keeps its files.
    QStringList installFolders = record_.Paths;
    if (!installFolders.contains(record_.Path)) installFolders.append(record_.Path);
    for (const QString& place : installFolders) {
        if (!names(place)) continue;
        const QString resolved = Resolved(place);
        if (!InstallFolderRefusal(place, environment_).isEmpty() ||
            (!resolved.isEmpty() && !InstallFolderRefusal(resolved, environment_).isEmpty()))
            return QStringLiteral("安装路径不安全，未删除");
        inPlace = true;
        if (IsInstallFolderName(name)) return {};
    }
    const QString linkFolder = LinkFolder();
    auto isLinkFolder = [&](const QString& dir) {
        return IsSafeLinkFolder(dir, environment_.ApplicationsFolder) &&
               IsSafeLinkFolder(Resolved(dir), Resolved(environment_.ApplicationsFolder)) &&
               (Clean(dir) == linkFolder || Resolved(dir) == Resolved(linkFolder));
    };
    // The menu entry lies in the folder the installation names, whatever the record's "LinkDir" says now.
    if (names(record_.LinkDir) || (!linkFolder.isEmpty() && names(linkFolder))) {
        if (!(names(record_.LinkDir) ? isLinkFolder(record_.LinkDir) : isLinkFolder(linkFolder)))
            return QStringLiteral("不是安装程序建立的快捷方式文件夹，未删除");
        inPlace = true;
        if (name == InstallationRun::LinkName() + QStringLiteral(".desktop")) return {};
    }
    const QString& library = environment_.LibraryFolder;
    if (names(library) && IsSafeInstallFolder(library) && IsSafeInstallFolder(Resolved(library))) {
        inPlace = true;
        if (SystemLibraryNames.contains(name)) return {};
    }
    return inPlace ? QStringLiteral("不是安装程序写入的文件，未删除") : QStringLiteral("不在安装程序写入的位置，未删除");
}

int InstallationRemoval::ListFolderFiles(const QString& folder, QStringList& list) const
{
    list.clear();
    if (folder.isEmpty()) return -1;
    const QString named = Clean(folder);
    const QString resolved = Resolved(folder);
    for (const QString& file : record_.Files) {
        const QString in = QFileInfo(file).path();
        if ((in == named || (!resolved.isEmpty() && in == resolved)) && !list.contains(file) && Refusal(file).isEmpty())
            list.append(file);
    }
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return list.isEmpty() ? -1 : 0;
}

bool InstallationRemoval::IsInstallationFolder(const QString& folder) const
{
    if (!QDir::isAbsolutePath(folder) || IsProtected(folder, environment_)) return false;
    QStringList anchors = InstallFolders();
    anchors << LinkFolder() << environment_.LibraryFolder << environment_.RegistryFolder;
    for (const QString& anchor : anchors)
        for (const QString& form : Forms(anchor))
            if (IsInsideOrSame(form, folder)) return true;
    return false;
}

QString InstallationRemoval::IdentityRefusal(const QString& file, bool* mayPass) const
{
    *mayPass = false;
    const QString recorded = record_.Identities.value(file);
    if (!FileIdentity::IsWellFormed(recorded)) return UnprovenReason;
    int error = 0;
    const QString now = FileIdentity::Of(file, &error);
    if (now.isEmpty()) {
        if (error == ELOOP || error == EINVAL) return QStringLiteral("不是普通文件，未删除");
        // An unreadable file may be the installation's: once it can be read, a second removal proves it.
        *mayPass = true;
        return SystemText::Reason(error) + QStringLiteral("，无法确认是安装程序写入的文件，未删除");
    }
    if (now != recorded) return QStringLiteral("大小或内容与安装时写入的不同，未删除");
    return {};
}

bool InstallationRemoval::ReadAgain()
{
    const InstallationRecord::Contents now = InstallationRecord(environment_.Registry()).Read();
    const bool changed = !(now == record_);
    record_ = now;
    return changed;
}

QStringList InstallationRemoval::RemoveInstalledFiles(const std::function<void()>& itemDone, RecordLock* lock)
{
    QStringList stayed;
    leftUnproven_ = false;
    if (!record_.Present) return stayed;
    // The files of the installation that could not be deleted: the record keeps them.
    QStringList keptFiles;
    auto remove = [&](const QString& file) {
        if (!Present(file)) return;
        if (IsFolder(file)) {
            stayed.append(file + Separator + QStringLiteral("是文件夹，未删除"));
            return;
        }
        // Only the file the installation wrote, as it wrote it: anything else in its place is someone's.
        bool mayPass = false;
        if (const QString refusal = IdentityRefusal(file, &mayPass); !refusal.isEmpty()) {
            stayed.append(file + Separator + refusal);
            if (refusal == UnprovenReason) leftUnproven_ = true;
            if (mayPass) keptFiles.append(file);
            return;
        }
        const int result = LinkFreePath::RemoveFile(file);
        if (result == 0 || result == ENOENT || !Present(file)) return;
        if (result == EISDIR)
            stayed.append(file + Separator + QStringLiteral("是文件夹，未删除"));
        else if (result == ELOOP)
            stayed.append(file + Separator + QStringLiteral("路径中有符号链接，未删除"));
        else {
            stayed.append(file + Separator + SystemText::Reason(result) + QStringLiteral("，未删除"));
            keptFiles.append(file);
        }
    };
    QSet<QString> handled;
    auto removeIn = [&](const QString& place) {
        QStringList files;
        if (ListFolderFiles(place, files) != 0) return;
        for (const QString& file : files) {
            if (handled.contains(file)) continue;
            handled.insert(file);
            remove(file);
            itemDone();
        }
    };
    const QStringList installFolders = InstallFolders();
    for (const QString& place : installFolders) removeIn(place);
    removeIn(record_.LinkDir);
    removeIn(LinkFolder());
    // The search library goes last, and only when no installation the record names still has its
    // program: that one would no longer find it.
    QString programLeft;
    for (const QString& place : installFolders) {
        // A program reached through a link put in the folder's place is none of the record's.
        const QString program = Clean(place) + u'/' + ProgramName;
        if (programLeft.isEmpty() && Present(program) && Clean(LinkFreePath::RealPlace(program)) == program)
            programLeft = Clean(place);
    }
    if (programLeft.isEmpty()) {
        removeIn(environment_.LibraryFolder);
    } else {
        QStringList libraries;
        ListFolderFiles(environment_.LibraryFolder, libraries);
        for (const QString& library : libraries) {
            if (handled.contains(library)) continue;
            handled.insert(library);
            if (Present(library)) {
                stayed.append(library + Separator + QStringLiteral("%1 中的 Tarnvale 仍在使用它，已保留").arg(programLeft));
                keptFiles.append(library);
            }
            itemDone();
        }
    }
    // What the record names beyond that is no file of the installation's: it stays as it is.
    for (const QString& file : record_.Files) {
        if (handled.remove(file)) continue;
        const QString reason = Refusal(file);
        if (!reason.isEmpty() && Present(file)) stayed.append(file + Separator + reason);
        itemDone();
    }

    // The registry's folder holds the record, so it can go only after the record.
    QStringList folders;
    QStringList registryLevels;
    for (const QString& folder : record_.Folders) {
        if (!IsInstallationFolder(folder)) {
            if (Present(folder)) stayed.append(folder + Separator + QStringLiteral("不是安装程序建立的文件夹，未删除"));
        } else if (IsInsideOrSame(environment_.RegistryFolder, folder)) {
            registryLevels.append(folder);
        } else {
            folders.append(folder);
        }
    }
    QMap<QString, int> errors;
    QStringList kept = RemoveEmptyFolders(folders, &errors);
    // A folder stays in the record when it could not be removed, or holds what the record keeps.
    QStringList keptFolders;
    QStringList innermostFirst = kept;
    std::stable_sort(innermostFirst.begin(), innermostFirst.end(),
                     [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (const QString& folder : innermostFirst) {
        auto inside = [&folder](const QString& path) { return IsInside(path, folder); };
        if (!NotEmpty(errors.value(folder)) || std::any_of(keptFiles.begin(), keptFiles.end(), inside) ||
            std::any_of(keptFolders.begin(), keptFolders.end(), inside))
            keptFolders.append(folder);
    }

    const RegistryStore registry = environment_.Registry();
    const QString recordName =
        registry.HiveFile(InstallationRecord::Hive) + QStringLiteral(" [") + InstallationRecord::KeyPath + u']';
    QString error;
    if (!keptFiles.isEmpty() || !keptFolders.isEmpty()) {
        // Part of the installation is left: the record names exactly that, for a second removal.
        QStringList recordFolders;
        for (const QString& folder : record_.Folders)
            if (keptFolders.contains(Clean(folder)) || registryLevels.contains(folder)) recordFolders.append(folder);
        if (!InstallationRecord(registry).KeepOnly(keptFiles, recordFolders, &error))
            stayed.append(recordName + Separator + SystemText::InChinese(error));
    } else {
        // The key goes first: the hive file it was written to, left empty, and the registry's
        // folder may then go too. The other hive is no file of the installation's.
        if (!InstallationRecord(registry).Delete(&error))
            stayed.append(recordName + Separator + SystemText::InChinese(error));
        IniFile hiveFile(registry.HiveFile(InstallationRecord::Hive));
        if (hiveFile.Load() && hiveFile.Exists() && hiveFile.Bytes().trimmed().isEmpty()) QFile::remove(hiveFile.Path());
        // The lock's file lies in the registry's folder: with the record gone there is nothing left to hold.
        if (lock) lock->Release();
        kept += RemoveEmptyFolders(registryLevels, &errors);
    }
    for (const QString& folder : kept) {
        const bool keptForAnother = std::any_of(kept.begin(), kept.end(), [&](const QString& inner) {
            return IsInside(inner, folder);
        });
        const int result = errors.value(folder);
        // A folder kept for a file already named is not named again either.
        const bool keptForFile = NotEmpty(result) && std::any_of(keptFiles.begin(), keptFiles.end(), [&](const QString& file) {
            return IsInside(file, folder);
        });
        if (keptForAnother || keptForFile) continue;
        stayed.append(folder + Separator +
                      (NotEmpty(result) ? QStringLiteral("文件夹中还有其他文件，已保留")
                                        : SystemText::Reason(result) + QStringLiteral("，未删除")));
    }
    return stayed;
}
