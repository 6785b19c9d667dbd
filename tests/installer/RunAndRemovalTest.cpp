// The installation and the removal without widgets, over scratch folders: what is copied, kept and
// recorded, and that the removal takes away exactly the recorded set and refuses unsafe places.
#include "FolderLevels.h"
#include "ImmutableFolder.h"
#include "InstallationRemoval.h"
#include "InstallationRun.h"
#include "InstallerTestSupport.h"
#include "RegistryStore.h"

#include <gtest/gtest.h>

#include <functional>

using namespace InstallerTest;

namespace {

// Counts each kind of Observer callback; AfterItem lets a test act right after a given item, as
// when the registry is broken partway through a run.
class CountingObserver : public InstallationRun::Observer {
public:
    void ItemDone() override
    {
        ++Items;
        // Runs after the increment, so it receives the count including this item: the first item
        // passes 1.
        if (AfterItem) AfterItem(Items);
    }
    void FilesMissing() override { ++Missing; }
    void LinkFolderNotRecorded() override { ++NotRecorded; }
    int Items = 0;
    int Missing = 0;
    int NotRecorded = 0;
    std::function<void(int)> AfterItem; // with the number of items done
};

// The wizard's way: the installation folder (the proposed one unless given) made with its levels,
// the record replaced, then the installation, which must succeed.
void InstallLikeTheWizard(const Places& places, QString install = {})
{
    // An empty argument means the environment's proposed installation folder.
    if (install.isEmpty()) install = places.Environment.DefaultInstallFolder;
    QStringList created;
    // created receives only the levels that did not exist, outermost first, so the removal can
    // take back exactly those.
    ASSERT_TRUE(CreateFolderLevels(install, &created));
    ASSERT_TRUE(places.Record().Replace(QStringLiteral("6.04"), install, created));
    CountingObserver observer;
    const QList<InstallationRun::Failure> failures =
        InstallationRun(places.Environment, places.Environment.SourceFolder, install).Run(observer);
    // value(0) gives a default Failure when the list is empty, so the message can be streamed
    // without a size check.
    ASSERT_TRUE(failures.isEmpty()) << failures.value(0).What.toStdString() << failures.value(0).Reason.toStdString();
}

class RunAndRemovalTest : public testing::Test {
protected:
    // The folder page's part: the folder made and the record replaced.
    void Prepare()
    {
        // Unlike InstallLikeTheWizard, the folder is made with mkpath and no folders are recorded
        // as created.
        QDir().mkpath(places.Environment.DefaultInstallFolder);
        ASSERT_TRUE(places.Record().Replace(QStringLiteral("6.04"), places.Environment.DefaultInstallFolder, {}));
    }
    QList<InstallationRun::Failure> Install()
    {
        return InstallationRun(places.Environment, places.Environment.SourceFolder, places.Environment.DefaultInstallFolder)
            .Run(observer);
    }
    // Counts the removal's progress calls into steps when asked, and returns the lines naming what
    // stayed.
    QStringList Remove(int* steps = nullptr)
    {
        int count = 0;
        InstallationRemoval removal(places.Environment);
        // The callback runs once per removal step.
        const QStringList stayed = removal.RemoveInstalledFiles([&count] { ++count; });
        if (steps) *steps = count;
        return stayed;
    }

    Places places;
    CountingObserver observer;
};

TEST_F(RunAndRemovalTest, AnInstallationPutsEveryFileInPlaceAndRecordsWhatItWrote)
{
    places.WriteSmallMedium();
    Prepare();
    const QList<InstallationRun::Failure> failures = Install();
    EXPECT_TRUE(failures.isEmpty()) << failures.value(0).What.toStdString() << failures.value(0).Reason.toStdString();
    // The items reported must match CountInstallItems for the same source; with the full medium
    // there are seven, one for each failure entry a failed run lists.
    EXPECT_EQ(observer.Items, InstallationRun::CountInstallItems(places.Environment.SourceFolder));
    EXPECT_EQ(observer.Items, 7);
    EXPECT_EQ(observer.Missing, 0);
    EXPECT_EQ(observer.NotRecorded, 0);

    EXPECT_EQ(Read(places.Library(QStringLiteral("libOstrel.so"))), "search library");
    // Only the library the installation records is copied, so nothing is copied that the removal
    // would leave behind.
    EXPECT_FALSE(Present(places.Library(QStringLiteral("libExtra.so")))) << "no library the removal would not take away";
    EXPECT_EQ(Read(places.Installed(QStringLiteral("SRCREQU_2.DAT"))), "words of SRCREQU_2.DAT");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale"))), "program");
    EXPECT_EQ(Mode(places.Installed(QStringLiteral("Tarnvale"))), 0755) << "the program stays executable";
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale使用手册.doc"))), "{\\rtf1 manual}");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale.png"))), "icon");
    // The installer and the compressed program on the medium are not copied under their own names.
    EXPECT_FALSE(Present(places.Installed(QStringLiteral("Install")))) << "the installer is not installed";
    EXPECT_FALSE(Present(places.Installed(QStringLiteral("Tarnvale.ex_"))));

    // The menu entry is checked line by line: Exec quoted, Path with a trailing slash, the icon's
    // full name, and the name with its version.
    const QString desktop = QString::fromUtf8(Read(places.LinkFile()));
    EXPECT_TRUE(desktop.contains("Exec=\"" + places.Installed(QStringLiteral("Tarnvale")) + "\"\n")) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains("Path=" + places.Environment.DefaultInstallFolder + "/\n"));
    EXPECT_TRUE(desktop.contains("Icon=" + places.Installed(QStringLiteral("Tarnvale.png")) + "\n"));
    EXPECT_TRUE(desktop.contains("Name=Tarnvale 6.04\n"));

    const InstallationRecord::Contents record = places.Record().Read();
    // LinkDir is recorded with a trailing slash.
    EXPECT_EQ(record.LinkDir, places.LinkFolder() + u'/');
    // Files is in the order the copies happened: library, data files, settings, program, icon,
    // menu entry, manual.
    EXPECT_EQ(record.Files,
              (QStringList{places.Library(QStringLiteral("libOstrel.so")),
                           places.Installed(QStringLiteral("SRCREQU_1.DAT")), places.Installed(QStringLiteral("SRCREQU_2.DAT")),
                           places.Installed(QStringLiteral("SRCREQU_3.DAT")), places.Installed(QStringLiteral("Tarnvale.ini")),
                           places.Installed(QStringLiteral("Tarnvale")), places.Installed(QStringLiteral("Tarnvale.png")),
                           places.LinkFile(), places.Installed(QStringLiteral("Tarnvale使用手册.doc"))}));
    // The user's library folder and the applications folder did not exist: made and recorded.
    EXPECT_EQ(record.Folders,
              (QStringList{places.Environment.RegistryFolder, places.Root() + "/home/.local", places.Environment.LibraryFolder,
                           places.Root() + "/home/.local/share", places.Environment.ApplicationsFolder,
                           places.LinkFolder()}));
}

