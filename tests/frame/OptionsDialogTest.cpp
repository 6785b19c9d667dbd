// The options dialog over an installation in a scratch folder: the controls filled from the
// settings, and what OK and Cancel do to "Tarnvale.ini" and to the setting values.
#include "FailingLastStep.h"
#include "FrameTestSupport.h"
#include "IniFile.h"
#include "OptionsChoices.h"
#include "ReadOnlyAttribute.h"
#include "TFMain_mul.h"
#include "TfrmConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace {

const QString Options = QStringLiteral("Options");

QByteArray OptionsText(const std::map<QString, QString>& values)
{
    QByteArray text = "[Options]\r\n";
    for (const auto& [key, value] : values) text += (key + QLatin1Char('=') + value + QStringLiteral("\r\n")).toUtf8();
    return text;
}

// Reads the whole file, or returns an empty array if it cannot be opened. A missing file and an
// empty file therefore compare equal.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts of a combo box's items in index order. Tests compare these with literal lists.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Each test rebuilds the installation and the dialog through Install. A test may call Install
// several times, and each call replaces what the previous one made.
class OptionsDialog : public testing::Test {
protected:
    // The dialog goes before the installation because it was built over that installation's
    // settings.
    void TearDown() override
    {
        dialog.reset();
        installation.reset();
    }
    // Installs with that settings file (none when nullopt) and reads the settings as start-up does.
    void Install(const std::optional<QByteArray>& ini)
    {
        // The earlier installation goes first: its end clears what the new one sets up.
        dialog.reset();
        installation.reset();
        // A nullopt argument gives Ini false, so no file is written. Any value, even an empty
        // array, gives a file with exactly those bytes.
        installation = std::make_unique<TestInstallation>(
            TestInstallation::Contents{.Ini = ini.has_value(), .IniText = ini.value_or(QByteArray())});
        // The dialog is constructed only after both reads. TheControlsShowTheSettings expects its
        // controls, and Settings::MaxFieldLenOfSqlResult, to match the file at that point.
        Settings::ReadInstallation();
        Settings::ReadOptions();
        if (ini) ReadOnlyAttribute::Set(installation->IniPath());
        dialog = std::make_unique<TfrmConfig>();
    }
    // Loads the file from disk on each call, so it sees what the last OK wrote. A failed load is
    // recorded as a test failure, and the read still goes ahead.
    QString Stored(const QString& key) const
    {
        IniFile ini(installation->IniPath());
        EXPECT_TRUE(ini.Load());
        return ini.ReadString(Options, key);
    }
    // Value returns an optional, so an absent key (nullopt) can be told from a key stored with an
    // empty value.
    std::optional<QString> StoredValue(const QString& key) const
    {
        IniFile ini(installation->IniPath());
        EXPECT_TRUE(ini.Load());
        return ini.Value(Options, key);
    }

    // Collects each message the code under test raises, with its text and caption, so tests can
    // count and read them instead of a window appearing.
    RecordingPrompter prompter;
    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<TfrmConfig> dialog;
};

