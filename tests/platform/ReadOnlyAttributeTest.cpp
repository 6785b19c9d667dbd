// The read-only attribute on the mode bits: set takes every write bit, clear gives the owner's
// back, and neither touches anything but a regular file. Tests run as root, so the bits are read,
// not a write tried.
#include "ReadOnlyAttribute.h"

#include "NotRegularFiles.h"
#include "TestDsn.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReadOnlyAttributeTest : public testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_{QString::fromStdString(TestDsn::ScratchDir()) + "/readonly-XXXXXX"};
};

TEST_F(ReadOnlyAttributeTest, SetTakesEveryWriteBitAndClearGivesTheOwnersBack)
{
    struct Case {
        int before;
        int afterSet;
        int afterClear;
        bool setBefore;
    };
    for (const Case& c : {Case{0664, 0444, 0664, false}, Case{0666, 0444, 0666, false}, Case{0640, 0440, 0640, false},
                          Case{0464, 0444, 0664, true}, Case{0444, 0444, 0644, true}, Case{0400, 0400, 0600, true},
                          Case{0777, 0555, 0777, false}, Case{02664, 02444, 02664, false}}) {
        SCOPED_TRACE(QString::number(c.before, 8).toStdString());
        const QString path = Path("Tarnvale.ini");
        TestFiles::Write(path, "[Options]\n");
        TestFiles::SetMode(path, c.before);
        EXPECT_EQ(ReadOnlyAttribute::IsSet(path), c.setBefore);
        EXPECT_TRUE(ReadOnlyAttribute::Clear(path));
        EXPECT_EQ(TestFiles::Mode(path), c.afterClear);
        EXPECT_FALSE(ReadOnlyAttribute::IsSet(path));
        TestFiles::SetMode(path, c.before);
        EXPECT_TRUE(ReadOnlyAttribute::Set(path));
        EXPECT_EQ(TestFiles::Mode(path), c.afterSet);
        EXPECT_TRUE(ReadOnlyAttribute::IsSet(path));
        // Clearing the attribute after setting it gives the owner write alone.
        EXPECT_TRUE(ReadOnlyAttribute::Clear(path));
        EXPECT_EQ(TestFiles::Mode(path), c.afterSet | 0200);
    }
}

TEST_F(ReadOnlyAttributeTest, NothingButARegularFileIsTouched)
{
    const QString folder = Path("folder.ini");
    ASSERT_TRUE(QDir().mkdir(folder));
    TestFiles::SetMode(folder, 0755);
    const QString pipe = Path("pipe.ini");
    ASSERT_TRUE(NotRegularFiles::MakePipe(pipe));
    TestFiles::SetMode(pipe, 0664);
    const QString socketPath = Path("socket.ini");
    ASSERT_TRUE(NotRegularFiles::MakeSocket(socketPath));
    TestFiles::SetMode(socketPath, 0775);
    // A link stands in the file's place too: the file it names keeps its bits.
    const QString target = Path("elsewhere.ini");
    TestFiles::Write(target, "[Options]\n");
    TestFiles::SetMode(target, 0664);
    const QString link = Path("link.ini");
    ASSERT_TRUE(QFile::link(target, link));

    for (const QString& path : {folder, pipe, socketPath, link, Path("missing.ini")}) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const int before = TestFiles::Mode(path);
        EXPECT_FALSE(ReadOnlyAttribute::Set(path));
        EXPECT_EQ(TestFiles::Mode(path), before);
        EXPECT_FALSE(ReadOnlyAttribute::IsSet(path));
        TestFiles::SetMode(path, before & ~0200);
        const int readOnly = TestFiles::Mode(path);
        EXPECT_FALSE(ReadOnlyAttribute::Clear(path));
        EXPECT_EQ(TestFiles::Mode(path), readOnly);
        TestFiles::SetMode(path, before);
    }
    EXPECT_EQ(TestFiles::Mode(target), 0664);
}

} // namespace