TEST_F(RunAndRemovalTest, FilesThatWereThereAreKeptUnrecordedButAReadOnlyProgramIsReplaced)
{
    places.WriteSmallMedium();
    Prepare();
    Write(places.Library(QStringLiteral("libOstrel.so")), "a foreign library of the same name");
    Write(places.Installed(QStringLiteral("SRCREQU_1.DAT")), "the user's own words");
    // Mode 0555 makes the program read-only, which the replacing rule overwrites; the writable
    // manual is kept.
    Write(places.Installed(QStringLiteral("Tarnvale")), "old read-only program", 0555);
    Write(places.Installed(QStringLiteral("Tarnvale使用手册.doc")), "old writable manual");
    EXPECT_TRUE(Install().isEmpty());
    // A kept file still counts as a finished item, so progress reaches seven.
    EXPECT_EQ(observer.Items, 7) << "a kept file is a finished item";

    EXPECT_EQ(Read(places.Library(QStringLiteral("libOstrel.so"))), "a foreign library of the same name");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("SRCREQU_1.DAT"))), "the user's own words");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale"))), "program");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale使用手册.doc"))), "old writable manual");
    // Only the replaced program is recorded; kept files are not, so the removal will not take
    // them.
    const QStringList files = places.Record().Read().Files;
    EXPECT_FALSE(files.contains(places.Library(QStringLiteral("libOstrel.so"))));
    EXPECT_FALSE(files.contains(places.Installed(QStringLiteral("SRCREQU_1.DAT"))));
    EXPECT_FALSE(files.contains(places.Installed(QStringLiteral("Tarnvale使用手册.doc"))));
    EXPECT_TRUE(files.contains(places.Installed(QStringLiteral("Tarnvale"))));

    // The removal leaves what was there before, the folders that held it included.
    EXPECT_TRUE(Remove().isEmpty());
    EXPECT_EQ(Read(places.Library(QStringLiteral("libOstrel.so"))), "a foreign library of the same name");
    EXPECT_FALSE(Present(places.Library(QStringLiteral("libExtra.so"))));
    EXPECT_EQ(Read(places.Installed(QStringLiteral("SRCREQU_1.DAT"))), "the user's own words");
    EXPECT_FALSE(Present(places.Installed(QStringLiteral("Tarnvale"))));
    EXPECT_FALSE(Present(places.Installed(QStringLiteral("SRCREQU_2.DAT"))));
    // The applications folder was made and recorded by the installation; once empty it goes.
    EXPECT_FALSE(Present(places.Environment.ApplicationsFolder)) << "made by the installation, empty again";
}

TEST_F(RunAndRemovalTest, ACopyThatFailsIsReportedAndNotCountedAndAMissingGroupIsSaidOnce)
{
    // A medium with the data files only: library and program are missing.
    places.WriteSmallMedium(/*libraries=*/false, /*data=*/true, /*program=*/false);
    Prepare();
    // The installation folder became a file: nothing can be copied into it.
    QDir(places.Environment.DefaultInstallFolder).removeRecursively();
    Write(places.Environment.DefaultInstallFolder, "in the way");
    const QList<InstallationRun::Failure> failures = Install();
    // FilesMissing is called once per missing group: one for the library, one for the program.
    EXPECT_EQ(observer.Missing, 2) << "no library, no program";
    QStringList what;
    for (const InstallationRun::Failure& f : failures) {
        what << f.What;
        EXPECT_FALSE(f.Reason.isEmpty());
    }
    // A group is named by its source pattern, a data file by its target, and the program by its
    // compressed source name, in the order the items run.
    EXPECT_EQ(what, (QStringList{places.Environment.SourceFolder + "/*.so", places.Installed("SRCREQU_1.DAT"),
                                 places.Installed("SRCREQU_2.DAT"), places.Installed("SRCREQU_3.DAT"),
                                 places.Installed("Tarnvale.ini"), places.Environment.SourceFolder + "/Tarnvale.ex_",
                                 places.Installed("Tarnvale使用手册.doc")}));
    // No item is counted and nothing is recorded when every copy fails.
    EXPECT_EQ(observer.Items, 0) << "nothing failed is counted as done";
    EXPECT_TRUE(places.Record().Read().Files.isEmpty());
}

// A missing settings file is skipped without a failure and still counts, so progress reaches
// seven.
TEST_F(RunAndRemovalTest, AMissingSettingsFileIsNotAFailure)
{
    places.WriteSmallMedium();
    QFile::remove(places.Medium(QStringLiteral("Tarnvale.ini")));
    Prepare();
    EXPECT_TRUE(Install().isEmpty());
    EXPECT_EQ(observer.Items, 7);
    EXPECT_FALSE(Present(places.Installed(QStringLiteral("Tarnvale.ini"))));
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale"))), "program");
    EXPECT_TRUE(Present(places.LinkFile()));
}

// The registry's folder moved aside and a file in its place: every record read and write fails.
void BreakRegistry(const QString& folder)
{
    // The rename keeps the registry's contents so MendRegistry can put them back.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
    Write(folder, "in the way");
}

// Undoes BreakRegistry: the blocking file goes and the real folder returns.
void MendRegistry(const QString& folder)
{
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".moved"), folder));
}