TEST_F(OptionsDialog, TheFormItsListsAndItsFocusOrder)
{
    Install(std::nullopt);
    TfrmConfig& d = *dialog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("选项"));
    EXPECT_EQ(d.Label_title->text(), QStringLiteral("系统参数设置"));
    EXPECT_FALSE(d.Image1->pixmap().isNull());
    // Each check box is paired with the caption it must show. The order here has no bearing on the
    // focus order checked below.
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {d.chkbox_openwithExcel, "导出文件时打开EXCEL打开结果文件"},
        {d.Chkbox_WordsAnalyse, "对SQL语句进行词法分析"},
        {d.Chkbox_ExportWithTblColumn, "导出文件时带表头"},
        {d.Chkbox_autocommit, "自动提交事务"},
        {d.chkbox_sqlschedulereconnect, "SQL 执行计划连接自动恢复"},
    };
    for (const auto& [box, caption] : boxes) EXPECT_EQ(box->text(), QString::fromUtf8(caption));
    EXPECT_EQ(Items(d.cmb_txtfields_separtor), (QStringList{"None", "\"", "'"}));
    EXPECT_EQ(Items(d.cmb_sql_seperatorchar), (QStringList{";", "$$"}));
    const QStringList lengths = Items(d.cmb_MaxFieldLen);
    // 34 items: "512", "1024", then 2048 times 1 through 32. That is 2 + 32 = 34, ending at 2048 ×
    // 32 = 65536.
    ASSERT_EQ(lengths.size(), 34);
    EXPECT_EQ(lengths.mid(0, 4), (QStringList{"512", "1024", "2048", "4096"}));
    EXPECT_EQ(lengths.last(), QStringLiteral("65536"));
    // From index 2 on, item i holds 2048 × (i − 1): index 2 is 2048, index 3 is 4096, and index 33
    // is 65536, the last item checked above.
    for (int i = 2; i < lengths.size(); ++i) EXPECT_EQ(lengths[i].toInt(), 2048 * (i - 1));
    for (QComboBox* box : {d.cmb_txtfields_separtor, d.cmb_sql_seperatorchar, d.cmb_MaxFieldLen})
        EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(d.btnOK->text(), QStringLiteral("确定"));
    EXPECT_EQ(d.btnCancel->text(), QStringLiteral("取消"));

    // Focus and Tab moves need a shown, active window. Until then focusWidget would not be inside
    // the dialog.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const std::vector<QWidget*> order{d.btnOK,
                                      d.btnCancel,
                                      d.chkbox_openwithExcel,
                                      d.Chkbox_WordsAnalyse,
                                      d.Chkbox_ExportWithTblColumn,
                                      d.Chkbox_autocommit,
                                      d.chkbox_sqlschedulereconnect,
                                      d.cmb_txtfields_separtor,
                                      d.cmb_MaxFieldLen,
                                      d.cmb_sql_seperatorchar};
    // OK holds the focus when the dialog opens. Each Tab then moves one step along the list, nine
    // steps in all, ending at the statement separator list.
    EXPECT_EQ(QApplication::focusWidget(), order.front());
    // A failed step names how many Tabs had been pressed, so a wrong order points at the first
    // widget out of place.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " tabs";
    }
    // A fixed dialog border.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
}

