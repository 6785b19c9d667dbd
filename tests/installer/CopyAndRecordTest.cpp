// The copy rules and the installation record.
#include "FileReplacement.h"
#include "FileSizeLimit.h"
#include "ImmutableFolder.h"
#include "InstallCopy.h"
#include "InstallerTestSupport.h"
#include "RegistryStore.h"
#include "SystemText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

using namespace InstallerTest;

namespace {

// Selects which copy function a row runs: KeepTarget calls CopyKeepingTarget and ReplaceReadOnly
// calls CopyReplacingReadOnly, through the choice made where the result is computed.
enum class Rule { KeepTarget, ReplaceReadOnly };
// Each value is the state the target path is put in before the copy; FolderMissing creates nothing
// and instead points the target path below a folder that does not exist.
enum class Target { Missing, Writable, ReadOnly, DanglingLink, FolderMissing };

// One row of the copy table: the rule, whether the source exists, the target's prior state, and
// the outcome and target content the copy must leave.
struct CopyCase {
    const char* Name;
    Rule Kind;
    bool SourceThere;
    Target Before;
    CopyResult::Outcome Outcome;
    const char* ContentAfter; // nullptr: nothing at the target
};

// Each row gets its own scratch folder, so no row sees files left by an earlier one.
TEST(CopyRules, ExistingTargetsAreKeptUnlessReadOnlyWhereReplacingIsAsked)
{
    using O = CopyResult::Outcome;
    // Rows differ by the rule alone where it matters: a 0444 target with a source yields
    // TargetKept and "old" under KeepTarget but Copied and "new" under ReplaceReadOnly. A writable
    // target stays under both rules, and a failed replace keeps the old file.
    const CopyCase cases[] = {
        {"new file", Rule::KeepTarget, true, Target::Missing, O::Copied, "new"},
        {"writable target kept", Rule::KeepTarget, true, Target::Writable, O::TargetKept, "old"},
        {"read-only target kept", Rule::KeepTarget, true, Target::ReadOnly, O::TargetKept, "old"},
        {"link not followed", Rule::KeepTarget, true, Target::DanglingLink, O::TargetKept, nullptr},
        {"source missing", Rule::KeepTarget, false, Target::Missing, O::Failed, nullptr},
        {"folder missing", Rule::KeepTarget, true, Target::FolderMissing, O::Failed, nullptr},
        {"program: new file", Rule::ReplaceReadOnly, true, Target::Missing, O::Copied, "new"},
        {"program: writable stays", Rule::ReplaceReadOnly, true, Target::Writable, O::TargetKept, "old"},
        {"program: read-only replaced", Rule::ReplaceReadOnly, true, Target::ReadOnly, O::Copied, "new"},
        {"program: no source, old kept", Rule::ReplaceReadOnly, false, Target::ReadOnly, O::Failed, "old"},
    };
    for (const CopyCase& c : cases) {
        // Puts the row's name into every failure message raised in this iteration.
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/source.ex_");
        QString target = dir.path() + QStringLiteral("/Tarnvale");
        // The source gets mode 0750 so that the mode check on a copied target shows the permission
        // bits came from the source and not from a default.
        if (c.SourceThere) Write(source, "new", 0750);
        switch (c.Before) {
        case Target::Missing: break;
        case Target::Writable: Write(target, "old", 0644); break;
        case Target::ReadOnly: Write(target, "old", 0444); break;
        // A relative link to a name that does not exist: the path is taken but leads nowhere. The
        // keep rule must count it as an existing target and must not write through it.
        case Target::DanglingLink: ::symlink("nowhere", QFile::encodeName(target).constData()); break;
        // Only the path changes; the missing "none" folder makes the copy fail without anything
        // being created.
        case Target::FolderMissing: target = dir.path() + QStringLiteral("/none/Tarnvale"); break;
        }
        const CopyResult result = c.Kind == Rule::KeepTarget ? CopyKeepingTarget(source, target)
                                                             : CopyReplacingReadOnly(source, target);
        EXPECT_EQ(result.Result, c.Outcome);
        // Done() and an empty Error go with every outcome but Failed, so keeping a target counts
        // as success with no message.
        EXPECT_EQ(result.Done(), c.Outcome != O::Failed);
        EXPECT_EQ(result.Error.isEmpty(), c.Outcome != O::Failed);
        if (c.ContentAfter) {
            EXPECT_EQ(Read(target), c.ContentAfter);
        } else if (c.Before == Target::DanglingLink) {
            EXPECT_TRUE(QFileInfo(target).isSymLink()) << "the link stays a link";
        } else {
            EXPECT_FALSE(Present(target));
        }
        // Only a real copy is checked for the source's mode; a kept target keeps the mode the test
        // gave it.
        if (c.Outcome == O::Copied) {
            EXPECT_EQ(Mode(target), 0750) << "the copy keeps the source's permissions";
        }
    }
}

TEST(CopyRules, ASourceThatIsNoRegularFileIsSaidToBeSo)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/Tarnvale.ex_");
    // A folder made at the source's name: the copy must refuse it rather than copy a directory.
    QDir().mkpath(source);
    const CopyResult result = CopyKeepingTarget(source, dir.path() + QStringLiteral("/Tarnvale"));
    EXPECT_EQ(result.Result, CopyResult::Outcome::Failed);
    // The refusal's text is compared exactly, since it is what the user is shown.
    EXPECT_EQ(result.Error, "源文件不是普通文件");
}

