/*
 * Exercises IniFile against a sample that mixes comments, blank lines, CR LF and LF ends, a last
 * line without an end, a key before any section and a UTF-8 value. Lookups ignore the case of
 * section and key names and trim blanks around values, while writes are checked byte for byte:
 * SetValue changes only its own line, puts a new key after its section's last key and a new
 * section at the end. Each test loads, changes and saves, then loads a second IniFile to confirm
 * the result reads back. Refused names, removals, failed saves and permission bits are covered
 * too.
 */
#include "IniFile.h"

#include "FileSizeLimit.h"
#include "TestDsn.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Comments, blank lines, CR LF and LF lines, a last line without a line end, mixed-case names,
// blanks around values, a key before any section and a UTF-8 value.
const QByteArray kSample =
    "; Tarnvale settings\r\n"
    "stray=before any section\r\n"
    "\r\n"
    "[Options]\r\n"
    "WordsAnalyze = Y \r\n"
    "# a comment with key=value inside\r\n"
    "autocommit=n\r\n"
    "\r\n"
    "[font_sqlinput]\n"
    "FontName=文泉驿微米黑\n"
    "Size=10";

class IniFileTest : public testing::Test {
protected:
    // Each test gets its own temporary folder under the scratch folder, so fixed names such as
    // t.ini never meet a file left by another test.
    QString Path(const QString& name = QStringLiteral("t.ini")) const { return dir_.filePath(name); }
    QTemporaryDir dir_{QString::fromStdString(TestDsn::ScratchDir()) + "/ini-XXXXXX"};
};

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesTrimmed)
{
    TestFiles::Write(Path(), kSample);
    IniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    ASSERT_TRUE(ini.Exists());

    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> value;
    };
    // The comment line holds key=value but is not a key, Size lives only in the other section,
    // stray comes before any header and Missing names no section; each of these yields no value.
    const Case cases[] = {
        {"options", "WORDSANALYZE", QStringLiteral("Y")},
        {"OPTIONS", "AutoCommit", QStringLiteral("n")},
        {"Font_SQLInput", "fontname", QStringLiteral("文泉驿微米黑")},
        {"Font_SQLInput", "Size", QStringLiteral("10")},
        {"Options", "# a comment with key", std::nullopt},
        {"Options", "Size", std::nullopt},
        {"Options", "stray", std::nullopt},
        {"Missing", "WordsAnalyze", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.Value(c.section, c.key), c.value);
    }
    // Sections and Keys give names as spelled in the file and in file order, not as asked; the
    // stray key before the first header belongs to no listed section.
    EXPECT_EQ(ini.Sections(), (QStringList{"Options", "font_sqlinput"}));
    EXPECT_EQ(ini.Keys("OPTIONS"), (QStringList{"WordsAnalyze", "autocommit"}));
}

TEST_F(IniFileTest, WriteChangesOnlyItsOwnLine)
{
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    };
    // Each case starts from a fresh copy of kSample. Changing WordsAnalyze keeps its spelling and
    // the blanks before the value but drops the trailing blank; setting Y over the stored ' Y '
    // counts as equal after trimming, so no byte changes.
    const Case cases[] = {
        {"existing key keeps its spelling and line end", "OPTIONS", "wordsanalyze", "N",
         "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
         "WordsAnalyze = N\r\n"
         "# a comment with key=value inside\r\nautocommit=n\r\n\r\n"
         "[font_sqlinput]\nFontName=文泉驿微米黑\nSize=10"},
        {"new key follows the section's last key", "Options", "MaxFieldLenOfSqlResult", "1024",
         "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
         "WordsAnalyze = Y \r\n# a comment with key=value inside\r\nautocommit=n\r\n"
         "MaxFieldLenOfSqlResult=1024\r\n"
         "\r\n[font_sqlinput]\nFontName=文泉驿微米黑\nSize=10"},
        {"new key after a last line without a line end", "FONT_SQLINPUT", "FontStyle", "5",
         "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
         "WordsAnalyze = Y \r\n# a comment with key=value inside\r\nautocommit=n\r\n\r\n"
         "[font_sqlinput]\nFontName=文泉驿微米黑\nSize=10\nFontStyle=5\n"},
        {"last line without a line end changed", "Font_SQLInput", "size", "12",
         "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
         "WordsAnalyze = Y \r\n# a comment with key=value inside\r\nautocommit=n\r\n\r\n"
         "[font_sqlinput]\nFontName=文泉驿微米黑\nSize=12"},
        {"new section at the end", "Font_DBObject", "FontName", "Sans",
         "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
         "WordsAnalyze = Y \r\n# a comment with key=value inside\r\nautocommit=n\r\n\r\n"
         "[font_sqlinput]\nFontName=文泉驿微米黑\nSize=10\n[Font_DBObject]\nFontName=Sans\n"},
        {"same value leaves every byte", "options", "WordsAnalyze", "Y", kSample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles::Write(Path(), kSample);
        IniFile ini(Path());
        ASSERT_TRUE(ini.Load());
        ASSERT_TRUE(ini.SetValue(c.section, c.key, c.value));
        // Modified must be true only when the bytes differ, so a SetValue that stores the same
        // value does not mark the file changed.
        EXPECT_EQ(ini.Modified(), c.expected != kSample);
        ASSERT_TRUE(ini.Save()) << ini.ErrorText().toStdString();
        EXPECT_EQ(TestFiles::Read(Path()), c.expected);
        // A second object reads the saved file from disk, proving the written line parses back to
        // the value rather than relying on the first object's state.
        IniFile again(Path());
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.ReadString(c.section, c.key), QString::fromUtf8(c.value));
    }
}