// A copy whose record write fails is deleted again and reported, so a second run starts clean and
// completes.
TEST_F(RunAndRemovalTest, WhatTheRecordCannotHoldIsTakenAwayAgainAndFailsSoThatARetryMakesItWhole)
{
    const QString libraryFolder = QStringLiteral("<library folder>");
    struct Case {
        const char* Name;
        int BreakAfter; // items done before the registry breaks
        // Names relative to the installation folder, except libraryFolder, which means the library
        // folder itself.
        QStringList Failed;
    };
    const Case cases[] = {
        {"no write reaches the registry", 0,
         {libraryFolder, "SRCREQU_1.DAT", "SRCREQU_2.DAT", "SRCREQU_3.DAT", "Tarnvale.ini", "Tarnvale", "Tarnvale使用手册.doc"}},
        {"the registry breaks after the library and the first data file", 2,
         {"SRCREQU_2.DAT", "SRCREQU_3.DAT", "Tarnvale.ini", "Tarnvale", "Tarnvale使用手册.doc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        const QSet<QString> before = here.Tree();
        here.WriteSmallMedium();
        const QString install = here.Environment.DefaultInstallFolder;
        const QString registry = here.Environment.RegistryFolder;
        QStringList created;
        ASSERT_TRUE(CreateFolderLevels(install, &created));
        ASSERT_TRUE(here.Record().Replace(QStringLiteral("6.04"), install, created));

        CountingObserver counting;
        // BreakAfter 0 breaks the registry before the run; the hook never matches 0 because
        // counting starts at 1. With 2, the library and the first data file are recorded and every
        // later item fails.
        if (c.BreakAfter == 0) BreakRegistry(registry);
        counting.AfterItem = [&](int done) {
            if (done == c.BreakAfter) BreakRegistry(registry);
        };
        const QList<InstallationRun::Failure> failures =
            InstallationRun(here.Environment, here.Environment.SourceFolder, install).Run(counting);
        QStringList what;
        for (const InstallationRun::Failure& f : failures) {
            what << f.What;
            // The reason has a fixed start and end, with the registry's own failure between them.
            EXPECT_TRUE(f.Reason.startsWith("未能记入安装记录（") && f.Reason.endsWith("），已删除")) << f.Reason.toStdString();
            // Each failed copy must have been deleted again.
            EXPECT_FALSE(Present(f.What)) << "taken away again: " << f.What.toStdString();
        }
        QStringList expected;
        for (const QString& name : c.Failed)
            expected << (name == libraryFolder ? here.Environment.LibraryFolder : install + u'/' + name);
        EXPECT_EQ(what, expected);
        // Only recorded items count as done, so the count equals the items finished before the
        // break.
        EXPECT_EQ(counting.Items, c.BreakAfter) << "nothing unrecorded is counted as done";
        // The program item failed, so neither its icon nor its menu folder may be left.
        EXPECT_FALSE(Present(here.Installed(QStringLiteral("Tarnvale.png"))));
        EXPECT_FALSE(Present(here.LinkFolder()));

        // With the registry writable again, pressing Install once more puts and records everything.
        MendRegistry(registry);
        CountingObserver again;
        const QList<InstallationRun::Failure> second =
            InstallationRun(here.Environment, here.Environment.SourceFolder, install).Run(again);
        EXPECT_TRUE(second.isEmpty()) << second.value(0).What.toStdString() << second.value(0).Reason.toStdString();
        EXPECT_EQ(again.Items, 7);
        // Removing after the retry must leave the tree as it was before the medium was written.
        const QStringList stayed = InstallationRemoval(here.Environment).RemoveInstalledFiles([] {});
        EXPECT_TRUE(stayed.isEmpty()) << stayed.join('\n').toStdString();
        EXPECT_EQ(here.Tree(), before) << "nothing of either run is left";
    }
}

TEST_F(RunAndRemovalTest, WithoutALibraryFolderNoLibraryIsCopiedAnywhere)
{
    places.WriteSmallMedium();
    Prepare();
    // Cleared after Prepare, so the record and folder exist but the library item has nowhere to
    // go.
    places.Environment.LibraryFolder.clear();
    const QList<InstallationRun::Failure> failures = Install();
    ASSERT_EQ(failures.size(), 1);
    // With no library folder the failure names only the pattern "*.so", and the other six items
    // succeed.
    EXPECT_EQ(failures[0].What, "*.so");
    EXPECT_EQ(observer.Items, 6);
}

TEST_F(RunAndRemovalTest, TheRemovalTakesAwayEveryRecordedFileAndFolderAndTheKey)
{
    const QSet<QString> before = places.Tree();
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    // Read-only files go too.
    ::chmod(QFile::encodeName(places.Installed(QStringLiteral("Tarnvale.ini"))).constData(), 0444);
    ::chmod(QFile::encodeName(places.LinkFile()).constData(), 0444);
    const int total = InstallationRemoval(places.Environment).CountRemovalItems();
    // Nine removal items for the full medium; steps must equal the count so progress ends at its
    // total.
    EXPECT_EQ(total, 9);
    int steps = 0;
    EXPECT_TRUE(Remove(&steps).isEmpty());
    EXPECT_EQ(steps, total);
    // Compared with the tree before the medium was written: every recorded file and folder is
    // gone.
    EXPECT_EQ(places.Tree(), before) << "nothing of the installation is left";
    EXPECT_FALSE(places.Record().Exists());
}

TEST_F(RunAndRemovalTest, AnInstallationIntoAnotherFolderIsRemovedWithTheEarlierOne)
{
    // How the Paths list stands when the removal runs.
    enum class Record { ListsBothFolders, OlderReplacedNow, OlderAsItStands };
    struct Case {
        const char* Name;
        Record Kind;
    };
    const Case cases[] = {
        {"the record lists both installation folders", Record::ListsBothFolders},
        {"a record older than the list, replaced by the second installation", Record::OlderReplacedNow},
        {"a record older than the list reaches only its own path, as it always did", Record::OlderAsItStands},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        const QSet<QString> before = here.Tree();
        here.WriteSmallMedium();
        const QString first = here.Environment.DefaultInstallFolder;
        const QString second = here.Root() + QStringLiteral("/Other Place/Tarnvale");
        const RegistryStore registry = here.Environment.Registry();
        const QString pathsKey = InstallationRecord::KeyPath + QStringLiteral("\\Paths");
        InstallLikeTheWizard(here);
        // An older installer wrote no list of installation folders.
        auto older = [&] { return registry.DeleteKey(RegistryHive::LocalMachine, pathsKey); };
        // Deleted before the second installation: its Replace seeds Paths from the old "path", so
        // both folders end up listed.
        if (c.Kind == Record::OlderReplacedNow) {
            ASSERT_TRUE(older());
        }
        InstallLikeTheWizard(here, second);
        // Deleted after: Paths stays empty and only "path", the second folder, is known to the
        // removal.
        if (c.Kind == Record::OlderAsItStands) {
            ASSERT_TRUE(older());
        }
        ASSERT_EQ(Read(first + QStringLiteral("/Tarnvale")), "program");
        ASSERT_EQ(Read(second + QStringLiteral("/Tarnvale")), "program");
        EXPECT_EQ(here.Record().Read().Paths,
                  c.Kind == Record::OlderAsItStands ? QStringList{} : (QStringList{first, second}));

        const QStringList stayed = InstallationRemoval(here.Environment).RemoveInstalledFiles([] {});
        if (c.Kind != Record::OlderAsItStands) {
            EXPECT_TRUE(stayed.isEmpty()) << stayed.join('\n').toStdString();
            EXPECT_EQ(here.Tree(), before) << "nothing of either installation is left";
        } else {
            // The first folder's program lies outside every recorded place, so it stays and is
            // named with that reason.
            EXPECT_EQ(Read(first + QStringLiteral("/Tarnvale")), "program");
            EXPECT_TRUE(stayed.contains(first + "/Tarnvale：不在安装程序写入的位置，未删除")) << stayed.join('\n').toStdString();
            EXPECT_FALSE(Present(second));
            EXPECT_FALSE(Present(here.LinkFolder()));
        }
        // The record is deleted in all three cases.
        EXPECT_FALSE(here.Record().Exists());
    }
}

TEST_F(RunAndRemovalTest, AHiveFileTheInstallationNeverWroteStaysEvenWhenEmpty)
{
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    const QString userHive = places.Environment.Registry().HiveFile(RegistryHive::CurrentUser);
    // An empty hive file that the installation never wrote stays and keeps the registry's folder,
    // which is named once.
    Write(userHive, "");
    EXPECT_EQ(Remove(), QStringList{places.Environment.RegistryFolder + "：文件夹中还有其他文件，已保留"});
    EXPECT_TRUE(Present(userHive));
    EXPECT_FALSE(Present(places.Environment.Registry().HiveFile(RegistryHive::LocalMachine)));
}

TEST_F(RunAndRemovalTest, ARecordThatCannotBeDeletedIsNamedAmongWhatStayed)
{
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    QStringList stayed;
    {
        // Immutability lasts only for this block, so the later checks and cleanup can use the
        // folder.
        ImmutableFolder locked(places.Environment.RegistryFolder);
        // GTEST_SKIP returns from the test.
        if (!locked.Ok()) GTEST_SKIP() << "this file system or process cannot make a folder immutable";
        stayed = Remove();
    }
    EXPECT_TRUE(places.Record().Exists());
    const QString hive = places.Environment.Registry().HiveFile(RegistryHive::LocalMachine);
    ASSERT_FALSE(stayed.isEmpty());
    // The first line names the hive file and the key in brackets, with the reason after the
    // separator.
    EXPECT_TRUE(stayed[0].startsWith(hive + " [" + InstallationRecord::KeyPath + "]："))
        << stayed.join('\n').toStdString();
}

TEST_F(RunAndRemovalTest, AUsersOwnFileKeepsTheInstallationFolderWhichIsNamedOnce)
{
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    Write(places.Installed(QStringLiteral("my notes.sql")), "select 1");
    QDir().mkpath(places.Installed(QStringLiteral("scripts")));

    const QStringList stayed = Remove();
    // The installation folder is named once, whatever and however many foreign entries it holds.
    EXPECT_EQ(stayed, QStringList{places.Environment.DefaultInstallFolder + "：文件夹中还有其他文件，已保留"});
    EXPECT_EQ(Read(places.Installed(QStringLiteral("my notes.sql"))), "select 1");
    EXPECT_TRUE(QFileInfo(places.Installed(QStringLiteral("scripts"))).isDir());
    QStringList left = QDir(places.Environment.DefaultInstallFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // entryList sorts by name by default, so the order is fixed.
    EXPECT_EQ(left, (QStringList{"my notes.sql", "scripts"}));
    EXPECT_FALSE(Present(places.LinkFolder()));
    EXPECT_FALSE(places.Record().Exists());
}

// One unsafe record: its path, LinkDir and an earlier installation folder, each as written raw.
struct UnsafeCase {
    const char* Name;
    QString Path;      // the record's "path"
    QString LinkDir;   // the record's "LinkDir"; "<outside>": a folder beside the applications folder
    QString Earlier;   // an earlier installation folder in the record's list of them
};

// Every file the unsafe record names stays and is reported, and the record itself is still
// deleted.
TEST_F(RunAndRemovalTest, UnsafePathsAreRefusedAndTheirFilesStay)
{
    const UnsafeCase cases[] = {
        {"empty path", "", "", ""},
        {"relative path", "relative/folder", "", ""},
        {"root", "/", "", ""},
        {"root spelt long", "/tmp/..", "", ""},
        {"shortcut outside the applications folder", "<install>", "<outside>", ""},
        {"shortcut folder is the applications folder's parent", "<install>", "<parent>", ""},
        {"an earlier installation folder that is relative", "<install>", "", "relative/folder"},
        {"an earlier installation folder that is the root", "<install>", "", "/"},
        {"an earlier installation folder that is the root spelt long", "<install>", "", "/tmp/.."},
    };
    for (const UnsafeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        const QString install = here.Environment.DefaultInstallFolder;
        const QString outside = here.Root() + QStringLiteral("/elsewhere");
        // "<install>" means the environment's proposed installation folder.
        const QString path = c.Path == "<install>" ? install : c.Path;
        QString link = c.LinkDir;
        if (link == "<outside>") link = outside + u'/';
        if (link == "<parent>") link = QFileInfo(here.Environment.ApplicationsFolder).path() + u'/';
        InstallationRecord record = here.Record();
        // Replace creates the record; "path" is then overwritten through the store, getting past
        // the refusal Replace applies to bad paths.
        ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/placeholder"), {}));
        here.Environment.Registry().WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath,
                                                QStringLiteral("path"), path);
        // WriteLinkDir's result is not checked; the key exists by now.
        if (!link.isEmpty()) record.WriteLinkDir(link);
        if (!c.Earlier.isEmpty()) {
            // Paths entry 2 follows entry 1, which the Replace above wrote.
            ASSERT_TRUE(here.Environment.Registry().WriteString(RegistryHive::LocalMachine,
                                                                InstallationRecord::KeyPath + "\\Paths", "2", c.Earlier));
        }
        // Files recorded where the unsafe path or link folder points, plus one outside every place.
        QStringList files;
        if (c.LinkDir.isEmpty()) {
            // Only a file that really lies in the refused folder could be deleted: for the root and
            // the relative path a scratch file stands in (the removal must refuse before it looks).
            files << outside + QStringLiteral("/Tarnvale");
        } else {
            files << link + QStringLiteral("Tarnvale 6.04.desktop");
        }
        // A file outside every recorded place, which must stay in every row.
        files << here.Root() + QStringLiteral("/somewhere/else.txt");
        for (const QString& file : files) {
            Write(file, "keep me");
            record.AddFile(file);
        }
        // A relative entry points below the current folder; so does a relative folder, where a file
        // recorded by its absolute name lies.
        QTemporaryDir cwd;
        // The current folder is moved into a scratch folder so relative names resolve there; it is
        // restored right after the removal.
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        // canonicalFilePath resolves links in the scratch path, so the recorded absolute name is
        // the one a relative folder would resolve to.
        const QString belowCwd = QFileInfo(cwd.path()).canonicalFilePath() + QStringLiteral("/relative/folder/Tarnvale");
        Write(belowCwd, "keep me");
        record.AddFile(QStringLiteral("relative/folder/Tarnvale"));
        record.AddFile(belowCwd);

        InstallationRemoval removal(here.Environment);
        int steps = 0;
        const QStringList stayed = removal.RemoveInstalledFiles([&steps] { ++steps; });
        QDir::setCurrent(oldCwd);
        // Each recorded file is one step and one stayed line: two files from the list plus the two
        // below the current folder, so four in every row.
        EXPECT_EQ(steps, files.size() + 2);
        for (const QString& file : files) EXPECT_EQ(Read(file), "keep me") << file.toStdString();
        EXPECT_EQ(Read(belowCwd), "keep me");
        EXPECT_EQ(stayed.size(), files.size() + 2) << stayed.join('\n').toStdString();
        EXPECT_FALSE(here.Record().Exists());
    }
}

// Moves folder aside and puts a link to target in its place; target holds what stands there then.
void ReplaceByLink(const QString& folder, const QString& target)
{
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
    QDir().mkpath(target);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(folder).constData()), 0);
}