// SystemText turns a system error into Chinese in two ways: Reason takes an errno number, and
// InChinese finds the system's own strerror text inside a longer message and gives back the reason
// alone.
TEST(SystemText, TheSystemsReasonsReadInChinese)
{
    struct Case {
        int Errno;
        const char* Reason;
    };
    // EBUSY and ETXTBSY share one reason, so two errno values map to the same text.
    const Case cases[] = {
        {ENOSPC, "磁盘空间不足"}, {EACCES, "没有权限"},           {EPERM, "操作不允许"},
        {EROFS, "只读文件系统"},  {ENOENT, "文件或文件夹不存在"}, {EBUSY, "文件正在使用中"},
        {ETXTBSY, "文件正在使用中"}, {ENOTDIR, "路径中的某一级不是文件夹"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        // Reason must return exactly the table's text for each errno.
        EXPECT_EQ(SystemText::Reason(c.Errno), QString::fromUtf8(c.Reason));
        // The same reason told by the system's own text inside a toolkit's message.
        EXPECT_EQ(SystemText::InChinese(QStringLiteral("Failure to write block: ") + QString::fromLocal8Bit(std::strerror(c.Errno))),
                  QString::fromUtf8(c.Reason));
    }
    // An errno missing from the table falls back to a generic reason carrying the number through
    // %1.
    EXPECT_EQ(SystemText::Reason(EHWPOISON), QStringLiteral("系统错误（错误号 %1）").arg(EHWPOISON));
    // A message whose system text matches no known reason becomes the generic reason without a
    // number.
    EXPECT_EQ(SystemText::InChinese(QStringLiteral("Failure to write block: 未知错误")), "系统错误");
    // The code's own English message about an uncreatable folder is translated with its path kept
    // unchanged.
    EXPECT_EQ(SystemText::InChinese(QStringLiteral("cannot create the folder /x/registry")), "不能创建文件夹 /x/registry");
    // Text that is already Chinese passes through unchanged.
    EXPECT_EQ(SystemText::InChinese(QStringLiteral("文件夹名称的两端有空白")), "文件夹名称的两端有空白");
}

// Every row must fail with its Chinese reason and leave no partial file at the target.
TEST(CopyRules, ACopyThatTheSystemRefusesSaysWhyInChineseAndLeavesNoPartOfTheFile)
{
    enum class Cause { FolderLocked, FileTooLarge, FolderMissing };
    struct Case {
        const char* Name;
        Cause What;
        const char* Reason;
    };
    const Case cases[] = {
        {"a folder nobody may change", Cause::FolderLocked, "操作不允许"},
        {"a file larger than the process may write, as on a full disk", Cause::FileTooLarge, "文件太大"},
        {"no folder to copy into", Cause::FolderMissing, "文件或文件夹不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/source");
        // 100000 bytes is far beyond the 4096-byte limit in the FileTooLarge row, so that row's
        // copy fails partway and must remove what it wrote.
        Write(source, QByteArray(100000, 'x'));
        QDir().mkpath(dir.path() + QStringLiteral("/target"));
        QString target = dir.path() + QStringLiteral("/target/file");
        CopyResult result;
        if (c.What == Cause::FolderLocked) {
            // The folder stays immutable only while this branch's scope lasts, so the scratch
            // folder can be removed afterwards.
            ImmutableFolder locked(dir.path() + QStringLiteral("/target"));
            // GTEST_SKIP returns from the whole test, so when immutability is not available the
            // later rows do not run either.
            if (!locked.Ok()) GTEST_SKIP() << "this file system or process cannot make a folder immutable";
            result = CopyKeepingTarget(source, target);
        } else if (c.What == Cause::FileTooLarge) {
            // The limit is active only inside this branch's scope; the row expects the
            // file-too-large reason.
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Active());
            result = CopyKeepingTarget(source, target);
        } else {
            target = dir.path() + QStringLiteral("/none/file");
            result = CopyKeepingTarget(source, target);
        }
        EXPECT_EQ(result.Result, CopyResult::Outcome::Failed);
        EXPECT_EQ(result.Error, QString::fromUtf8(c.Reason));
        // Present being false proves that a failure partway through the copy took back the bytes
        // it had written.
        EXPECT_FALSE(Present(target)) << "no part of the file is left";
    }
}