TEST_F(OptionsDialog, TheControlsShowTheSettings)
{
    // One row of expected control states for one stored settings text.
    struct Case {
        const char* What;
        std::map<QString, QString> Ini;
        bool Flags[5]; // Excel, words, header, auto-commit, reconnect
        int Separator, Qualifier;
        QString Length;
        int Items = 34;
        int LengthSetting = 0; // the setting afterwards; 0: the length shown
    };
    // "defaults" is an empty section: AutoCommit shows checked, the qualifier shows index 1
    // (double quote) and the length shows 512. Across the cases, Y, y and yes read as on, and N,
    // n, no and x read as off. A stored length that is not an item but lies between items, such as
    // 1536, is kept as a 35th item. A length of 1000 falls back to 512.
    const Case cases[] = {
        {"defaults", {}, {false, false, false, true, false}, 0, 1, "512"},
        {"all on",
         {{"FileOpenByExcelAuto", "Y"}, {"WordsAnalyze", "yes"}, {"ExportWithTblColumn", "y"},
          {"AutoCommit", "Y"}, {"SQLScheduleReconnect", "Y"}, {"indexSepChBetweensql", "1"},
          {"indexTxtFieldsSepartor", "2"}, {"MaxFieldLenOfSqlResult", "65536"}},
         {true, true, true, true, true}, 1, 2, "65536"},
        {"all off",
         {{"FileOpenByExcelAuto", "N"}, {"WordsAnalyze", "x"}, {"ExportWithTblColumn", "n"},
          {"AutoCommit", "N"}, {"SQLScheduleReconnect", "no"}, {"indexSepChBetweensql", "0"},
          {"indexTxtFieldsSepartor", "0"}, {"MaxFieldLenOfSqlResult", "1024"}},
         {false, false, false, false, false}, 0, 0, "1024"},
        {"a length between the items is kept", {{"MaxFieldLenOfSqlResult", "1536"}},
         {false, false, false, true, false}, 0, 1, "1536", 35},
        {"no valid length", {{"MaxFieldLenOfSqlResult", "1000"}}, {false, false, false, true, false}, 0, 1, "512"},
    };
    // Each case calls Install again, so it starts from a fresh installation and a fresh dialog.
    for (const Case& c : cases) {
        // Writes the case's keys with OptionsText, so the file holds exactly these keys in sorted
        // order.
        Install(OptionsText(c.Ini));
        const TfrmConfig& d = *dialog;
        const QCheckBox* boxes[] = {d.chkbox_openwithExcel, d.Chkbox_WordsAnalyse, d.Chkbox_ExportWithTblColumn,
                                    d.Chkbox_autocommit, d.chkbox_sqlschedulereconnect};
        // The message names the case and the box index, because all five boxes share one
        // expectation line.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(boxes[i]->isChecked(), c.Flags[i]) << c.What << ", box " << i;
        EXPECT_EQ(d.cmb_sql_seperatorchar->currentIndex(), c.Separator) << c.What;
        EXPECT_EQ(d.cmb_txtfields_separtor->currentIndex(), c.Qualifier) << c.What;
        EXPECT_EQ(d.cmb_MaxFieldLen->currentText(), c.Length) << c.What;
        EXPECT_EQ(d.cmb_MaxFieldLen->count(), c.Items) << c.What;
        // The setting after reading equals the shown length. A fallback to 512, as for 1000,
        // therefore changes the setting too and does not only change the display.
        EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, c.Length.toInt()) << c.What;
        // The list stays in numeric order.
        const QStringList items = Items(d.cmb_MaxFieldLen);
        // Checks every neighbouring pair as numbers. An inserted length like 1536 must land
        // between 1024 and 2048, not at the end of the list.
        for (int i = 1; i < items.size(); ++i) EXPECT_LT(items[i - 1].toInt(), items[i].toInt()) << c.What;
    }
}

// Starts without any settings file, so the dialog must create one and write every key it owns.
TEST_F(OptionsDialog, OkWithoutASettingsFileWritesAllEightKeys)
{
    Install(std::nullopt);
    ASSERT_FALSE(QFileInfo::exists(installation->IniPath()));
    TfrmConfig& d = *dialog;
    d.Chkbox_WordsAnalyse->setChecked(true);
    d.Chkbox_autocommit->setChecked(false);
    d.cmb_sql_seperatorchar->setCurrentIndex(1);
    d.cmb_txtfields_separtor->setCurrentIndex(2);
    // Selects the existing "4096" item, because the list cannot be edited.
    d.cmb_MaxFieldLen->setCurrentText(QStringLiteral("4096"));
    // A real mouse click on OK, so the button's own signal path runs rather than a direct call to
    // accept.
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Boxes left at their defaults are written as N. The changed AutoCommit is written as N and
    // the changed WordsAnalyze as Y. The two list choices are written as their indexes, 1 and 2.
    const std::map<QString, QString> expected{
        {"FileOpenByExcelAuto", "N"}, {"SQLScheduleReconnect", "N"}, {"WordsAnalyze", "Y"},
        {"ExportWithTblColumn", "N"}, {"AutoCommit", "N"}, {"indexSepChBetweensql", "1"},
        {"indexTxtFieldsSepartor", "2"}, {"MaxFieldLenOfSqlResult", "4096"}};
    IniFile ini(installation->IniPath());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Keys(Options).size(), 8);
    for (const auto& [key, value] : expected) EXPECT_EQ(ini.ReadString(Options, key), value) << key.toStdString();
    EXPECT_FALSE(ini.Value(Options, QStringLiteral("DBObjectsShow")).has_value());
    // The newly created file ends up read-only as well, just like an overwritten one.
    EXPECT_TRUE(ReadOnlyAttribute::IsSet(installation->IniPath()));

    EXPECT_TRUE(Settings::WordsAnalyze);
    EXPECT_FALSE(Settings::AutoCommit);
    // Index 1 of the separator list gives "$$" and index 2 of the qualifier list gives "'", which
    // ties the indexes to the settings.
    EXPECT_EQ(Settings::StatementSeparator, QStringLiteral("$$"));
    EXPECT_EQ(Settings::TextQualifier, QStringLiteral("'"));
    EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 4096);
    // A successful write raises no message.
    EXPECT_TRUE(prompter.Prompts.empty());
}