// An entry of the record's list of files as someone editing the hive would write it.
void RecordFileByHand(const Places& places, const QString& path)
{
    // The next number is the current count plus one, which holds only while Files is numbered from
    // 1 without gaps.
    const int number = static_cast<int>(places.Record().Read().Files.size()) + 1;
    ASSERT_TRUE(places.Environment.Registry().WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath + "\\Files",
                                                          QString::number(number), path));
}

// After a folder on a recorded path is swapped for a link, the removal must touch nothing where
// the link leads and must name what stood there.
TEST_F(RunAndRemovalTest, AFolderReplacedByALinkAfterTheInstallationLeadsTheRemovalNowhere)
{
    enum class Change { InstallFolder, FolderAboveIt, LinkFolder, LibraryFolder, DotDotAfterALink };
    struct Case {
        const char* Name;
        Change What;
    };
    const Case cases[] = {
        {"the installation folder became a link", Change::InstallFolder},
        {"a folder above the installation folder became a link", Change::FolderAboveIt},
        {"the shortcut's folder became a link", Change::LinkFolder},
        {"the library folder became a link", Change::LibraryFolder},
        {"a recorded name climbs out through a link inside the installation folder", Change::DotDotAfterALink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        here.WriteSmallMedium();
        InstallLikeTheWizard(here);
        const QString install = here.Environment.DefaultInstallFolder;

        // Someone else's files, with the names the installation wrote, where the link now leads.
        const QString outside = here.Root() + QStringLiteral("/outside");
        // Writes files of the given names in folder, standing for another owner's files.
        auto theirs = [&](const QString& folder, const QStringList& names) {
            for (const QString& name : names) Write(folder + u'/' + name, "not the installation's");
        };
        const QStringList installed{"Tarnvale", "Tarnvale.ini", "SRCREQU_1.DAT", "Tarnvale.png", "Tarnvale使用手册.doc"};
        switch (c.What) {
        case Change::InstallFolder:
            ReplaceByLink(install, outside + QStringLiteral("/theirs"));
            theirs(outside + QStringLiteral("/theirs"), installed);
            break;
        case Change::FolderAboveIt: {
            // Two levels above the installation folder.
            const QString above = QFileInfo(QFileInfo(install).path()).path(); // .../Corvane
            ReplaceByLink(above, outside + QStringLiteral("/Corvane"));
            // Where the installation folder's path now leads through the link.
            theirs(outside + QStringLiteral("/Corvane/Tarnvale/Enterprise"), installed);
            break;
        }
        case Change::LinkFolder:
            ReplaceByLink(here.LinkFolder(), outside + QStringLiteral("/menu"));
            theirs(outside + QStringLiteral("/menu"), {QStringLiteral("Tarnvale 6.04.desktop")});
            break;
        case Change::LibraryFolder:
            ReplaceByLink(here.Environment.LibraryFolder, outside + QStringLiteral("/lib"));
            theirs(outside + QStringLiteral("/lib"), {QStringLiteral("libOstrel.so"), QStringLiteral("libExtra.so")});
            break;
        case Change::DotDotAfterALink:
            QDir().mkpath(outside + QStringLiteral("/deep"));
            // A link named "sub" inside the installation folder leads to outside/deep, so
            // "sub/../Tarnvale" reads as a file of the installation but resolves to
            // outside/Tarnvale.
            ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("/deep")).constData(),
                                QFile::encodeName(install + QStringLiteral("/sub")).constData()),
                      0);
            theirs(outside, installed);
            RecordFileByHand(here, install + QStringLiteral("/sub/../Tarnvale"));
            break;
        }
        // A map of everything under the outside folder; it must be non-empty so the comparison
        // afterwards means something.
        const std::map<std::string, std::string> before = Snapshot(outside);
        ASSERT_FALSE(before.empty());

        InstallationRemoval removal(here.Environment);
        const QStringList stayed = removal.RemoveInstalledFiles([] {});
        EXPECT_EQ(Snapshot(outside), before) << "nothing where a link leads is touched";
        EXPECT_FALSE(stayed.isEmpty()) << "what stands where the link leads is named";
        EXPECT_FALSE(here.Record().Exists());
    }
}

