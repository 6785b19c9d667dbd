/*
 * Checks that FileReplacement refuses any path holding something other than a regular file, and
 * still writes a regular file or a new name through Open, Write and Commit. For each kind
 * NotRegularFiles can make (named pipe, socket, folder, device), the refusal text must equal
 * NotRegularFileReason, and Open, Write and Commit must all fail. The node's type must be
 * unchanged afterwards, and the folder listing must show no extra entry. The listing grows with
 * each kind, so every iteration expects all earlier targets plus its own.
 */
#include "FileReplacement.h"

#include "NotRegularFiles.h"
#include "TestDsn.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Whatever stands at the name and is not a regular file stays as it is: the write is refused
// before anything is written aside.
TEST(FileReplacementTest, OnlyARegularFileIsReplaced)
{
    QTemporaryDir dir(QString::fromStdString(TestDsn::ScratchDir()) + "/replace-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* kind;
        const char* reason;
    } reasons[] = {{"named pipe", "命名管道"}, {"socket", "套接字"}, {"folder", "文件夹"}, {"device", "设备"}};
    QStringList names;
    int i = 0;
    for (const NotRegularFiles::Kind& kind : NotRegularFiles::Kinds) {
        SCOPED_TRACE(kind.Name);
        ASSERT_STREQ(reasons[i].kind, kind.Name);
        const QString path = dir.filePath(QStringLiteral("target%1").arg(i));
        ASSERT_TRUE(kind.Make(path));
        names << QStringLiteral("target%1").arg(i);
        const unsigned type = NotRegularFiles::TypeOf(path);
        EXPECT_EQ(FileReplacement::NotRegularFileReason(path),
                  QStringLiteral("不是普通文件，而是一个") + QString::fromUtf8(reasons[i].reason));
        FileReplacement file(path);
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(file.ErrorText(), FileReplacement::NotRegularFileReason(path));
        EXPECT_FALSE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(NotRegularFiles::TypeOf(path), type);
        // System and Hidden are included so that a pipe, socket, device or dot-file put aside
        // would be listed; names holds every target made so far, because earlier ones stay in the
        // folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  names)
            << "nothing written aside";
        ++i;
    }

    // A regular file and a new name are written.
    for (const QString& name : {QStringLiteral("kept.txt"), QStringLiteral("new.txt")}) {
        const QString path = dir.filePath(name);
        // Only kept.txt is made beforehand, so the loop covers both replacing old contents and
        // creating a file where there was none.
        if (name == "kept.txt") TestFiles::Write(path, "old");
        EXPECT_EQ(FileReplacement::NotRegularFileReason(path), QString());
        FileReplacement file(path);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new", 3));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(TestFiles::Read(path), "new");
    }
}

} // namespace