// The file is rewritten only where a stored text differs from what the dialog would write for the
// value it shows. Keys in other spellings that read the same are left as they are.
TEST_F(OptionsDialog, OkWithoutChangesRewritesOnlyTheQualifierAndTheLength)
{
    // Stored forms that read as the dialog shows them but are not what it would write.
    const std::map<QString, QString> stored{
        {"FileOpenByExcelAuto", "y"}, {"WordsAnalyze", "n"}, {"ExportWithTblColumn", "Y"},
        {"AutoCommit", "y"}, {"SQLScheduleReconnect", "N"}, {"DBObjectsShow", "N"},
        {"indexSepChBetweensql", "1"}, {"indexTxtFieldsSepartor", "01"}, {"MaxFieldLenOfSqlResult", "02048"}};
    // Kept so that the expected text below starts from the same bytes.
    const QByteArray text = OptionsText(stored);
    Install(text);
    // OK without touching a control.
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);

    // Only two keys change. "01" comes back as "0", and the qualifier setting reads as empty,
    // which is the "None" item. "02048" comes back as "2048". DBObjectsShow, which the dialog does
    // not own, stays.
    std::map<QString, QString> after = stored;
    after["indexTxtFieldsSepartor"] = "0";
    after["MaxFieldLenOfSqlResult"] = "2048";
    // A byte-for-byte comparison, so key order, CR LF ends and every untouched line must survive.
    // The writer has to change lines in place rather than rewrite the section.
    EXPECT_EQ(FileBytes(installation->IniPath()), OptionsText(after));
    EXPECT_TRUE(ReadOnlyAttribute::IsSet(installation->IniPath()));
    EXPECT_TRUE(Settings::FileOpenByExcelAuto);
    // An empty string, matching the "None" item at index 0.
    EXPECT_EQ(Settings::TextQualifier, QString());
    EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 2048);
}

// A stored length that is not one of the items is written back unchanged, not moved to a
// neighbouring item.
TEST_F(OptionsDialog, ALengthBetweenTheItemsSurvivesOk)
{
    Install(OptionsText({{"MaxFieldLenOfSqlResult", "1536"}}));
    EXPECT_EQ(dialog->cmb_MaxFieldLen->currentText(), QStringLiteral("1536"));
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_EQ(Stored(QStringLiteral("MaxFieldLenOfSqlResult")), QStringLiteral("1536"));
    EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 1536);
}

// Runs twice: once with the Cancel button and once with Escape. Each round has its own
// installation.
TEST_F(OptionsDialog, CancelAndEscapeChangeNothing)
{
    for (bool escape : {false, true}) {
        Install(QByteArray());
        const QByteArray before = FileBytes(installation->IniPath());
        const bool autoCommit = Settings::AutoCommit;
        const bool wordsAnalyze = Settings::WordsAnalyze;
        const QString qualifier = Settings::TextQualifier;
        TfrmConfig& d = *dialog;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Every box is flipped, so any write or any setting update would show up in the checks
        // below.
        for (QCheckBox* box : {d.chkbox_openwithExcel, d.Chkbox_WordsAnalyse, d.Chkbox_ExportWithTblColumn,
                               d.Chkbox_autocommit, d.chkbox_sqlschedulereconnect})
            box->setChecked(!box->isChecked());
        d.cmb_sql_seperatorchar->setCurrentIndex(1);
        d.cmb_txtfields_separtor->setCurrentIndex(0);
        d.cmb_MaxFieldLen->setCurrentIndex(20);
        // Escape is sent to the dialog itself, and Cancel is clicked, so both ways out take the
        // dialog's own reject path.
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        // The failure message prints the loop flag, telling which way out failed.
        EXPECT_EQ(d.result(), QDialog::Rejected) << escape;
        EXPECT_FALSE(d.isVisible());
        // Neither the file nor any setting below may change when the dialog is left without OK.
        EXPECT_EQ(FileBytes(installation->IniPath()), before);
        EXPECT_EQ(Settings::AutoCommit, autoCommit);
        EXPECT_EQ(Settings::TextQualifier, qualifier);
        EXPECT_EQ(Settings::StatementSeparator, QStringLiteral(";"));
        EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 512);
        EXPECT_EQ(Settings::WordsAnalyze, wordsAnalyze);
    }
}