TEST_F(RunAndRemovalTest, PlacesNamedThroughALinkAtInstallationAreRemovedAllTheSame)
{
    // A home folder, say, reached through a link: the installation, the library and the menu below it.
    const QString real = places.Root() + QStringLiteral("/real");
    QDir().mkpath(real);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(places.Root() + "/via").constData()), 0);
    places.Environment.DefaultInstallFolder = places.Root() + QStringLiteral("/via/Tarnvale/Enterprise");
    places.Environment.LibraryFolder = places.Root() + QStringLiteral("/via/.local/lib");
    places.Environment.ApplicationsFolder = places.Root() + QStringLiteral("/via/.local/share/applications");
    const QSet<QString> before = places.Tree();
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    ASSERT_EQ(Read(real + QStringLiteral("/Tarnvale/Enterprise/Tarnvale")), "program");

    // Paths named through a link at installation time still match, so nothing is left and nothing
    // is reported.
    EXPECT_EQ(Remove(), QStringList{});
    EXPECT_EQ(places.Tree(), before) << "nothing of the installation is left";
}

TEST_F(RunAndRemovalTest, FilesInARootInstallationFolderAreRefusedByTheFolderItself)
{
    // Tested through the rule: the removal never deletes from "/" or from a relative folder.
    for (const char* path : {"", "relative", "relative/x", "/", "//", "/tmp/..", "/./"})
        EXPECT_FALSE(InstallationRemoval::IsSafeInstallFolder(QString::fromLatin1(path))) << path;
    // Accepted with or without a trailing slash, even one level below the root.
    for (const char* path : {"/opt/Corvane/Tarnvale/Enterprise", "/home/u/Program Files/", "/x"})
        EXPECT_TRUE(InstallationRemoval::IsSafeInstallFolder(QString::fromLatin1(path))) << path;
    const QString apps = QStringLiteral("/home/u/.local/share/applications");
    // A link folder must lie strictly below the applications folder, and a trailing slash on
    // either is accepted.
    EXPECT_TRUE(InstallationRemoval::IsSafeLinkFolder(apps + "/Tarnvale 6.04/", apps));
    EXPECT_TRUE(InstallationRemoval::IsSafeLinkFolder(apps + "/a/b", apps + "/"));
    // Refused: the applications folder itself, a "../" escape, a sibling sharing its name as a
    // prefix, relative paths and empty arguments.
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder(apps, apps)) << "the applications folder itself";
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder(apps + "/../x", apps));
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder(apps + "x/y", apps));
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder("relative/x", "relative"));
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder(apps + "/x", QString())) << "no applications folder";
    EXPECT_FALSE(InstallationRemoval::IsSafeLinkFolder(QString(), apps));
}

TEST_F(RunAndRemovalTest, WithoutARecordTheRemovalTouchesNothingAndCreatesNoKey)
{
    places.WriteSmallMedium();
    InstallationRemoval removal(places.Environment);
    // Record().Present is false on a fresh environment.
    EXPECT_FALSE(removal.Record().Present);
    EXPECT_EQ(removal.CountRemovalItems(), 0);
    int steps = 0;
    EXPECT_TRUE(removal.RemoveInstalledFiles([&steps] { ++steps; }).isEmpty());
    // No record means no steps and no hive file created by reading.
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(places.Record().Exists());
    EXPECT_FALSE(QFile::exists(places.Environment.Registry().HiveFile(RegistryHive::LocalMachine)));
}

TEST_F(RunAndRemovalTest, ARecordedFileThatBecameAFolderOrWentMissingIsStillAStep)
{
    Prepare();
    InstallationRecord record = places.Record();
    // Prepare copies nothing, so the settings file is recorded but never written.
    record.AddFile(places.Installed(QStringLiteral("Tarnvale.ini")));
    record.AddFile(places.Installed(QStringLiteral("Tarnvale.png")));
    // A folder at the icon's recorded name.
    QDir().mkpath(places.Installed(QStringLiteral("Tarnvale.png")));
    int steps = 0;
    const QStringList stayed = InstallationRemoval(places.Environment).RemoveInstalledFiles([&steps] { ++steps; });
    // Both entries are steps: the missing file silently, the folder with a line saying it is a
    // folder and was not deleted.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(stayed, QStringList{places.Installed(QStringLiteral("Tarnvale.png")) + "：是文件夹，未删除"});
    EXPECT_TRUE(QFileInfo(places.Installed(QStringLiteral("Tarnvale.png"))).isDir());
}

// An entry of one of the record's lists as someone editing the hive would write it: raw, or
// through the record's own escaping.
void ListByHand(const Places& places, const QString& list, const QString& value)
{
    const RegistryStore registry = places.Environment.Registry();
    const QString key = InstallationRecord::KeyPath + u'\\' + list;
    // Probes numbers from 1 with a null output until one is missing, and writes the value there.
    int number = 1;
    while (registry.ReadString(RegistryHive::LocalMachine, key, QString::number(number), nullptr) ==
           RegistryStore::ReadStatus::Ok)
        ++number;
    ASSERT_TRUE(registry.WriteString(RegistryHive::LocalMachine, key, QString::number(number), value));
}

