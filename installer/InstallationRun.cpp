/*
 * Copies an installation from the source folder and records each piece as soon as it exists. Run
 * takes the library group into the library folder, then the data group, the optional settings
 * file, the program with its icon and menu shortcut, and the extra files into the installation
 * folder. A failing step adds to failures_ and the run goes on. Only copies reported as Copied
 * reach RecordFile, which appends the file to installed_, or deletes it again when the record
 * refuses it. New folders go through MakeFolder, which records each level it made.
 */
#include "InstallationRun.h"

#include "DesktopEntry.h"
#include "FileListing.h"
#include "FolderLevels.h"
#include "InstallCopy.h"
#include "InstallerGlobals.h"
#include "LinkFreePath.h"
#include "SystemText.h"

#include <QFileInfo>

#include <utility>

using namespace InstallerGlobals;

namespace {

const QString NoSuchFiles = QStringLiteral("安装介质中没有这些文件");

// Why a file or folder that the record could not hold counts as not installed: the removal could
// never take it away, so it was taken away at once, unless even that failed.
QString NotRecorded(const QString& error, bool takenBack)
{
    return QStringLiteral("未能记入安装记录（%1），").arg(SystemText::InChinese(error)) +
           (takenBack ? QStringLiteral("已删除") : QStringLiteral("卸载时不会删除"));
}

bool RemoveWrittenFile(const QString& file) { return LinkFreePath::RemoveFile(LinkFreePath::RealPlace(file)) == 0; }

// The names of mask in folder that the installation writes: whatever else a medium holds is not
// installed, since the removal would never take it away.
QStringList InstalledNames(const QString& mask, const QString& folder)
{
    QStringList names;
    ListFilesByMask(names, mask, folder);
    const QStringList& known = mask == LibraryMask ? SystemLibraryNames : DataFileNames;
    // QStringList::contains compares with case here, so a source name that differs from the list
    // only in case is dropped.
    names.removeIf([&known](const QString& name) { return !known.contains(name); });
    return names;
}

} // namespace

int InstallationRun::CountInstallItems(const QString& sourceFolder)
{
    // Example: a medium with libOstrel.so, all eight SRCREQU_n.DAT and one other .so counts 1 + 8
    // + 3 = 12; the 3 is added whatever the folder holds.
    return static_cast<int>(InstalledNames(LibraryMask, sourceFolder).size() +
                            InstalledNames(DataMask, sourceFolder).size()) +
           3;
}

QString InstallationRun::ProgramTargetName(const QString& sourceName)
{
    // Example: "Tarnvale.ex_" upper-cases to "TARNVALE.EX_", the match is at 8, and left(8) keeps
    // "Tarnvale" in its own case.
    const qsizetype at = sourceName.toUpper().indexOf(QStringLiteral(".EX_"));
    return at < 0 ? sourceName : sourceName.left(at);
}

QString InstallationRun::LinkName() { return ProductName + u' ' + ProductVersion; }

InstallationRun::InstallationRun(InstallEnvironment environment, QString sourceFolder, QString installFolder)
    : environment_(std::move(environment)),
      sourceFolder_(WithTrailingSlash(sourceFolder)),
      installFolder_(WithTrailingSlash(installFolder)),
      record_(environment_.Registry())
{
}

bool InstallationRun::MakeFolder(const QString& folder)
{
    QStringList created;
    QString error;
    // created holds only the levels this call made, so a folder that was already there never
    // enters the record.
    if (!CreateFolderLevels(folder, &created, &error)) {
        Fail(folder, error);
        return false;
    }
    for (const QString& level : created)
        if (!record_.AddFolder(level, &error)) {
            // When a level cannot be recorded, the levels just made are removed if empty; the
            // reason says whether that left none behind.
            Fail(folder, NotRecorded(error, RemoveEmptyFolders(created).isEmpty()));
            return false;
        }
    return true;
}

bool InstallationRun::RecordFile(const QString& file)
{
    QString error;
    if (record_.AddFile(file, &error)) {
        installed_.append(file);
        return true;
    }
    Fail(file, NotRecorded(error, RemoveWrittenFile(file)));
    return false;
}

void InstallationRun::CopyOne(const QString& source, const QString& target, bool replaceReadOnly,
                              bool sourceOptional, Observer& observer)
{
    // A missing optional source (the settings file) still counts as done, so the progress can
    // reach the total from CountInstallItems.
    if (sourceOptional && !QFileInfo::exists(source)) {
        observer.ItemDone();
        return;
    }
    const CopyResult result = replaceReadOnly ? CopyReplacingReadOnly(source, target) : CopyKeepingTarget(source, target);
    if (!result.Done()) {
        Fail(target, result.Error);
        return;
    }
    // A target kept rather than copied counts as done but is not recorded, so the record lists
    // only files this run wrote; a copied file the record refuses is not counted.
    if (result.Result == CopyResult::Outcome::Copied && !RecordFile(target)) return;
    observer.ItemDone();
}