// A file with bare CR line ends and sections the dialog does not own must read correctly. After
// OK, the only difference in the file must be the one changed value.
TEST_F(OptionsDialog, AFileWithCrLineEndsShowsItsValuesAndOkChangesOnlyItsLine)
{
    // As an old editor saves it: CR alone ends each line, the user's own section after the fonts.
    const QByteArray stored = "[Options]\rFileOpenByExcelAuto=N\rWordsAnalyze=Y\rExportWithTblColumn=N\r"
                              "AutoCommit=Y\rSQLScheduleReconnect=N\rindexSepChBetweensql=1\r"
                              "indexTxtFieldsSepartor=2\rMaxFieldLenOfSqlResult=4096\rDBObjectsShow=Y\r\r"
                              "[Font_SQLInput]\rFontName=Mono\rSize=10\rFontStyle=1\r\r[Mine]\rnote=kept\r";
    // Read with CR alone as the line end. The checks below prove that every key was still found.
    Install(stored);
    TfrmConfig& d = *dialog;
    EXPECT_TRUE(d.Chkbox_WordsAnalyse->isChecked());
    EXPECT_TRUE(d.Chkbox_autocommit->isChecked());
    // indexSepChBetweensql=1 selects "$$", and indexTxtFieldsSepartor=2 selects the single quote.
    EXPECT_EQ(d.cmb_sql_seperatorchar->currentIndex(), 1);
    EXPECT_EQ(d.cmb_txtfields_separtor->currentIndex(), 2);
    EXPECT_EQ(d.cmb_MaxFieldLen->currentText(), QStringLiteral("4096"));

    // The one change: AutoCommit from Y to N.
    d.Chkbox_autocommit->setChecked(false);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    // The expected file differs only in that line. It keeps the CR ends, the font section and the
    // [Mine] section, and it gains no CR LF.
    QByteArray expected = stored;
    expected.replace("AutoCommit=Y\r", "AutoCommit=N\r");
    EXPECT_EQ(FileBytes(installation->IniPath()), expected);
    // A successful write in this format raises no message.
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_TRUE(Settings::WordsAnalyze);
    EXPECT_FALSE(Settings::AutoCommit);
}

TEST_F(OptionsDialog, AFileThatCannotBeWrittenIsReportedAndTheChoicesHoldAllTheSame)
{
    Install(std::nullopt);
    // The installation folder is a file: nothing can be created in it, not even by root.
    QFile blocker(installation->Folder + QStringLiteral("blocked"));
    // Creates an ordinary file named "blocked" inside the installation folder. The paths below run
    // through it as if it were a folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Points the installation path beneath that file, so the settings file's folder cannot exist.
    Settings::InstallPath = installation->Folder + QStringLiteral("blocked/");
    // Any path built from XDG_CONFIG_HOME also runs through the file. A settings write cannot
    // succeed under the user's configuration folder either.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(installation->Folder + QStringLiteral("blocked/config")));
    TfrmConfig& d = *dialog;
    d.Chkbox_ExportWithTblColumn->setChecked(true);
    d.cmb_txtfields_separtor->setCurrentIndex(0);
    d.cmb_MaxFieldLen->setCurrentText(QStringLiteral("8192"));
    QTest::mouseClick(d.btnOK, Qt::LeftButton);

    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(prompter.Prompts[0].Text.startsWith(QStringLiteral("选项未能写入设置文件")))
        << prompter.Prompts[0].Text.toStdString();
    EXPECT_EQ(prompter.Prompts[0].Caption, QStringLiteral("选项"));
    // A failed write still accepts the dialog. The choices take effect as settings for this run:
    // the header flag, an empty qualifier for index 0, and 8192.
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(Settings::ExportWithTblColumn);
    EXPECT_EQ(Settings::TextQualifier, QString());
    EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 8192);
}