TEST_F(RunAndRemovalTest, ARemovalThatLeavesPartOfTheInstallationKeepsExactlyThatInTheRecordAndARetryTakesTheRest)
{
    enum class Lock { InstallFolder, ApplicationsFolder };
    struct Case {
        const char* Name;
        Lock What;
    };
    const Case cases[] = {
        {"the installation folder cannot be changed: its files stay", Lock::InstallFolder},
        {"the applications folder cannot be changed: the menu entry's folder stays", Lock::ApplicationsFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        const QSet<QString> before = here.Tree();
        here.WriteSmallMedium();
        InstallLikeTheWizard(here);
        const QString install = here.Environment.DefaultInstallFolder;
        const QString home = here.Environment.HomeFolder;
        QStringList stayed;
        InstallationRecord::Contents kept;
        {
            // Locks either the installation folder or the applications folder for the first
            // removal only.
            ImmutableFolder locked(c.What == Lock::InstallFolder ? install : here.Environment.ApplicationsFolder);
            if (!locked.Ok()) GTEST_SKIP() << "this file system or process cannot make a folder immutable";
            stayed = InstallationRemoval(here.Environment).RemoveInstalledFiles([] {});
            kept = here.Record().Read();
        }
        // The record must stay while any part of the installation does.
        ASSERT_TRUE(kept.Present) << "the record stays while part of the installation does";
        EXPECT_EQ(kept.Path, install);
        EXPECT_EQ(kept.LinkDir, here.LinkFolder() + u'/');
        // The search library stays as long as a program that uses it does.
        EXPECT_EQ(Present(here.Library(QStringLiteral("libOstrel.so"))), c.What == Lock::InstallFolder);
        if (c.What == Lock::InstallFolder) {
            const QStringList files{install + "/SRCREQU_1.DAT", install + "/SRCREQU_2.DAT", install + "/SRCREQU_3.DAT",
                                    install + "/Tarnvale",      install + "/Tarnvale.ini",  install + "/Tarnvale.png",
                                    install + "/Tarnvale使用手册.doc"};
            EXPECT_EQ(kept.Files, files + QStringList{here.Library(QStringLiteral("libOstrel.so"))});
            QStringList expected;
            for (const QString& file : files) {
                EXPECT_TRUE(Present(file)) << file.toStdString();
                expected << file + "：操作不允许，未删除";
            }
            // The library's line names the installation folder and the program still using the
            // library.
            expected << here.Library(QStringLiteral("libOstrel.so")) + "：" + install + " 中的 Tarnvale 仍在使用它，已保留";
            expected << install + "：操作不允许，未删除";
            EXPECT_EQ(stayed, expected) << stayed.join(u'\n').toStdString();
            // Folders keeps only those still standing: the levels down to the installation folder,
            // .local and the library folder, while the share and applications folders went.
            EXPECT_EQ(kept.Folders, (QStringList{here.Environment.RegistryFolder, here.Root() + "/Program Files",
                                                 here.Root() + "/Program Files/Corvane",
                                                 here.Root() + "/Program Files/Corvane/Tarnvale", install, home + "/.local",
                                                 here.Environment.LibraryFolder}));
            EXPECT_FALSE(Present(here.LinkFolder()));
        } else {
            // With the applications folder locked, every file went and only the menu entry's
            // folder stays.
            EXPECT_TRUE(kept.Files.isEmpty());
            EXPECT_EQ(stayed, QStringList{here.LinkFolder() + "：操作不允许，未删除"});
            EXPECT_EQ(kept.Folders, (QStringList{here.Environment.RegistryFolder, home + "/.local", home + "/.local/share",
                                                 here.Environment.ApplicationsFolder, here.LinkFolder()}));
            EXPECT_FALSE(Present(install));
            EXPECT_FALSE(Present(here.LinkFile()));
        }

        // The cause mended, a second removal takes the rest and the record with it.
        const QStringList again = InstallationRemoval(here.Environment).RemoveInstalledFiles([] {});
        EXPECT_TRUE(again.isEmpty()) << again.join('\n').toStdString();
        EXPECT_FALSE(here.Record().Exists());
        EXPECT_EQ(here.Tree(), before) << "nothing of the installation is left";
    }
}

TEST_F(RunAndRemovalTest, ATamperedRecordLeadsTheRemovalToNothingButTheInstallationsOwnFiles)
{
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    const QString home = places.Environment.HomeFolder;
    const QString outside = places.Root() + QStringLiteral("/elsewhere");
    // The user's files, some with names the installation writes, in places it never wrote to.
    const QStringList theirs{home + "/canary-home.txt",   home + "/Tarnvale.ini",          home + "/.local/lib/libcanary.so",
                             home + " /Tarnvale.ini",     outside + "/Tarnvale",           outside + "/SRCREQU_1.DAT",
                             places.Environment.ApplicationsFolder + "/Tarnvale 6.04.desktop"};
    for (const QString& file : theirs) Write(file, "the user's");
    QDir().mkpath(outside + QStringLiteral("/empty"));
    // Read before the removal so the file can be compared afterwards.
    const QByteArray hostnameBefore = Read(QStringLiteral("/etc/hostname"));

    ListByHand(places, "Paths", home);
    ListByHand(places, "Paths", home + QStringLiteral(" "));   // read back trimmed: the home folder
    ListByHand(places, "Paths", home + QStringLiteral("%20")); // the home folder with a blank at its end
    ListByHand(places, "Paths", places.Root());                // above the home folder
    ListByHand(places, "Paths", QStringLiteral("/etc"));
    for (const QString& file : theirs) ListByHand(places, "Files", file);
    ListByHand(places, "Files", QStringLiteral("/etc/hostname"));
    ListByHand(places, "Folders", outside + QStringLiteral("/empty"));
    ListByHand(places, "Folders", home);
    ListByHand(places, "Folders", QStringLiteral("/etc"));
    // A map of the outside folder, to show the removal changed nothing there.
    const std::map<std::string, std::string> outsideBefore = Snapshot(outside);

    int steps = 0;
    InstallationRemoval removal(places.Environment);
    // Nine items of the installation, one per file added to Files, and one for /etc/hostname; the
    // added Paths and Folders entries add no steps.
    EXPECT_EQ(removal.CountRemovalItems(), 9 + theirs.size() + 1);
    const QStringList stayed = removal.RemoveInstalledFiles([&steps] { ++steps; });
    EXPECT_EQ(steps, 9 + theirs.size() + 1);
    for (const QString& file : theirs) EXPECT_EQ(Read(file), "the user's") << file.toStdString();
    EXPECT_EQ(Read(QStringLiteral("/etc/hostname")), hostnameBefore);
    EXPECT_EQ(Snapshot(outside), outsideBefore) << "the user's empty folder too";
    // Each is said, with its reason.
    auto said = [&stayed](const QString& path, const QString& reason) {
        return stayed.contains(path + QStringLiteral("：") + reason);
    };
    // Files below a refused installation folder are refused by that rule.
    EXPECT_TRUE(said(home + "/canary-home.txt", "安装路径不安全，未删除")) << stayed.join('\n').toStdString();
    EXPECT_TRUE(said(home + "/Tarnvale.ini", "安装路径不安全，未删除"));
    EXPECT_TRUE(said(home + " /Tarnvale.ini", "安装路径不安全，未删除"));
    // A name the installation never writes is refused even in the library folder.
    EXPECT_TRUE(said(home + "/.local/lib/libcanary.so", "不是安装程序写入的文件，未删除"));
    EXPECT_TRUE(said(outside + "/Tarnvale", "不在安装程序写入的位置，未删除"));
    EXPECT_TRUE(said(places.Environment.ApplicationsFolder + "/Tarnvale 6.04.desktop", "不在安装程序写入的位置，未删除"));
    EXPECT_TRUE(said("/etc/hostname", "安装路径不安全，未删除"));
    // A folder the installation did not make stays, even when empty.
    EXPECT_TRUE(said(outside + "/empty", "不是安装程序建立的文件夹，未删除"));
    EXPECT_TRUE(said(home, "不是安装程序建立的文件夹，未删除"));
    EXPECT_TRUE(said("/etc", "不是安装程序建立的文件夹，未删除"));
    // The installation itself is gone all the same.
    EXPECT_FALSE(Present(places.Environment.DefaultInstallFolder));
    // The files the installation wrote are removed despite the extra entries.
    EXPECT_FALSE(Present(places.Library(QStringLiteral("libOstrel.so"))));
    EXPECT_FALSE(Present(places.LinkFolder()));
    EXPECT_FALSE(places.Record().Exists()) << "what the record named beyond the installation is no part of it";
}

TEST(InstallFolderRefusal, TheHomeFolderASystemFolderAndTheirParentsAreNoInstallationFolders)
{
    Places places;
    const QString home = places.Environment.HomeFolder;
    // Refused: the home folder in three spellings, the scratch root, the root, system folders and
    // their parents, a relative path, and names with a trailing blank or a newline.
    for (const QString& path : {home, home + "/", home + "/../home", places.Root(), QString("/"), QString("/usr"),
                                QString("/usr/local/lib"), QString("/etc"), QString("/home"), QString("relative/x"),
                                home + "/Tarnvale ", home + "/Tarn\nvale"})
        EXPECT_FALSE(InstallationRemoval::InstallFolderRefusal(path, places.Environment).isEmpty()) << path.toStdString();
    // Accepted: folders below home, below a system folder, or elsewhere.
    for (const QString& path : {home + "/Tarnvale", home + "/.local/share/Corvane/Tarnvale/Enterprise",
                                QString("/opt/Corvane/Tarnvale/Enterprise"), QString("/usr/local/lib/Tarnvale"),
                                places.Root() + "/Program Files"})
        EXPECT_TRUE(InstallationRemoval::InstallFolderRefusal(path, places.Environment).isEmpty()) << path.toStdString();
}

} // namespace