// Old editors end lines with CR alone; files pass between systems with CR LF and LF mixed. Each
// reads line by line, and a write changes its own line and keeps every line end as it was.
TEST_F(IniFileTest, LinesEndedByCrCrLfOrLfAreReadAndKept)
{
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray changed;  // after WordsAnalyze := N
        QByteArray appended; // after that and Options/AutoCommit := N and Own/k := v
    };
    // In each expected text an added key ends with the terminator of the key line it follows, and
    // a last line without one first gets the terminator of the line before it: in CR LF, mine=kept
    // gains \r\n and k=v\r\n follows.
    const Case cases[] = {
        {"CR", "[Options]\rWordsAnalyze=Y\rSize=3\r\r[Own]\rmine=kept\r",
         "[Options]\rWordsAnalyze=N\rSize=3\r\r[Own]\rmine=kept\r",
         "[Options]\rWordsAnalyze=N\rSize=3\rAutoCommit=N\r\r[Own]\rmine=kept\rk=v\r"},
        {"CR LF", "[Options]\r\nWordsAnalyze=Y\r\nSize=3\r\n\r\n[Own]\r\nmine=kept",
         "[Options]\r\nWordsAnalyze=N\r\nSize=3\r\n\r\n[Own]\r\nmine=kept",
         "[Options]\r\nWordsAnalyze=N\r\nSize=3\r\nAutoCommit=N\r\n\r\n[Own]\r\nmine=kept\r\nk=v\r\n"},
        {"mixed", "[Options]\rWordsAnalyze=Y\nSize=3\r\n\n[Own]\rmine=kept\n",
         "[Options]\rWordsAnalyze=N\nSize=3\r\n\n[Own]\rmine=kept\n",
         "[Options]\rWordsAnalyze=N\nSize=3\r\nAutoCommit=N\r\n\n[Own]\rmine=kept\nk=v\n"},
        {"LF then CR at the very end", "[Options]\n\rWordsAnalyze=Y\rSize=3\n[Own]\nmine=kept\r",
         "[Options]\n\rWordsAnalyze=N\rSize=3\n[Own]\nmine=kept\r",
         "[Options]\n\rWordsAnalyze=N\rSize=3\nAutoCommit=N\n[Own]\nmine=kept\rk=v\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles::Write(Path(), c.before);
        IniFile ini(Path());
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.Sections(), (QStringList{"Options", "Own"}));
        EXPECT_EQ(ini.Keys("Options"), (QStringList{"WordsAnalyze", "Size"}));
        EXPECT_EQ(ini.ReadString("Options", "WordsAnalyze"), "Y");
        EXPECT_EQ(ini.ReadString("Options", "Size"), "3");
        EXPECT_EQ(ini.ReadString("Own", "mine"), "kept");
        // Bytes must return the loaded text unchanged, so loading alone never normalises line
        // ends.
        EXPECT_EQ(ini.Bytes(), c.before);

        // Lower-case names show the match ignores case while the stored spelling WordsAnalyze is
        // kept.
        ASSERT_TRUE(ini.SetValue("options", "wordsanalyze", "N"));
        ASSERT_TRUE(ini.Save()) << ini.ErrorText().toStdString();
        EXPECT_EQ(TestFiles::Read(Path()), c.changed);

        // The second Save uses the same object, so the expected bytes build on the already changed
        // text.
        ASSERT_TRUE(ini.SetValue("Options", "AutoCommit", "N"));
        ASSERT_TRUE(ini.SetValue("Own", "k", "v"));
        ASSERT_TRUE(ini.Save()) << ini.ErrorText().toStdString();
        EXPECT_EQ(TestFiles::Read(Path()), c.appended);
        IniFile again(Path());
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.ReadString("Options", "AutoCommit"), "N");
        EXPECT_EQ(again.ReadString("Own", "k"), "v");
        EXPECT_EQ(again.ReadString("Own", "mine"), "kept");
    }
}