void InstallationRun::CopyGroup(const QString& mask, const QString& targetFolder, Observer& observer)
{
    const QStringList names = InstalledNames(mask, sourceFolder_);
    // With no matching name the whole group is one failure and adds nothing to the progress.
    if (names.isEmpty()) {
        observer.FilesMissing();
        Fail(sourceFolder_ + mask, NoSuchFiles);
        return;
    }
    for (const QString& name : names) CopyOne(sourceFolder_ + name, targetFolder + name, false, false, observer);
}

QList<InstallationRun::Failure> InstallationRun::Run(Observer& observer)
{
    failures_.clear();
    installed_.clear();
    // A user's library folder may not be there yet.
    if (environment_.LibraryFolder.isEmpty())
        Fail(LibraryMask, QStringLiteral("无法确定库文件的文件夹"));
    else if (MakeFolder(environment_.LibraryFolder))
        CopyGroup(LibraryMask, WithTrailingSlash(environment_.LibraryFolder), observer);
    CopyGroup(DataMask, installFolder_, observer);
    CopyOne(sourceFolder_ + ConfigFileName, installFolder_ + ConfigFileName, false, true, observer);
    InstallProgram(observer);
    for (const QString& name : ExtraFileNames) CopyOne(sourceFolder_ + name, installFolder_ + name, true, false, observer);
    return failures_;
}

void InstallationRun::InstallProgram(Observer& observer)
{
    QStringList names;
    ListFilesByMask(names, ProgramMask, sourceFolder_);
    // Only sources whose target name equals ProgramName exactly, case included, are installed.
    names.removeIf([](const QString& name) { return ProgramTargetName(name) != ProgramName; });
    if (names.isEmpty()) {
        observer.FilesMissing();
        Fail(sourceFolder_ + ProgramMask, NoSuchFiles);
        return;
    }
    for (const QString& name : names) {
        const QString target = installFolder_ + ProgramTargetName(name);
        const CopyResult program = CopyReplacingReadOnly(sourceFolder_ + name, target);
        if (!program.Done()) {
            Fail(target, program.Error);
            continue;
        }
        // A program the record refused was deleted again by RecordFile, so no icon or shortcut is
        // made for it.
        if (program.Result == CopyResult::Outcome::Copied && !RecordFile(target)) continue;
        // The shortcut's icon; without it the shortcut shows the desktop's default.
        QString icon = installFolder_ + IconFileName;
        const CopyResult iconCopy = CopyReplacingReadOnly(sourceFolder_ + IconFileName, icon);
        // An icon that could not be copied or recorded is left out of the shortcut instead of
        // failing the program; only a refused record adds a failure.
        if (!iconCopy.Done() || (iconCopy.Result == CopyResult::Outcome::Copied && !RecordFile(icon))) icon.clear();
        // The program item counts as done only once its shortcut exists.
        if (CreateProgramShortcut(target, icon, observer)) observer.ItemDone();
    }
}

bool InstallationRun::CreateProgramShortcut(const QString& target, const QString& icon, Observer& observer)
{
    if (environment_.ApplicationsFolder.isEmpty()) {
        Fail(LinkName(), QStringLiteral("无法确定应用程序菜单的文件夹"));
        return false;
    }
    // Example: an applications folder A gives the folder "A/Tarnvale 6.04" and the file
    // "A/Tarnvale 6.04/Tarnvale 6.04.desktop".
    const QString linkFolder = WithTrailingSlash(environment_.ApplicationsFolder) + LinkName();
    if (!MakeFolder(linkFolder)) return false;
    const QString linkPath = linkFolder + u'/' + LinkName() + QStringLiteral(".desktop");
    DesktopEntry::Shortcut shortcut;
    shortcut.Name = LinkName();
    shortcut.Comment = ProductName;
    shortcut.Target = target;
    shortcut.WorkingFolder = QFileInfo(target).absolutePath() + u'/';
    shortcut.Icon = icon;
    QString error;
    if (!DesktopEntry::Write(linkPath, shortcut, &error)) {
        Fail(linkPath, error);
        return false;
    }
    if (!RecordFile(linkPath)) return false;
    if (!record_.WriteLinkDir(linkFolder + u'/', &error)) {
        observer.LinkFolderNotRecorded();
        // The removal deletes a shortcut only in the folder the record names.
        Fail(linkPath, NotRecorded(error, RemoveWrittenFile(linkPath)));
        return false;
    }
    return true;
}