namespace {

TEST(FolderLevels, MissingLevelsAreMadeOutermostFirstAndTakenBackWhenALevelCannotBeMade)
{
    QTemporaryDir dir;
    // created starts non-empty, and each call must replace its contents rather than append.
    QStringList created{QStringLiteral("left over")};
    ASSERT_TRUE(CreateFolderLevels(dir.path() + QStringLiteral("/a/b/c"), &created));
    EXPECT_EQ(created, (QStringList{dir.path() + "/a", dir.path() + "/a/b", dir.path() + "/a/b/c"}));
    // With the folder already there, created comes back empty.
    ASSERT_TRUE(CreateFolderLevels(dir.path() + QStringLiteral("/a/b/c/"), &created));
    EXPECT_TRUE(created.isEmpty()) << "nothing made when the folder is there";

    Write(dir.path() + QStringLiteral("/x/file"), "a file where a folder should be");
    QString error;
    // A file standing where a level should be fails with an error and leaves nothing recorded as
    // created.
    EXPECT_FALSE(CreateFolderLevels(dir.path() + QStringLiteral("/x/file/sub"), &created, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(created.isEmpty());
    // A relative path is refused without making anything below the current folder.
    EXPECT_FALSE(CreateFolderLevels(QStringLiteral("relative/folder"), &created, &error));
    EXPECT_FALSE(Present(QStringLiteral("relative")));

    // A level that cannot be made after two that were: those two are taken back.
    EXPECT_FALSE(CreateFolderLevels(dir.path() + QStringLiteral("/q/r/") + QString(300, u'n') + QStringLiteral("/s"),
                                    &created, &error));
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(Present(dir.path() + QStringLiteral("/q")));

    // a/b/c is listed after a but the nested folders still go, and a missing folder is passed over
    // without a line; only x, which holds a file, is returned.
    const QStringList kept = RemoveEmptyFolders({dir.path() + "/a", dir.path() + "/a/b/c", dir.path() + "/a/b",
                                                  dir.path() + "/x", dir.path() + "/missing"});
    EXPECT_EQ(kept, QStringList{dir.path() + "/x"});
    EXPECT_FALSE(Present(dir.path() + QStringLiteral("/a")));
}

} // namespace

// Sets entry number of one of the record's lists, as someone editing the hive or copying it from
// another machine would.
void SetEntryByHand(const Places& places, const QString& list, int number, const QString& value)
{
    // Writes the numbered value straight into the list's subkey, overwriting any entry of that
    // number.
    ASSERT_TRUE(places.Environment.Registry().WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath + u'\\' + list,
                                                          QString::number(number), value));
}

TEST_F(RunAndRemovalTest, ARecordEditedByHandOrCopiedDeletesOnlyFilesThatStillReadAsTheInstallationWroteThem)
{
    // The three reasons for files the removal refuses: no size and checksum on record, a size or
    // content that differs, or a name the installation never writes.
    const QString unproven = QStringLiteral("安装记录中没有它的大小和校验值，无法确认是安装程序写入的文件，未删除");
    const QString changed = QStringLiteral("大小或内容与安装时写入的不同，未删除");
    const QString foreignName = QStringLiteral("不是安装程序写入的文件，未删除");
    enum class Edit { DocumentsListedByHand, DocumentsInPlaceOfTheInstalledFiles, PathOfACopiedRecord, NotesWithItsIdentity,
                      SettingsChangedSince, OlderRecordWithoutIdentities };
    struct Case {
        const char* Name;
        Edit What;
    };
    const Case cases[] = {
        {"the user's Documents named in Paths and Files", Edit::DocumentsListedByHand},
        {"Documents put in place of installed files, their identities kept", Edit::DocumentsInPlaceOfTheInstalledFiles},
        {"a record copied from another machine: its path is a folder of the user's here", Edit::PathOfACopiedRecord},
        {"a notes file in the installation folder, recorded with its identity", Edit::NotesWithItsIdentity},
        {"the settings file was changed after the installation", Edit::SettingsChangedSince},
        {"a record older than identities", Edit::OlderRecordWithoutIdentities},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        here.WriteSmallMedium();
        InstallLikeTheWizard(here);
        const QString install = here.Environment.DefaultInstallFolder;
        const QString documents = here.Environment.HomeFolder + QStringLiteral("/Documents");
        const QString other = here.Root() + QStringLiteral("/Their Tarnvale");
        const QStringList installed = here.Record().Read().Files;
        // The 1-based Files entry number of an installed file, or 0 when it is not listed.
        auto number = [&installed](const QString& file) { return static_cast<int>(installed.indexOf(file)) + 1; };
        QStringList canaries;             // the user's files: never touched
        QMap<QString, QString> expected;  // a line of what stayed: path -> reason
        auto plant = [&canaries](const QString& file) {
            Write(file, "the user's");
            canaries << file;
        };
        switch (c.What) {
        case Edit::DocumentsListedByHand:
            // Two names match files the installation writes but have no recorded identity, so they
            // stay unproven; notes.txt is not such a name.
            for (const char* name : {"Tarnvale.ini", "SRCREQU_1.DAT", "notes.txt"}) plant(documents + u'/' + QLatin1String(name));
            ListByHand(here, "Paths", documents);
            for (const QString& file : canaries) ListByHand(here, "Files", file);
            expected[documents + "/Tarnvale.ini"] = unproven;
            expected[documents + "/SRCREQU_1.DAT"] = unproven;
            expected[documents + "/notes.txt"] = foreignName;
            break;
        case Edit::DocumentsInPlaceOfTheInstalledFiles:
            for (const char* name : {"Tarnvale.ini", "SRCREQU_1.DAT"}) {
                plant(documents + u'/' + QLatin1String(name));
                // The Files entry of an installed file is pointed at the user's file of the same
                // name; the identity recorded for that name no longer fits, so it stays as
                // changed.
                SetEntryByHand(here, "Files", number(install + u'/' + QLatin1String(name)), canaries.last());
                expected[canaries.last()] = changed;
            }
            ListByHand(here, "Paths", documents);
            break;
        case Edit::PathOfACopiedRecord:
            for (const char* name : {"Tarnvale", "Tarnvale.ini", "notes.txt"}) plant(other + u'/' + QLatin1String(name));
            // "path", the first Paths entry and every installed file's entry are moved to another
            // folder; files there of the installed names differ in content, and unrecorded
            // notes.txt is left without a line.
            here.Environment.Registry().WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath, "path", other);
            SetEntryByHand(here, "Paths", 1, other);
            for (const QString& file : installed)
                if (file.startsWith(install + u'/')) SetEntryByHand(here, "Files", number(file), other + file.mid(install.size()));
            expected[other + "/Tarnvale"] = changed;
            expected[other + "/Tarnvale.ini"] = changed;
            // A program stays in a recorded installation folder: the search library stays for it.
            expected[here.Library("libOstrel.so")] = other + QStringLiteral(" 中的 Tarnvale 仍在使用它，已保留");
            break;
        case Edit::NotesWithItsIdentity:
            plant(install + QStringLiteral("/notes.txt"));
            // Even with an identity recorded by AddFile, a name the installation never writes
            // stays, and the folder stays with it.
            ASSERT_TRUE(here.Record().AddFile(install + QStringLiteral("/notes.txt")));
            expected[install + "/notes.txt"] = foreignName;
            expected[install] = QStringLiteral("文件夹中还有其他文件，已保留");
            break;
        case Edit::SettingsChangedSince:
            // The settings file is rewritten after the installation, so its content no longer
            // matches.
            Write(install + QStringLiteral("/Tarnvale.ini"), "[Options]\r\nWordsAnalyze=N\r\n");
            canaries << install + QStringLiteral("/Tarnvale.ini");
            expected[install + "/Tarnvale.ini"] = changed;
            expected[install] = QStringLiteral("文件夹中还有其他文件，已保留");
            break;
        case Edit::OlderRecordWithoutIdentities:
            // Deleting the Identities subkey leaves every installed file unproven, and the library
            // stays for the program.
            ASSERT_TRUE(here.Environment.Registry().DeleteKey(RegistryHive::LocalMachine,
                                                                 InstallationRecord::KeyPath + QStringLiteral("\\Identities")));
            for (const QString& file : installed) expected[file] = unproven;
            expected[here.Library("libOstrel.so")] = install + QStringLiteral(" 中的 Tarnvale 仍在使用它，已保留");
            break;
        }
        std::map<std::string, std::string> before;
        for (const QString& file : canaries) before[file.toStdString()] = Read(file).toStdString();

        InstallationRemoval removal(here.Environment);
        const QStringList stayed = removal.RemoveInstalledFiles([] {});
        for (const QString& file : canaries) EXPECT_EQ(Read(file).toStdString(), before[file.toStdString()]) << file.toStdString();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_TRUE(stayed.contains(it.key() + QStringLiteral("：") + it.value()))
                << it.key().toStdString() << "\n" << stayed.join('\n').toStdString();
        // LeftUnproven must be true exactly when some stayed line gives the unproven reason.
        EXPECT_EQ(removal.LeftUnproven(), expected.values().contains(unproven));
        if (c.What == Edit::OlderRecordWithoutIdentities) {
            for (const QString& file : installed) EXPECT_TRUE(Present(file)) << file.toStdString();
        } else {
            // The library stays only in the copied-record row, where a program remains in a
            // recorded folder.
            EXPECT_EQ(Present(here.Library(QStringLiteral("libOstrel.so"))), c.What == Edit::PathOfACopiedRecord);
            EXPECT_FALSE(Present(here.LinkFolder()));
        }
    }
}