TEST_F(IniFileTest, NewFileAndEmptyFileGetSectionsAppended)
{
    // A missing file and a zero-byte file both start with no sections; Exists tells them apart,
    // but the saved bytes must be identical.
    for (const bool existsEmpty : {false, true}) {
        SCOPED_TRACE(existsEmpty ? "empty file" : "missing file");
        const QString path = Path(existsEmpty ? "empty.ini" : "new.ini");
        if (existsEmpty) TestFiles::Write(path, "");
        IniFile ini(path);
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.Exists(), existsEmpty);
        ASSERT_TRUE(ini.SetValue("Options", "AutoCommit", "Y"));
        ASSERT_TRUE(ini.SetValue("Options", "WordsAnalyze", "N"));
        ASSERT_TRUE(ini.SetValue("Font_SQLResult", "Size", "9"));
        ASSERT_TRUE(ini.Save());
        // Line ends as in the shipped file.
        EXPECT_EQ(TestFiles::Read(path), "[Options]\r\nAutoCommit=Y\r\nWordsAnalyze=N\r\n[Font_SQLResult]\r\nSize=9\r\n");
    }
}

TEST_F(IniFileTest, NamesAndValuesTheFormatCannotHoldAreRefused)
{
    TestFiles::Write(Path(), kSample);
    IniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case breaks the format one way: an equals sign, an empty key or a leading comment mark
    // would misread as a key, a bracket or a blank name cannot form a header, and CR or LF in a
    // value would split its line.
    for (const Case& c : {Case{"Options", "a=b", "1"}, Case{"Options", "", "1"}, Case{"Options", ";x", "1"},
                          Case{"Opt]ions", "k", "1"}, Case{" ", "k", "1"}, Case{"Options", "k", "two\nlines"},
                          Case{"Options", "k", "cr\r"}}) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value));
    }
    // Refused calls must leave the object as loaded: not marked modified and with the sample's
    // bytes.
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ini.Bytes(), kSample);
}

TEST_F(IniFileTest, RemovingKeysAndSectionsKeepsTheRest)
{
    TestFiles::Write(Path(), kSample);
    IniFile ini(Path());
    ASSERT_TRUE(ini.Load());
    // The second removal of the same key returns false because it is already gone; names match
    // without case.
    EXPECT_TRUE(ini.RemoveKey("options", "AUTOCOMMIT"));
    EXPECT_FALSE(ini.RemoveKey("options", "AUTOCOMMIT"));
    EXPECT_TRUE(ini.RemoveSection("FONT_SQLINPUT"));
    // The removed section takes its header and every line under it; the blank line before it
    // stays, and so does the comment holding key=value in Options.
    EXPECT_EQ(ini.Bytes(), "; Tarnvale settings\r\nstray=before any section\r\n\r\n[Options]\r\n"
                           "WordsAnalyze = Y \r\n# a comment with key=value inside\r\n\r\n");
}

TEST_F(IniFileTest, FailuresAreReportedAndLeaveTheFileAlone)
{
    // A folder that does not exist cannot take the file.
    IniFile nowhere(Path("missing-folder/t.ini"));
    // Load succeeds for a path whose folder is missing, treating it as a new empty file; only Save
    // fails.
    ASSERT_TRUE(nowhere.Load());
    ASSERT_TRUE(nowhere.SetValue("Options", "AutoCommit", "Y"));
    EXPECT_FALSE(nowhere.Save());
    EXPECT_FALSE(nowhere.ErrorText().isEmpty());

    // A folder in the file's place can be neither read nor replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
    IniFile folder(Path("folder.ini"));
    // Unlike a missing file, a folder at the path makes Load fail, and Save must not replace it.
    EXPECT_FALSE(folder.Load());
    EXPECT_FALSE(folder.ErrorText().isEmpty());
    ASSERT_TRUE(folder.SetValue("Options", "AutoCommit", "Y"));
    EXPECT_FALSE(folder.Save());
    EXPECT_TRUE(QFileInfo(Path("folder.ini")).isDir());

    // A disk that takes only the first bytes of the new text: the old file stays whole.
    TestFiles::Write(Path(), kSample);
    IniFile partly(Path());
    ASSERT_TRUE(partly.Load());
    ASSERT_TRUE(partly.SetValue("Options", "AutoCommit", "Y"));
    bool saved = true;
    {
        // 16 bytes is far shorter than the sample, so Save's new text is cut off partway; the
        // limit is scoped to this block so the reads and listing after it are not restricted.
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        saved = partly.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(partly.ErrorText(), "文件太大");
    EXPECT_EQ(TestFiles::Read(Path()), kSample);
    // Only t.ini may remain: a partly written new text must not be left beside the original.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"t.ini"}) << "no file left aside";
}

TEST_F(IniFileTest, SaveKeepsThePermissionBits)
{
    // The modes differ in group and other bits, so a save that created a fresh file with default
    // permissions would show a different mode.
    for (const int mode : {0640, 0604, 0660}) {
        SCOPED_TRACE(mode);
        TestFiles::Write(Path(), kSample);
        TestFiles::SetMode(Path(), mode);
        IniFile ini(Path());
        ASSERT_TRUE(ini.Load());
        ASSERT_TRUE(ini.SetValue("Options", "AutoCommit", "Y"));
        ASSERT_TRUE(ini.Save());
        EXPECT_EQ(TestFiles::Mode(Path()), mode);
    }
}

} // namespace