// Replace starts a new record but carries over Files, Folders and Paths, which only grow and never
// hold duplicates.
TEST(InstallationRecord, TheFolderPageReplacesTheRecordButKeepsWhatEarlierInstallationsWrote)
{
    Places places;
    InstallationRecord record = places.Record();
    // A fresh Places has no record key, and Read reports it as not present.
    EXPECT_FALSE(record.Exists());
    EXPECT_FALSE(record.Read().Present);

    // The third argument lists the folders the folder page made; they go into Folders after the
    // registry's own folder.
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/old/place"), {QStringLiteral("/old")}));
    ASSERT_TRUE(record.WriteUser(QStringLiteral("张伟"), QStringLiteral("北京公司")));
    ASSERT_TRUE(record.WriteLinkDir(QStringLiteral("/apps/Tarnvale 6.04/")));
    ASSERT_TRUE(record.AddFile(QStringLiteral("/old/place/Tarnvale")));
    // A name holding a percent sign and ending in a blank must come back exactly as written.
    ASSERT_TRUE(record.AddFile(QStringLiteral("/old/place/100% sure ")));
    // Adding a listed file again still succeeds but adds no entry, as the two-entry Files check
    // shows.
    ASSERT_TRUE(record.AddFile(QStringLiteral("/old/place/Tarnvale"))) << "listed once";

    InstallationRecord::Contents first = record.Read();
    EXPECT_TRUE(first.Present);
    EXPECT_EQ(first.Version, "6.04");
    EXPECT_EQ(first.Path, "/old/place");
    EXPECT_EQ(first.User, "张伟");
    EXPECT_EQ(first.Company, "北京公司");
    EXPECT_EQ(first.LinkDir, "/apps/Tarnvale 6.04/");
    EXPECT_EQ(first.Files, (QStringList{"/old/place/Tarnvale", "/old/place/100% sure "}));
    const QString registry = places.Environment.RegistryFolder;
    // The registry's folder comes first, having been made by the first write of the record.
    EXPECT_EQ(first.Folders, (QStringList{registry, "/old"})) << "the registry's folder was made for the record";
    EXPECT_EQ(first.Paths, QStringList{"/old/place"});

    // Folders /new and /old are given; /old is already listed, so Folders becomes registry, /old,
    // /new.
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/new"), {QStringLiteral("/new"), QStringLiteral("/old")}));
    const InstallationRecord::Contents second = record.Read();
    EXPECT_EQ(second.Path, "/new");
    // Replace drops User, Company and LinkDir, while the accumulated lists survive.
    EXPECT_EQ(second.User, "") << "the rest of the old record is gone";
    EXPECT_EQ(second.Company, "");
    EXPECT_EQ(second.LinkDir, "");
    EXPECT_EQ(second.Files, first.Files);
    EXPECT_EQ(second.Folders, (QStringList{registry, "/old", "/new"}));
    EXPECT_EQ(second.Paths, (QStringList{"/old/place", "/new"})) << "the earlier installation folder is kept";
    // Replacing with a path already in Paths adds nothing, so the list keeps two entries.
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/old/place"), {}));
    EXPECT_EQ(record.Read().Paths, (QStringList{"/old/place", "/new"})) << "each folder listed once";
}