TEST_F(RunAndRemovalTest, AnEntryWhoseNameTheSystemRefusesCannotBeThereAndKeepsNoRecord)
{
    const QSet<QString> before = places.Tree();
    places.WriteSmallMedium();
    InstallLikeTheWizard(places);
    const QString install = places.Environment.DefaultInstallFolder;
    QString deep = install;
    // Twenty-five levels of 200 characters make a path over 5000 characters long.
    for (int level = 0; level < 25; ++level) deep += u'/' + QString(200, u'y');
    // An installation folder with one name longer than any name can be, and one whose path is longer
    // than any path can be, each with a folder and a file of the installation's.
    for (const QString& folder : {install + u'/' + QString(5000, u'x'), deep}) {
        ListByHand(places, "Paths", folder);
        ListByHand(places, "Folders", folder);
        ListByHand(places, "Files", folder + QStringLiteral("/Tarnvale"));
    }

    const QStringList stayed = Remove();
    // Names the system refuses cannot exist, so their entries are finished without a line and the
    // record can be deleted.
    EXPECT_TRUE(stayed.isEmpty()) << stayed.join('\n').toStdString();
    EXPECT_FALSE(places.Record().Exists()) << "nothing the record names is left";
    EXPECT_EQ(places.Tree(), before);
}

TEST_F(RunAndRemovalTest, TheMenuEntryIsTakenFromItsOwnFolderWhateverTheRecordsLinkDirSaysNow)
{
    struct Case {
        const char* Name;
        // "<parent>" means the applications folder's parent.
        QString LinkDir; // "<elsewhere>": a folder of the user's holding a file of the entry's name
    };
    const Case cases[] = {
        {"LinkDir emptied", ""},
        {"LinkDir pointed at a folder of the user's", "<elsewhere>"},
        {"LinkDir pointed at the applications folder's parent", "<parent>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places here;
        const QSet<QString> before = here.Tree();
        here.WriteSmallMedium();
        InstallLikeTheWizard(here);
        const QString elsewhere = here.Root() + QStringLiteral("/elsewhere");
        const QString theirs = elsewhere + QStringLiteral("/Tarnvale 6.04.desktop");
        QString linkDir = c.LinkDir;
        if (linkDir == "<elsewhere>") {
            Write(theirs, "the user's");
            linkDir = elsewhere + u'/';
        }
        if (linkDir == "<parent>") linkDir = QFileInfo(here.Environment.ApplicationsFolder).path() + u'/';
        // LinkDir is overwritten after the installation, so the removal must find the menu entry
        // by its own folder.
        ASSERT_TRUE(here.Environment.Registry().WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath,
                                                            QStringLiteral("LinkDir"), linkDir));

        const QStringList stayed = InstallationRemoval(here.Environment).RemoveInstalledFiles([] {});
        EXPECT_TRUE(stayed.isEmpty()) << stayed.join('\n').toStdString();
        EXPECT_FALSE(Present(here.LinkFile())) << "the real menu entry goes";
        EXPECT_FALSE(here.Record().Exists());
        if (c.LinkDir == "<elsewhere>") {
            // The user's file of the same name outside the menu folder is untouched.
            EXPECT_EQ(Read(theirs), "the user's");
            // The user's file and folder are removed so the tree can be compared with its state
            // before.
            QFile::remove(theirs);
            QDir().rmdir(elsewhere);
        }
        EXPECT_EQ(here.Tree(), before);
    }
}