// A write that fails at its last step, either the sync or the rename, leaves the old file's bytes
// and no extra file behind. The message it raises carries the system's reason.
TEST_F(OptionsDialog, AWriteWhoseLastStepFailsKeepsTheOldFileAndSaysWhy)
{
    const QByteArray stored = OptionsText({{"WordsAnalyze", "N"}});
    // Each step is checked in its own round with a fresh installation. SCOPED_TRACE names the step
    // in any failure.
    for (const FailingLastStep::Step step : {FailingLastStep::Step::Sync, FailingLastStep::Step::Rename}) {
        SCOPED_TRACE(FailingLastStep::Name(step));
        Install(stored);
        // The prompter is a fixture member and outlives Install, so the previous round's message
        // must be cleared first.
        prompter.Prompts.clear();
        dialog->Chkbox_WordsAnalyse->setChecked(true);
        QString reason;
        {
            // Scoped, so the induced failure ends before the file is read back below.
            FailingLastStep failing(step, installation->IniPath());
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            // If the step is never reached, no failure was injected, and every check below would
            // prove nothing.
            ASSERT_TRUE(failing.Reached()) << "the file system cannot lock a file";
            reason = failing.ErrorText();
        }
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        // The message is the fixed sentence, a blank line, the file path, ": ", and the reason the
        // failed step reported.
        EXPECT_EQ(prompter.Prompts[0].Text, QStringLiteral("选项未能写入设置文件，只在本次运行中有效。\n\n") +
                                                installation->IniPath() + QStringLiteral(": ") + reason);
        // The earlier file's bytes are still there, unchanged.
        EXPECT_EQ(FileBytes(installation->IniPath()), stored);
        // No other file whose name starts with "Tarnvale.ini" remains in the folder after the
        // failed write.
        EXPECT_EQ(QDir(installation->Folder).entryList({QStringLiteral("Tarnvale.ini*")}, QDir::Files),
                  QStringList{QStringLiteral("Tarnvale.ini")});
        // The choice still holds as a setting, though it was never stored.
        EXPECT_TRUE(Settings::WordsAnalyze) << "the choice holds for this run";
    }
}

// The frame's options command builds the dialog over the frame, runs it modally, and frees it
// afterwards.
TEST_F(OptionsDialog, TheFramesOptionsCommandShowsTheDialogModally)
{
    Install(std::nullopt);
    // The fixture's own dialog goes, so the only TfrmConfig left is the one the frame creates.
    dialog.reset();
    TFMain_mul frame;
    bool shown = false;
    WhenModal<TfrmConfig>([&](TfrmConfig& d) {
        shown = true;
        // The frame is the dialog's parent, so it is modal over the frame.
        EXPECT_EQ(d.parentWidget(), &frame);
        d.Chkbox_WordsAnalyse->setChecked(true);
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    // Returns only once the modal dialog has ended.
    frame.mainmenu_tools2_configClick();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Settings::WordsAnalyze);
    EXPECT_EQ(Stored(QStringLiteral("WordsAnalyze")), QStringLiteral("Y"));
    // No TfrmConfig is left among the frame's children once the command returns.
    EXPECT_EQ(frame.findChildren<TfrmConfig*>().size(), 0) << "the dialog is freed after it closes";
}

} // namespace