// The folder page's replacement and the removal's kept lists are written in one go: a write that
// fails at any of its steps leaves the record exactly as it was, never a part of the new one.
TEST(InstallationRecord, AReplacementOrKeptListsThatFailLeaveTheRecordAsItWas)
{
    // Change performs the write under test and reports its error through the pointer; Check
    // inspects the record once a write has succeeded.
    struct Case {
        const char* What;
        std::function<bool(InstallationRecord&, QString*)> Change;
        std::function<void(const InstallationRecord::Contents&)> Check;
    };
    const Case cases[] = {
        {"the folder page replaces the record",
         [](InstallationRecord& r, QString* error) {
             return r.Replace(QStringLiteral("6.05"), QStringLiteral("/new"), {QStringLiteral("/new")}, error);
         },
         [](const InstallationRecord::Contents& c) {
             EXPECT_EQ(c.Path, "/new");
             EXPECT_EQ(c.Files, (QStringList{"/old/place/Tarnvale", "/old/place/Tarnvale.ini"}));
         }},
        {"the removal keeps part of the installation",
         [](InstallationRecord& r, QString* error) {
             return r.KeepOnly({QStringLiteral("/old/place/Tarnvale.ini")}, {QStringLiteral("/old")}, error);
         },
         [](const InstallationRecord::Contents& c) {
             EXPECT_EQ(c.Files, QStringList{"/old/place/Tarnvale.ini"});
             EXPECT_EQ(c.Folders, QStringList{"/old"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Places places;
        InstallationRecord record = places.Record();
        ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/old/place"), {QStringLiteral("/old")}));
        ASSERT_TRUE(record.AddFile(QStringLiteral("/old/place/Tarnvale")));
        ASSERT_TRUE(record.AddFile(QStringLiteral("/old/place/Tarnvale.ini")));
        // The raw bytes of the record's hive file are compared, so even a rewrite with equal
        // content but different bytes would be caught.
        QFile hive(places.Environment.Registry().HiveFile(InstallationRecord::Hive));
        // Reopens the same QFile on each call and closes it, so every comparison reads the file as
        // it stands on disk now.
        auto bytes = [&] {
            hive.open(QIODevice::ReadOnly);
            const QByteArray all = hive.readAll();
            hive.close();
            return all;
        };
        const QByteArray before = bytes();
        // Without a written hive, an empty before and an empty after would match and prove
        // nothing.
        ASSERT_FALSE(before.isEmpty());
        // The disk fails at the first, then the second... write of the hive, until none is left to fail.
        bool done = false;
        // On attempt n the n-th fsync fails with EIO. If a change makes three fsync calls,
        // attempts 1 to 3 fail, and attempt 4 succeeds and sets done; the bound of 50 ends the
        // loop if no attempt ever completes.
        for (int failing = 1; failing < 50 && !done; ++failing) {
            int writes = 0;
            // The hook replaces fsync for every file replacement; the counter restarts at each
            // attempt.
            FileReplacement::SetSync([&](int fd) {
                if (++writes != failing) return ::fsync(fd);
                errno = EIO;
                return -1;
            });
            QString error;
            done = c.Change(record, &error);
            // The hook is removed before any check, so reads and later tests use the real fsync.
            FileReplacement::SetSync({});
            if (done) break;
            // EIO must be reported with its Chinese reason.
            EXPECT_EQ(error, "读写设备出错") << "write " << failing;
            // After any failed step the hive file must be byte for byte what it was.
            EXPECT_EQ(bytes(), before) << "write " << failing << " failed";
        }
        ASSERT_TRUE(done);
        // Confirms that the attempt which succeeded wrote the whole change.
        c.Check(record.Read());
    }
}

// A record lacking the Paths list has its own "path" placed first in the list by the next Replace.
TEST(InstallationRecord, ARecordOlderThanTheListOfInstallationFoldersGivesItsPathToIt)
{
    Places places;
    const RegistryStore store = places.Environment.Registry();
    // As an installer that kept no such list left it.
    ASSERT_TRUE(store.WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath, "Version", "6.04"));
    ASSERT_TRUE(store.WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath, "path", "/older place"));
    // The Files list is a subkey whose values are named by their numbers from 1.
    ASSERT_TRUE(store.WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath + "\\Files", "1",
                                  "/older place/Tarnvale"));
    InstallationRecord record = places.Record();
    // With no Paths subkey, Read gives an empty list and does not derive one from "path".
    EXPECT_TRUE(record.Read().Paths.isEmpty());
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/new"), {}));
    const InstallationRecord::Contents read = record.Read();
    EXPECT_EQ(read.Paths, (QStringList{"/older place", "/new"}));
    EXPECT_EQ(read.Files, QStringList{"/older place/Tarnvale"});
}

TEST(InstallationRecord, ListedPathsComeBackExactlyEvenWithBlanksAtTheirEnd)
{
    Places places;
    InstallationRecord record = places.Record();
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/opt/x"), {}));
    // Folder names a user may type; the registry trims every kind of blank from a value's ends.
    const QStringList paths{QStringLiteral("/tmp/工具\u3000"), QStringLiteral("/tmp/a\v"), QStringLiteral("/tmp/b\f"),
                            QStringLiteral("/tmp/c\u00A0"), QStringLiteral("/tmp/d "), QStringLiteral("/tmp/e\t")};
    for (const QString& path : paths) {
        ASSERT_TRUE(record.AddFolder(path));
        ASSERT_TRUE(record.AddFile(path + QStringLiteral("/Tarnvale")));
    }
    QStringList files;
    for (const QString& path : paths) files << path + QStringLiteral("/Tarnvale");
    const InstallationRecord::Contents read = record.Read();
    // Folders lists the registry's folder, then the paths in the order they were added.
    EXPECT_EQ(read.Folders, QStringList{places.Environment.RegistryFolder} + paths) << "the registry's folder first";
    EXPECT_EQ(read.Files, files);
}

// The record's values lie under a fixed key in the LocalMachine hive, which another reader can
// find without the record class.
TEST(InstallationRecord, ValuesLieWhereTheProgramReadsThem)
{
    Places places;
    InstallationRecord record = places.Record();
    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/"), {}));
    // A store built straight from the folder, so the check does not go through the record's own
    // reading.
    const RegistryStore store(places.Environment.RegistryFolder);
    QString value;
    ASSERT_EQ(store.ReadString(RegistryHive::LocalMachine, QStringLiteral("SOFTWARE\\Corvane\\Tarnvale\\Enterprise"),
                               QStringLiteral("path"), &value),
              RegistryStore::ReadStatus::Ok);
    EXPECT_EQ(value, "/") << "a root folder is written as the label shows it";
    ASSERT_EQ(store.ReadString(RegistryHive::LocalMachine, QStringLiteral("SOFTWARE\\Corvane\\Tarnvale\\Enterprise"),
                               QStringLiteral("Version"), &value),
              RegistryStore::ReadStatus::Ok);
    EXPECT_EQ(value, "6.04");
    // Nothing of the record is written to the CurrentUser hive.
    EXPECT_FALSE(store.KeyExists(RegistryHive::CurrentUser, InstallationRecord::KeyPath));
}

TEST(InstallationRecord, WritersThatMayNotCreateTheKeyCreateNothingAndAPathItCannotHoldIsRefused)
{
    Places places;
    InstallationRecord record = places.Record();
    // WriteLinkDir may not create the key: on a missing record it fails and leaves even the hive
    // file uncreated.
    EXPECT_FALSE(record.WriteLinkDir(QStringLiteral("/apps/x/")));
    EXPECT_FALSE(record.Exists());
    EXPECT_FALSE(QFile::exists(places.Environment.Registry().HiveFile(RegistryHive::LocalMachine)));

    // WriteUser may create the key, even with empty values.
    ASSERT_TRUE(record.WriteUser(QString(), QString())) << "the user page creates the key";
    EXPECT_TRUE(record.Exists());
    EXPECT_EQ(record.Read().User, "");

    ASSERT_TRUE(record.Replace(QStringLiteral("6.04"), QStringLiteral("/kept"), {}));
    // A newline, a trailing blank and a leading blank each make Replace refuse the path, since the
    // registry could not give it back as written.
    for (const char* path : {"/a\nb", "/trailing ", " /leading"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(record.Replace(QStringLiteral("6.04"), QString::fromLatin1(path), {}));
        EXPECT_EQ(record.Read().Path, "/kept") << "the old record stays";
    }

    // Delete succeeds on a missing key, so a repeated removal does not fail.
    ASSERT_TRUE(record.Delete());
    EXPECT_FALSE(record.Exists());
    EXPECT_TRUE(record.Delete()) << "deleting a missing key succeeds";
}

} // namespace
