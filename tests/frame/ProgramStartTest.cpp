// The program as a user starts it: the frame's start-up, the connect dialog, opening, running,
// stopping and closing query windows, and the frame's close, over real SQLite and PostgreSQL
// data sources and the real widgets.
#include "CommandImage.h"
#include "DefaultWindowSize.h"
#include "DisconnectedCommands.h"
#include "FrameTestSupport.h"
#include "KeywordLists.h"
#include "KeywordTables.h"
#include "MuliThread.h"
#include "ObjectBrowserNodes.h"
#include "OwnPgServer.h"
#include "OstrelLibrary.h"
#include "ProgramGlobals.h"
#include "ProgramStart.h"
#include "ReadOnlyAttribute.h"
#include "ResultGrid.h"
#include "ResultGridModel.h"
#include "ScriptedFileChooser.h"
#include "ScriptedFontChooser.h"
#include "SilentServer.h"
#include "ConnectionAttempt.h"
#include "ResultPageControl.h"
#include "StatusPanelBar.h"
#include "TFMain.h"
#include "TFMain_mul.h"
#include "TestConnection.h"
#include "TestDsn.h"
#include "Tfrm_connect.h"
#include "TfrmSqlSchedule.h"
#include "QtFileChooser.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTableView>
#include <QTimeEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

namespace {

using Dialog = std::function<void(Tfrm_connect&)>;

// Types into the dialog as a user does: the data source into the box, Enter, the user, Enter,
// the password, Enter (which runs the test login).
Dialog Login(const QString& dsn, const QString& user = {}, const QString& password = {})
{
    // The returned function captures the strings by value, so it can run after the caller's
    // arguments are gone.
    return [=](Tfrm_connect& d) {
        QLineEdit* box = d.ComboBox_odbc->lineEdit();
        box->selectAll();
        QTest::keyClicks(box, dsn);
        QTest::keyClick(box, Qt::Key_Return);
        // Enter in the data-source box moves focus to the user box, and Enter there moves it to
        // the password box.
        EXPECT_EQ(d.focusWidget(), d.Edit_user);
        d.Edit_user->selectAll();
        QTest::keyClicks(d.Edit_user, user);
        QTest::keyClick(d.Edit_user, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.Edit_pwd);
        d.Edit_pwd->selectAll();
        QTest::keyClicks(d.Edit_pwd, password);
        QTest::keyClick(d.Edit_pwd, Qt::Key_Return);
        // A failed login keeps the dialog: it is cancelled so that the caller goes on.
        if (d.isVisible()) d.btnCancel->click();
    };
}

// Ends the connect dialog with Cancel, so the program starts without a connection.
Dialog Cancel()
{
    return [](Tfrm_connect& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); };
}

// TestDsn returns byte strings, taken here as Latin-1.
QString SQLiteDsn() { return QString::fromLatin1(TestDsn::SQLiteDsn()); }
QString PgDsn() { return QString::fromLatin1(TestDsn::PgDsn()); }

// Starts the whole program over a fresh installation. The fixture holds the frame that start-up
// returns, and it answers file dialogs and messages from scripts.
class ProgramTest : public testing::Test {
protected:
    // The frame closes first, and the installation it was started over goes afterwards.
    void TearDown() override
    {
        CloseFrame();
        installation.reset();
    }

    // The handler must be registered before ProgramStart::Start, because start-up shows the
    // connect dialog modally. Test 547 sees the frame up behind that dialog.
    void StartProgram(const TestInstallation::Contents& contents, const Dialog& onDialog)
    {
        installation = std::make_unique<TestInstallation>(contents);
        // The handler runs when the connect dialog turns modal during start-up.
        WhenModal<Tfrm_connect>(onDialog);
        // The fixture takes ownership of the frame that start-up returns.
        frame.reset(ProgramStart::Start());
        Settle();
    }
    // An ASSERT here ends only this helper, not the calling test. Callers that go on to use
    // Window(0) then meet a null pointer.
    void StartConnected(const QString& dsn, const QString& user = {}, const QString& password = {})
    {
        StartProgram({}, Login(dsn, user, password));
        ASSERT_EQ(frame->QueryWindows().size(), 1) << "the first query window did not open";
    }
    // The :: calls the free function from the support header. Without it the call would be this
    // member calling itself.
    void CloseFrame() { ::CloseFrame(frame); }
    // The connect command from the frame's menu.
    void Connect(const Dialog& onDialog)
    {
        // Registered before the menu action, because triggering it shows the dialog modally at
        // once.
        WhenModal<Tfrm_connect>(onDialog);
        frame->mainmenu_file_connect->trigger();
        Settle();
    }

    // QList::value returns nullptr for an index that does not exist, so Window(5) with one window
    // gives null rather than crashing.
    TFMain* Window(int i) const { return frame->QueryWindows().value(i); }
    TFMain* Active() const { return frame->ActiveQueryWindow(); }
    // Closes the sub-window that holds the query window, the same path the user's close button
    // takes.
    void CloseWindow(TFMain* w)
    {
        ASSERT_NE(frame->SubWindowOf(w), nullptr);
        // Closing the sub-window runs the window's own close handling, including any commit
        // question, as test 1137 shows.
        frame->SubWindowOf(w)->close();
        Settle();
    }

    // F5 as the user presses it in the editor.
    void PressF5(TFMain* w)
    {
        // The frame must be active, or the key event would not reach the editor that holds the
        // focus.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        w->RichEdit_sql->setFocus();
        QTest::keyClick(w->RichEdit_sql, Qt::Key_F5);
    }
    // The run has ended when its counter is back at zero and the worker pointer is null. A
    // QPointer becomes null once the worker object is deleted.
    static bool WaitRunEnd(TFMain* w, int milliseconds = 30000)
    {
        // Returns false after the timeout, so callers can ASSERT on it.
        return WaitUntil([w] { return w->RunCounter == 0 && w->RunWorker.isNull(); }, milliseconds);
    }
    // One entry per line of the messages pane. A trailing newline gives an empty last entry.
    QStringList Messages(TFMain* w) const { return w->RichEdit_result->toPlainText().split(QLatin1Char('\n')); }
    QStringList Pages(TFMain* w) const
    {
        QStringList pages;
        for (int i = 0; i < w->PageControl_result->count(); ++i) pages << w->PageControl_result->tabText(i);
        return pages;
    }
    QStringList WindowItems() const
    {
        QStringList texts;
        for (QAction* a : frame->N_windows->actions()) texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    }
    // Null when the menu has fewer items.
    QAction* WindowItem(int i) const { return frame->N_windows->actions().value(i); }

    RecordingPrompter prompter;
    // Answers the program's file dialogs from a script. Accept and Cancel set the next answer, and
    // Requests records what was asked.
    ScriptedFileChooser files;
    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<TFMain_mul> frame;
};

// A keyword table is empty when every bucket's head is null.
bool TableIsEmpty(TKeywordTable* table)
{
    for (const TKeywordNode* head : table->Buckets())
        if (head) return false;
    return true;
}

// With no settings file, no keyword files and no search library, start-up still shows the frame
// and the connect dialog, and uses built-in defaults throughout.
TEST_F(ProgramTest, StartsWithoutSettingsFileKeywordFilesOrSearchLibrary)
{
    bool dialogShown = false;
    // All three optional parts of the installation are left out.
    StartProgram({.Ini = false, .KeywordFiles = false, .SearchLibrary = false}, [&](Tfrm_connect& d) {
        dialogShown = true;
        EXPECT_EQ(d.windowTitle(), "连接数据库");
        EXPECT_TRUE(d.btnOK->isEnabled());
        EXPECT_TRUE(d.btnCancel->isEnabled());
        QStringList items;
        for (int i = 0; i < d.ComboBox_odbc->count(); ++i) items << d.ComboBox_odbc->itemText(i);
        // The list offers the SQLite test data source, and no item is chosen in advance.
        EXPECT_TRUE(items.contains(QString::fromLatin1(TestDsn::SQLite))) << items.join(',').toStdString();
        EXPECT_EQ(d.ComboBox_odbc->currentIndex(), -1) << "nothing is pre-selected";
        // The frame is up behind the dialog, without a connection.
        ASSERT_NE(FMain_mul, nullptr);
        EXPECT_TRUE(FMain_mul->isVisible());
        EXPECT_EQ(FMain_mul->windowTitle(), " Tarnvale");
        ExpectDisconnectedState(*FMain_mul);
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(FMain_mul, frame.get());
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    // A cancelled connect uses no window number.
    EXPECT_EQ(WindowCounter, 0);
    EXPECT_EQ(QApplication::applicationName(), "Tarnvale");
    EXPECT_TRUE(frame->isMaximized());
    ExpectDisconnectedState(*frame);
    EXPECT_FALSE(frame->panel_DbObject->isVisible());
    EXPECT_TRUE(prompter.Prompts.empty());

    // Without the library, its search function stays unloaded.
    EXPECT_FALSE(OstrelLibrary::IsLoaded());
    // Keyword kinds 1 through 8 each get a list and a table, and both stay empty without the
    // keyword files.
    for (int kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(KeywordListOfKind(kind), nullptr);
        EXPECT_TRUE(KeywordListOfKind(kind)->empty());
        ASSERT_NE(KeywordTableOfKind(kind), nullptr);
        EXPECT_TRUE(TableIsEmpty(KeywordTableOfKind(kind)));
    }
    // The built-in defaults when there is no settings file.
    EXPECT_EQ(Settings::StatementSeparator, ";");
    EXPECT_EQ(Settings::TextQualifier, "\"");
    EXPECT_EQ(Settings::MaxFieldLenOfSqlResult, 512);
    EXPECT_TRUE(Settings::DBObjectsShow);
    EXPECT_TRUE(Settings::AutoCommit);
    EXPECT_FALSE(Settings::WordsAnalyze) << "without the setting keywords stay uncoloured";
    EXPECT_FALSE(Settings::SqlEditorFont.Present);
    EXPECT_EQ(Settings::InstallPath, installation->Folder);

    // Closing writes nothing when no settings file was there, and it frees the keyword tables.
    CloseFrame();
    // The close writes no settings file when there was none before.
    EXPECT_FALSE(QFile::exists(installation->IniPath())) << "closing creates no settings file";
    EXPECT_EQ(KeywordTableOfKind(1), nullptr);
}

// A full installation loads the library, keyword files and settings. The close frees them all and
// leaves the settings file byte-identical and read-only.
TEST_F(ProgramTest, FullInstallationLoadsEverythingAndTheCloseFreesItAgain)
{
    StartProgram({.SearchLibrary = true}, Cancel());
    // Read right after start-up. The close must leave exactly these bytes.
    const QByteArray iniBefore = [&] {
        QFile f(installation->IniPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_TRUE(OstrelLibrary::IsLoaded());
    EXPECT_NE(OstrelLibrary::SeekForwardProc(), nullptr);
    for (int kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(KeywordListOfKind(kind)->empty());
        ASSERT_NE(KeywordTableOfKind(kind), nullptr);
        EXPECT_FALSE(TableIsEmpty(KeywordTableOfKind(kind)));
    }
    // The shipped settings file provides the editor font.
    EXPECT_TRUE(Settings::SqlEditorFont.Present);
    EXPECT_TRUE(Settings::WordsAnalyze) << "the shipped settings colour keywords";
    EXPECT_EQ(Settings::VersionText, "1.0");
    // The show command is checked from the setting, although the panel stays hidden without a
    // window.
    EXPECT_TRUE(frame->menu_tools_dbobject_show->isChecked());
    EXPECT_FALSE(frame->menu_tools_dbobject_hide->isChecked());
    EXPECT_FALSE(frame->panel_DbObject->isVisible()) << "without a query window the browser stays hidden";

    CloseFrame();
    EXPECT_FALSE(OstrelLibrary::IsLoaded());
    EXPECT_EQ(OstrelLibrary::SeekForwardProc(), nullptr);
    for (int kind = 1; kind <= 8; ++kind) {
        EXPECT_EQ(KeywordTableOfKind(kind), nullptr);
        EXPECT_TRUE(KeywordListOfKind(kind)->empty());
    }
    QFile after(installation->IniPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Nothing changed during the run, so the close does not write the file.
    EXPECT_EQ(after.readAll(), iniBefore) << "nothing changed, nothing written";
    EXPECT_TRUE(ReadOnlyAttribute::IsSet(installation->IniPath()));
}

// Hiding the object browser changes the setting at once. The close then writes it into the file
// with a CR LF end and sets the read-only attribute again.
TEST_F(ProgramTest, TheObjectBrowserVisibilityIsWrittenAtCloseWhenItChanged)
{
    StartConnected(SQLiteDsn());
    EXPECT_TRUE(frame->panel_DbObject->isVisible());
    // The hide command acts on the panel and the setting together.
    frame->menu_tools_dbobject_hide->trigger();
    EXPECT_FALSE(frame->panel_DbObject->isVisible());
    EXPECT_FALSE(Settings::DBObjectsShow);
    CloseFrame();
    QFile after(installation->IniPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray text = after.readAll();
    // The close wrote the new value with CR LF, and no "Y" form remains.
    EXPECT_TRUE(text.contains("DBObjectsShow=N\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("DBObjectsShow=Y"));
    EXPECT_TRUE(ReadOnlyAttribute::IsSet(installation->IniPath()));
}

// A login the driver refuses: its message, the dialog's caption, the entries kept for a retry.
struct RefusedLogin {
    const char* Name;
    bool Pg;
    const char* Dsn;  // null: the case's database
    const char* User;
    // A piece of text the driver's message must contain.
    const char* MessagePart;
};

// The ProgramTest fixture, run once per RefusedLogin value.
class RefusedLoginTest : public ProgramTest, public testing::WithParamInterface<RefusedLogin> {};

// A refused login shows the driver's text with a wait pointer up, then restores the pointer, frees
// the test login's handles, records no connection, and keeps the dialog with its entries for
// another try.
TEST_P(RefusedLoginTest, ShowsTheDriversMessageAndKeepsTheDialog)
{
    const RefusedLogin& c = GetParam();
    // The case's own data-source name, or else the test data source of the case's driver.
    const QString dsn = c.Dsn ? QString::fromLatin1(c.Dsn) : (c.Pg ? PgDsn() : SQLiteDsn());
    bool retried = false;
    prompter.OnMessage = [](const PromptRecord&) {
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        if (QApplication::overrideCursor()) {
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
    };
    // Types without Enter and then clicks OK, so the button's own path runs the test login.
    StartProgram({}, [&](Tfrm_connect& d) {
        QTest::keyClicks(d.ComboBox_odbc->lineEdit(), dsn);
        QTest::keyClicks(d.Edit_user, QString::fromLatin1(c.User));
        QTest::keyClicks(d.Edit_pwd, "secret");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        EXPECT_TRUE(prompter.Prompts[0].Text.contains(QString::fromLatin1(c.MessagePart)))
            << prompter.Prompts[0].Text.toStdString();
        EXPECT_EQ(prompter.Prompts[0].Caption, "连接数据库");
        EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
        EXPECT_TRUE(d.isVisible()) << "a failed login keeps the dialog";
        EXPECT_EQ(d.ComboBox_odbc->currentText(), dsn);
        EXPECT_EQ(d.Edit_user->text(), QString::fromLatin1(c.User));
        EXPECT_EQ(d.Edit_pwd->text(), "secret");
        // After a refusal nothing describes a connection: neither the dialog's key nor the globals
        // a new window would be opened from.
        EXPECT_TRUE(d.ConnectionKey.isEmpty());
        EXPECT_TRUE(NewConnectionKey.isEmpty() && NewConnectionUser.isEmpty() && NewConnectionPassword.isEmpty() &&
                    NewConnectionDSN.isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is restored";
        // The refused test login leaves no environment or connection handle open.
        EXPECT_TRUE(d.hEnv == SQL_NULL_HENV && d.hDbc == SQL_NULL_HDBC) << "the test login's handles are freed";
        // The user corrects the entries and tries again.
        retried = true;
        // Clears the hook so it does not run during the retry.
        prompter.OnMessage = nullptr;
        // Login selects each box's text before typing, so it replaces the refused entries.
        Login(SQLiteDsn())(d);
    });
    EXPECT_TRUE(retried);
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    EXPECT_EQ(Window(0)->DSN, SQLiteDsn());
    // Only the successful login used a window number.
    EXPECT_EQ(WindowCounter, 1);
}

// An unknown PostgreSQL role, whose name must appear in the message, and an unknown data source on
// the SQLite side, which must give the driver manager's "Data source name not found". The last
// argument names each instance after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Drivers, RefusedLoginTest,
    testing::Values(RefusedLogin{"UnknownRole", true, nullptr, "tv_no_such_role", "tv_no_such_role"},
                    RefusedLogin{"UnknownDataSource", false, "TarnvaleNoSuchSource", "", "Data source name not found"}),
    [](const testing::TestParamInfo<RefusedLogin>& info) { return std::string(info.param.Name); });

// The editor and the messages pane get the same fixed-width Chinese face whether the settings file
// names the shipped font, 宋体, or nothing at all.
TEST_F(ProgramTest, EditorAndMessagesShowAChineseFaceWithFixedWidthLetters)
{
    // Both font sections name 宋体, with sizes 10 and 9 and style 0.
    const QByteArray songTi = "[Options]\r\n\r\n[Font_SQLInput]\r\nFontName=宋体\r\nSize=10\r\nFontStyle=0\r\n\r\n"
                              "[Font_SQLResult]\r\nFontName=宋体\r\nSize=9\r\nFontStyle=0\r\n";
    struct Case {
        const char* what;
        TestInstallation::Contents contents;
    };
    // The shipped file, a file naming 宋体, and no file at all, where the windows keep their own
    // fonts.
    const Case cases[] = {
        {"the shipped settings file", {}},
        {"宋体 in the settings file", {.IniText = songTi}},
        {"no settings file: the windows' own 宋体", {.Ini = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram(c.contents, Login(SQLiteDsn()));
        ASSERT_EQ(frame->QueryWindows().size(), 1);
        // Both the SQL editor and the messages pane are checked.
        for (const QWidget* text : std::initializer_list<const QWidget*>{Window(0)->RichEdit_sql, Window(0)->RichEdit_result}) {
            const QFontInfo face(text->font());
            // QFontInfo gives the face actually chosen, not the one asked for. Equal widths for
            // 'i' and 'W' show that the letters are fixed-width.
            EXPECT_EQ(face.family(), "WenQuanYi Micro Hei Mono") << text->objectName().toStdString();
            const QFontMetrics metrics(text->font());
            EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W')) << "fixed-width letters";
        }
        // Each case closes the frame and drops its installation, so the next StartProgram starts
        // from nothing. TearDown handles only what the last case leaves.
        CloseFrame();
        installation.reset();
    }
}

// Cancelling any of the three font dialogs, with or without font sections in the file, leaves the
// settings file text as it was.
TEST_F(ProgramTest, ACancelledFontDialogLeavesTheSettingsFileAsItWas)
{
    struct Case {
        const char* what;
        QByteArray ini;
    };
    // A file with no font sections, and one with all three sections and styles 0, 1 and 2.
    const Case cases[] = {
        {"no font sections", "[Options]\r\nAutoCommit=Y\r\n"},
        {"every font section",
         "[Options]\r\n[Font_SQLInput]\r\nFontName=DejaVu Sans\r\nSize=10\r\nFontStyle=0\r\n"
         "[Font_SQLResult]\r\nFontName=DejaVu Sans\r\nSize=9\r\nFontStyle=1\r\n"
         "[Font_DBObject]\r\nFontName=DejaVu Sans\r\nSize=11\r\nFontStyle=2\r\n"},
    };
    // The three font commands: two on the query window, one on the frame. Each is given both
    // objects so they can share one loop.
    const std::pair<const char*, std::function<void(TFMain_mul&, TFMain&)>> dialogs[] = {
        {"messages", [](TFMain_mul&, TFMain& w) { w.N_richeditresult_font->trigger(); }},
        {"editor", [](TFMain_mul&, TFMain& w) { w.N_richeditsql_fontClick(); }},
        {"object browser", [](TFMain_mul& f, TFMain&) { f.N_SetFontDBObjectClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram({.IniText = c.ini}, Login(SQLiteDsn()));
        ASSERT_EQ(frame->QueryWindows().size(), 1);
        // Answers the font dialogs the commands open and records their object names.
        ScriptedFontChooser fonts;
        for (const auto& [name, open] : dialogs) {
            SCOPED_TRACE(name);
            open(*frame, *Window(0));
            QFile file(installation->IniPath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Compared after each command, so a write by any one of the three dialogs is caught.
            EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8(c.ini));
        }
        // One dialog per command, in the order they were opened.
        EXPECT_EQ(fonts.Names, (QStringList{"FontDialog_richedit_result", "FontDialog_richedit_sql", "FontDialog_treeview"}));
        CloseFrame();
        installation.reset();
    }
}

// After start-up the toolkit's own standard texts are in Chinese: button labels, the file dialog
// and the font dialog.
TEST_F(ProgramTest, TheToolkitsOwnTextsAreChinese)
{
    StartProgram({}, Cancel());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    QFileDialog files;
    // Non-native dialogs are built from the toolkit's own widgets, so their texts come from its
    // translations.
    files.setOption(QFileDialog::DontUseNativeDialog);
    // The toolkit's internal object name for the file dialog's "look in" label.
    const QLabel* lookIn = files.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), "查找范围：");
    QFontDialog fonts;
    fonts.setOption(QFontDialog::DontUseNativeDialog);
    EXPECT_EQ(fonts.windowTitle(), "选择字体");
}

// The schedule dialog's date and time fields, the calendar, and the file dialog all use a Chinese
// locale, whatever locale the machine has.
TEST_F(ProgramTest, DatesCalendarsAndFileDialogsSpeakChineseWhateverTheMachinesLocale)
{
    // On a Chinese machine this test could not tell the program's locale from the machine's.
    if (QLocale::system().language() == QLocale::Chinese) GTEST_SKIP() << "the machine's own locale is Chinese";
    StartConnected(SQLiteDsn());
    ASSERT_NE(Window(0), nullptr);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Built on the first query window, with the frame as parent.
    TfrmSqlSchedule schedule(*Window(0), frame.get());
    schedule.show();
    Settle();
    EXPECT_EQ(schedule.DateTimePicker_date->locale(), chinese);
    EXPECT_EQ(schedule.DateTimePicker_time->locale(), chinese);
    QCalendarWidget* calendar = schedule.DateTimePicker_date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    // December 2026, so the month button must show the twelfth month's name.
    calendar->setCurrentPage(2026, 12);
    const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "十二月");
    const auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList dayNames;
    // Row 0 of the calendar's view holds the day-name header. Column 0 is skipped.
    for (int column = 1; column < days->model()->columnCount(); ++column)
        dayNames << days->model()->index(0, column).data().toString();
    EXPECT_TRUE(dayNames.contains("周一")) << dayNames.join(' ').toStdString();
    schedule.close();

    // The program's file dialog: a folder's type, a file's size and date in the same locale.
    QTemporaryDir folder;
    // One folder and one file give the view exactly two rows to wait for.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("scripts")));
    QFile script(folder.filePath(QStringLiteral("a.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // 2048 bytes, so the size column has a known value to compare with the locale's own
    // formatting.
    script.write(QByteArray(2048, 'x'));
    script.close();
    // Maps each row's name to its size, type and date columns.
    std::map<QString, QStringList> rows;  // name: size, type, date
    // The file system model fills its rows asynchronously, so the handler waits up to 5 seconds
    // for both. It then reads columns 1 to 3 of each row and rejects the dialog.
    WhenModal<QFileDialog>([&rows](QFileDialog& files) {
        auto* view = files.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (view) {
            EXPECT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) == 2; }, 5000));
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                auto cell = [&](int column) { return view->model()->index(row, column, view->rootIndex()).data().toString(); };
                rows[cell(0)] = QStringList{cell(1), cell(2), cell(3)};
            }
        }
        // Rejecting makes Choose report that nothing was accepted.
        files.reject();
    });
    // The program's real chooser, not the scripted one the fixture holds, so a real QFileDialog
    // opens.
    QtFileChooser chooser;
    FileChooser::Request request;
    request.Name = QStringLiteral("OpenDialog_test");
    request.Folder = folder.path();
    // Runs the dialog modally. The handler above acts inside this call.
    EXPECT_FALSE(chooser.Choose(request).Accepted);
    // The date the Chinese locale's short format gives for a file's modification time, which is
    // what the view must show.
    auto dateOf = [&](const QString& name) {
        return chinese.toString(QFileInfo(folder.filePath(name)).lastModified(), QLocale::ShortFormat);
    };
    ASSERT_EQ(rows.size(), 2u);
    // A folder has an empty size column.
    EXPECT_EQ(rows[QStringLiteral("scripts")], (QStringList{QString(), QStringLiteral("文件夹"), dateOf(QStringLiteral("scripts"))}));
    const QStringList file = rows[QStringLiteral("a.sql")];
    ASSERT_EQ(file.size(), 3);
    // The size text matches the Chinese locale's formatting of 2048 bytes.
    EXPECT_EQ(file[0], chinese.formattedDataSize(2048));
    EXPECT_EQ(file[2], dateOf(QStringLiteral("a.sql")));
}

// Enter presses whichever button holds the focus, Cancel or OK. The keypad's Enter counts as well.
TEST_F(ProgramTest, EnterPressesTheFocusedButtonOfTheConnectDialog)
{
    // Cancel with Enter: the dialog ends and no window opens.
    StartProgram({}, [&](Tfrm_connect& d) {
        QTest::keyClicks(d.ComboBox_odbc->lineEdit(), SQLiteDsn());
        // Cancel gets the focus although a data source was typed, so Enter must cancel rather than
        // log in.
        d.btnCancel->setFocus();
        QTest::keyClick(d.btnCancel, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        // The dialog's own result codes, not QDialog's.
        EXPECT_EQ(d.result(), Tfrm_connect::mrCancel);
    });
    EXPECT_TRUE(frame->QueryWindows().isEmpty());

    // OK with Enter (the keypad's too) runs the test login.
    Connect([&](Tfrm_connect& d) {
        // A second attempt, through the frame's connect command.
        QTest::keyClicks(d.ComboBox_odbc->lineEdit(), SQLiteDsn());
        d.btnOK->setFocus();
        // The keypad's Enter, sent with its modifier.
        QTest::keyClick(d.btnOK, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), Tfrm_connect::mrOk);
    });
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    EXPECT_EQ(Window(0)->DSN, SQLiteDsn());
    EXPECT_TRUE(prompter.Prompts.empty());
}

// One driver the tests run on.
struct DriverCase {
    const char* Name;
    // Picks the PostgreSQL test data source instead of the SQLite one.
    bool Pg;
    const char* User;
    const char* DbmsName;
};

// The ProgramTest fixture, run once on each driver.
class DriverProgramTest : public ProgramTest, public testing::WithParamInterface<DriverCase> {
protected:
    QString Dsn() const { return GetParam().Pg ? PgDsn() : SQLiteDsn(); }
    QString User() const { return QString::fromLatin1(GetParam().User); }
    void StartOnDriver() { StartConnected(Dsn(), User()); }
    // A statement that goes on until stopped. On PostgreSQL it sleeps 60 seconds. On SQLite it
    // counts up to 2,000,000,000 in a recursive query.
    QString SlowQuery() const
    {
        return GetParam().Pg ? QStringLiteral("select pg_sleep(60)")
                             : QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c "
                                              "where n < 2000000000) select count(*) from c");
    }
    // Starts a run that lasts until it is stopped, and waits until it executes.
    void StartSlowRun(TFMain* w)
    {
        // Replaces the editor's text with the slow statement.
        w->RichEdit_sql->setPlainText(SlowQuery());
        frame->ToolButton_run->trigger();
        // The run starts at once inside the trigger.
        ASSERT_EQ(w->RunCounter, 1);
        ASSERT_TRUE(WaitUntil(
            [w] {
                // StatementExecuting is read with StopLock held. The wait ends once the statement
                // is really running, so a stop hits a statement that is under way.
                std::lock_guard lock(w->StopLock);
                return w->StatementExecuting;
            },
            10000));
        Settle();
    }
};

// A login opens window 1 on the typed data source, with its title, key, status panels, menus and
// object-browser root. New query then opens window 2 on the same record, with a connection of its
// own.
TEST_P(DriverProgramTest, OkOpensTheFirstWindowOnTheTypedDataSourceAndNewQueryASecondOne)
{
    StartOnDriver();
    TFMain* w = Window(0);
    const QString dsn = Dsn();
    const QString user = User();
    EXPECT_EQ(WindowCounter, 1);
    // Title format: "查询 -- ", the data source, "\", the user, two spaces, then "--无标题" and the
    // number. With SQLite's empty user, the part after the backslash is empty.
    EXPECT_EQ(w->windowTitle(), "查询 -- " + dsn + "\\" + user + "  --无标题1");
    EXPECT_EQ(w->WindowNumber, 1);
    EXPECT_EQ(w->DSN, dsn) << "the typed data source, not a list item, is the window's";
    EXPECT_EQ(w->User, user);
    // DbmsName, "===", the data source, ";", the user, then ",;". For the SQLite case, with an
    // empty user and no password, it reads "SQLite===<dsn>;,;".
    EXPECT_EQ(w->ConnectionKey, QString::fromLatin1(GetParam().DbmsName) + "===" + dsn + ";" + user + ",;");
    // Neither test driver is classed as a specific database kind.
    EXPECT_EQ(w->DbmsKind, DbmsKind::Other);
    EXPECT_TRUE(w->hDbc != SQL_NULL_HDBC);
    EXPECT_EQ(w->StatementSeparator, ";");
    EXPECT_EQ(w->AutoCommit, 1);
    EXPECT_EQ(w->TransactionState.load(), TransactionStates::AutoCommit);

    // Panel 0 shows "Ready" while nothing runs, and panels 3 and 4 show the data source and user.
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Ready");
    EXPECT_EQ(w->StatusBar1->PanelAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(w->StatusBar1->PanelText(1), "执行所需时间：");
    EXPECT_EQ(w->StatusBar1->PanelText(2), "返回结果行数：");
    EXPECT_EQ(w->StatusBar1->PanelText(3), "数据源：" + dsn);
    EXPECT_EQ(w->StatusBar1->PanelText(4), "当前用户：" + user);
    EXPECT_EQ(w->StatusBar2->PanelText(0), "事务提交方式：自动提交");
    EXPECT_EQ(w->StatusBar2->PanelText(1), "不存在事务");
    EXPECT_EQ(w->StatusBar2->PanelText(2), "SQL之间的分隔符：;");

    // The first window takes the default size of the screen, when there is one for it.
    if (auto size = DefaultFirstWindowSize(frame->screen()->size())) {
        // Checked only when DefaultFirstWindowSize has a size for this screen.
        EXPECT_EQ(frame->SubWindowOf(w)->size(), *size);
    }
    // Connected: the commands follow the window.
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());
    // With a window open, the run, new query, options and arrange commands are enabled. Stop stays
    // disabled until a run starts.
    EXPECT_TRUE(frame->mainmenu_query_run->isEnabled());
    EXPECT_FALSE(frame->ToolButton_stop->isEnabled());
    EXPECT_TRUE(frame->ToolButton_newsql->isEnabled());
    EXPECT_TRUE(frame->mainmenu_tools2_config->isEnabled());
    EXPECT_TRUE(frame->N_arrangeIconVer->isEnabled());
    EXPECT_TRUE(frame->N_grid->isChecked());
    // Three arrange commands, the separator and the window's own title.
    EXPECT_EQ(WindowItems(), (QStringList{"层叠(&C)", "横向平铺(&H)", "纵向平铺(&T)", "-", w->windowTitle()}));
    EXPECT_TRUE(WindowItem(4)->isChecked());

    // The object browser: one root for the connection, with its six categories, found through the item.
    EXPECT_TRUE(frame->panel_DbObject->isVisible());
    ASSERT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 1);
    QTreeWidgetItem* root = frame->TreeView_dbObject->topLevelItem(0);
    EXPECT_EQ(root->text(0), dsn + "(" + user + ")");
    // The image index of the root node, 18. The categories use 1, and 4 when selected.
    EXPECT_EQ(root->data(0, ObjectBrowserNodes::ImageRole).toInt(), 18);
    ASSERT_EQ(root->childCount(), 6);
    QStringList categories;
    for (int i = 0; i < 6; ++i) {
        categories << root->child(i)->text(0);
        // Each category shows an expand mark before anything is loaded under it.
        EXPECT_EQ(root->child(i)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        EXPECT_EQ(root->child(i)->data(0, ObjectBrowserNodes::ImageRole).toInt(), 1);
        EXPECT_EQ(root->child(i)->data(0, ObjectBrowserNodes::SelectedImageRole).toInt(), 4);
    }
    EXPECT_EQ(categories, (QStringList{"系统表", "用户表", "视图", "别名", "临时表", "存贮过程/函数"}));
    EXPECT_FALSE(root->isExpanded());
    // Any node under a root leads back to its connection record. Here it is the fourth category.
    connection_rec* rec = frame->FindConnectionOfNode(root->child(3));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->Key, w->ConnectionKey);
    EXPECT_EQ(rec->WindowCount, 1);

    // New query: "无标题2" on the same connection record, with a connection of its own.
    frame->ToolButton_newsql->trigger();
    // New query on the active window's connection.
    Settle();
    ASSERT_EQ(frame->QueryWindows().size(), 2);
    TFMain* second = Active();
    ASSERT_NE(second, w);
    EXPECT_EQ(second->windowTitle(), "查询 -- " + dsn + "\\" + user + "  --无标题2");
    EXPECT_EQ(second->WindowNumber, 2);
    EXPECT_EQ(second->ConnectionKey, w->ConnectionKey);
    // The second window shares the record but has its own connection handle.
    EXPECT_NE(second->hDbc, w->hDbc);
    EXPECT_EQ(WindowCounter, 2);
    EXPECT_EQ(frame->Connections.Count(), 1);
    // The record counts its windows. CloseWindow lowers this count again in test 1196.
    EXPECT_EQ(rec->WindowCount, 2);
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 1);
    // The two windows' items, in order of opening. Only the newly active one is checked.
    EXPECT_EQ(WindowItems().mid(4), (QStringList{w->windowTitle(), second->windowTitle()}));
    EXPECT_FALSE(WindowItem(4)->isChecked());
    EXPECT_TRUE(WindowItem(5)->isChecked());
}

// One F5 runs a two-statement batch into a grid with one page per result. After switching, it runs
// into the messages pane as text, and then into a file named through the save dialog.
TEST_P(DriverProgramTest, F5RunsABatchIntoAGridIntoTextAndIntoAFile)
{
    StartOnDriver();
    TFMain* w = Window(0);
    {
        // A separate connection prepares the table. It is closed at the end of the block, before
        // the program's run.
        TestConnection setup(Dsn().toLatin1().constData());
        ASSERT_TRUE(setup.Ok());
        setup.Exec("DROP TABLE IF EXISTS tv_program_rows");
        setup.Exec("CREATE TABLE tv_program_rows (id INTEGER, name VARCHAR(20))");
        setup.Exec("INSERT INTO tv_program_rows VALUES (1, 'abc')");
        setup.Exec("INSERT INTO tv_program_rows VALUES (2, '汉字')");
    }
    // Two statements separated by ";" and a newline, giving two result pages.
    const QString batch = "SELECT id, name FROM tv_program_rows ORDER BY id;\nSELECT count(*) AS n FROM tv_program_rows";

    w->RichEdit_sql->setPlainText(batch);
    PressF5(w);
    // F5 starts the run before returning.
    EXPECT_EQ(w->RunCounter, 1) << "F5 started the run";
    EXPECT_TRUE(w->StatusBar1->PanelText(0).startsWith("开始执行时间："));
    ASSERT_TRUE(WaitRunEnd(w));
    // The messages page, then one page per result set.
    EXPECT_EQ(Pages(w), (QStringList{"消息", "结果1", "结果2"}));
    ResultGrid* grid = w->findChild<ResultGrid*>("STRINGGRID0");
    ASSERT_NE(grid, nullptr);
    // The first argument picks the column and the second the row, so both cells are from the
    // second data row. The string is shown in double quotes, and the number is shown without
    // quotes.
    EXPECT_EQ(grid->Model()->Cell(1, 2), "2");
    EXPECT_EQ(grid->Model()->Cell(2, 2), "\"汉字\"");
    // 3 = the table's 2 rows + 1 count row.
    EXPECT_EQ(w->StatusBar1->PanelText(2), "共返回结果行数：3");
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());
    EXPECT_TRUE(frame->ToolButton_export->isEnabled());

    // Text display.
    frame->N_text->trigger();
    // Text mode is set on both the window and the frame, and the toolbar button shows the text
    // image.
    EXPECT_EQ(w->DisplayAsText, 1);
    EXPECT_EQ(frame->DisplayAsText, 1);
    EXPECT_TRUE(frame->menu_run_display_txt->isChecked());
    EXPECT_EQ(CommandImage::Of(frame->ToolButton_display), CommandImage::TextDisplay);
    PressF5(w);
    ASSERT_TRUE(WaitRunEnd(w));
    EXPECT_EQ(Pages(w), (QStringList{"消息"}));
    // Header line, one line per row, a blank line, then the affected-row count. With text display
    // no result pages are added.
    EXPECT_EQ(Messages(w).mid(0, 5), (QStringList{"id,name", "1,\"abc\"", "2,\"汉字\"", "", "（所影响的行数为 2 行）"}));

    // Save to file: the save dialog asks for the name, its filter completes it.
    frame->menu_run_display_File->trigger();
    // File mode is set on the window, and the button shows the file image.
    EXPECT_EQ(w->DisplayToFile, 1);
    EXPECT_EQ(CommandImage::Of(frame->ToolButton_display), CommandImage::FileDisplay);
    const QString base = QString::fromStdString(TestDsn::ScratchDir()) + "/program-result";
    QFile::remove(base + ".csv");
    files.Accept(base, 1);
    PressF5(w);
    // F5 in file mode asks for the file name before the run begins.
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].Name, "SaveDialog_resultsave");
    EXPECT_EQ(files.Requests[0].Title, "保存查询结果");
    EXPECT_EQ(files.Requests[0].Kind, FileChooser::Mode::Save);
    EXPECT_EQ(files.Requests[0].Filters, (QStringList{"Txt Files(*.txt)", "Csv Files(*.csv)", "All Files(*.*)"}));
    ASSERT_TRUE(WaitRunEnd(w));
    // The name after the filter's extension was added.
    EXPECT_EQ(w->ResultFileName, base + ".csv");
    QFile result(base + ".csv");
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QByteArray bytes = result.readAll();
    EXPECT_TRUE(bytes.contains("1,\"abc\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("2,\"\xE6\xB1\x89\xE5\xAD\x97\"")) << bytes.toStdString();
    EXPECT_TRUE(Messages(w).contains("下列文件已成功保存:"));
    EXPECT_TRUE(prompter.Prompts.empty());
}

// A long run marks its window in the Windows menu and holds its worker in the thread table. A
// second run cannot start while it goes. Stop ends it with a cancelled status, and a stop after
// the end changes nothing.
TEST_P(DriverProgramTest, StopDuringALongQueryWithTheBusyMarkInTheWindowsMenu)
{
    StartOnDriver();
    frame->ToolButton_newsql->trigger();
    Settle();
    // Two windows, so the marks on a running window and an idle window can be told apart.
    TFMain* idle = Window(1);
    TFMain* w = Window(0);
    // Makes the first window active again. The run command acts on the active window.
    frame->MdiArea->setActiveSubWindow(frame->SubWindowOf(w));
    Settle();
    ASSERT_EQ(Active(), w);

    QElapsedTimer timer;
    timer.start();
    StartSlowRun(w);
    // The Windows menu lists both windows and marks the running one.
    EXPECT_EQ(WindowItems().mid(4), (QStringList{w->windowTitle(), idle->windowTitle()}));
    // The running window's menu item carries the running image, and the idle one carries none.
    EXPECT_EQ(CommandImage::Of(WindowItem(4)), CommandImage::Running);
    EXPECT_EQ(CommandImage::Of(WindowItem(5)), CommandImage::None);
    EXPECT_FALSE(frame->ToolButton_run->isEnabled());
    EXPECT_TRUE(frame->ToolButton_stop->isEnabled());
    // The thread table's slot for the window's number holds the run's worker.
    EXPECT_EQ(frame->ThreadTable.At(w->WindowNumber), w->RunWorker.data());

    // F5 during the run starts nothing.
    MuliThread* worker = w->RunWorker.data();
    // The button is enabled by hand, so the check proves that the command itself refuses a second
    // run, not only the disabled button.
    frame->ToolButton_run->setEnabled(true);
    frame->ToolButton_run->trigger();
    EXPECT_EQ(w->RunWorker.data(), worker);

    frame->ToolButton_stop->trigger();
    ASSERT_TRUE(WaitRunEnd(w, 20000)) << "the stop did not end the run";
    // The stop ended the run well before the 60-second sleep would have.
    EXPECT_LT(timer.elapsed(), 30000);
    // The row-count panel shows the cancel note.
    EXPECT_EQ(w->StatusBar1->PanelText(2), "( 用户已取消查询 )");
    EXPECT_EQ(w->RunCancelled, 1);
    EXPECT_EQ(CommandImage::Of(WindowItem(4)), CommandImage::None);
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());
    EXPECT_FALSE(frame->ToolButton_stop->isEnabled());
    // Stop once the run has ended does nothing.
    frame->ToolButton_stop->setEnabled(true);
    // Enabled by hand again to reach the command on an idle window.
    frame->ToolButton_stop->trigger();
    // Stays 1 from the first stop. The second one did not count.
    EXPECT_EQ(w->CancelRequested.load(), 1);
    EXPECT_EQ(w->RunCounter, 0);
}

// Closing a window during a run ends the run and frees the connection before close() returns. The
// window object is deleted only later, and the frame falls back to its state without a connection.
TEST_P(DriverProgramTest, ClosingAWindowDuringARunStopsTheRunBeforeItsConnectionGoes)
{
    StartOnDriver();
    TFMain* w = Window(0);
    StartSlowRun(w);
    // Becomes null once the window object is deleted.
    const QPointer<TFMain> window(w);
    frame->SubWindowOf(w)->close();
    ASSERT_FALSE(window.isNull()) << "the window goes only after its close";
    // By the time close() returns, the run is over. The worker is either gone or finished, and
    // only then are the connection and environment handles freed.
    EXPECT_EQ(w->RunCounter, 0);
    EXPECT_TRUE(w->RunWorker.isNull() || w->RunWorker->isFinished());
    EXPECT_TRUE(w->hDbc == SQL_NULL_HDBC);
    EXPECT_TRUE(w->hEnv == SQL_NULL_HENV);
    // A closing window no longer counts as open, even before it is deleted.
    EXPECT_TRUE(frame->QueryWindows().isEmpty()) << "a closed window no longer counts, even before it is deleted";
    Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    ExpectDisconnectedState(*frame);
    // Three arrange commands; no separator and no window item.
    EXPECT_EQ(WindowItems().size(), 3);
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 0);
    // The record stays in the list with no windows.
    EXPECT_EQ(frame->Connections.Head()->WindowCount, 0);
    EXPECT_FALSE(frame->panel_DbObject->isVisible());
    EXPECT_TRUE(prompter.Prompts.empty());
}

// Closing the frame during a run in its second window stops the run, leaves no windows and frees
// the keyword tables.
TEST_P(DriverProgramTest, ClosingTheFrameWithARunInProgressEndsEverythingCleanly)
{
    StartOnDriver();
    frame->ToolButton_newsql->trigger();
    Settle();
    TFMain* w = Active();
    StartSlowRun(w);
    // Kept to check that the worker has finished after the close.
    const QPointer<MuliThread> worker(w->RunWorker.data());
    // The close is accepted although a run was going.
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(worker.isNull() || worker->isFinished());
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    EXPECT_EQ(KeywordTableOfKind(1), nullptr);
    Settle();
    // The frame is already closed. It is freed here, and the global pointer is cleared.
    frame.reset();
    FMain_mul = nullptr;
}

// With AutoCommit=N, a run leaves a transaction that may be open. Closing the window asks whether
// to commit, and the answer No leaves the created table out of the database.
TEST_P(DriverProgramTest, ClosingAManualCommitWindowEndsItsOpenTransaction)
{
    // Settings with LF line ends: manual commit, separator index 1 ("$$"), and the object browser
    // hidden.
    installation = std::make_unique<TestInstallation>(TestInstallation::Contents{
        .IniText = "[Options]\nAutoCommit=N\nindexSepChBetweensql=1\nDBObjectsShow=N\n"});
    WhenModal<Tfrm_connect>(Login(Dsn(), User()));
    frame.reset(ProgramStart::Start());
    Settle();
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    TFMain* w = Window(0);
    // 0 means manual commit.
    EXPECT_EQ(w->AutoCommit, 0);
    EXPECT_EQ(w->StatusBar2->PanelText(0), "事务提交方式：手工提交");
    EXPECT_EQ(w->StatusBar2->PanelText(1), "不存在事务");
    // Index 1 of the separator list gives "$$".
    EXPECT_EQ(w->StatusBar2->PanelText(2), "SQL之间的分隔符：$$");
    EXPECT_FALSE(frame->panel_DbObject->isVisible());
    EXPECT_TRUE(frame->menu_tools_dbobject_hide->isChecked());
    {
        TestConnection setup(Dsn().toLatin1().constData());
        setup.Exec("DROP TABLE IF EXISTS tv_close_open_transaction");
    }
    // Two statements separated by "$$".
    w->RichEdit_sql->setPlainText("CREATE TABLE tv_close_open_transaction (id INTEGER) $$ "
                                  "INSERT INTO tv_close_open_transaction VALUES (1)");
    frame->ToolButton_run->trigger();
    ASSERT_TRUE(WaitRunEnd(w));
    // The run made changes and no commit followed.
    EXPECT_EQ(w->TransactionState.load(), TransactionStates::MayBeOpen);
    // The scripted answer to the commit question.
    prompter.Answers = {Prompter::No};
    // The question comes during the close.
    CloseWindow(w);
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    ASSERT_EQ(prompter.Prompts.size(), 1u) << "the close asks whether to commit";
    // The question offers Yes and No only.
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Yes | Prompter::No);
    // A fresh connection sees only committed data.
    TestConnection check(Dsn().toLatin1().constData());
    ASSERT_TRUE(check.Ok());
    // The uncommitted table went with the connection.
    EXPECT_TRUE(check.Column(GetParam().Pg ? "SELECT count(*) FROM pg_tables WHERE tablename = 'tv_close_open_transaction'"
                                           : "SELECT count(*) FROM sqlite_master WHERE name = 'tv_close_open_transaction'") ==
                std::vector<std::string>{"0"});
}

// A window number past the thread table's last slot still runs and stops, though it gets no slot.
TEST_P(DriverProgramTest, WindowNumbersBeyondTheThreadTableRunAndStopWithoutASlot)
{
    StartOnDriver();
    WindowCounter = WorkerThreadTable::LastSlot;
    frame->ToolButton_newsql->trigger();
    Settle();
    TFMain* w = Active();
    // Stops the test if the number did not land past the table.
    ASSERT_EQ(w->WindowNumber, WorkerThreadTable::LastSlot + 1);
    EXPECT_TRUE(w->windowTitle().endsWith("--无标题65536"));
    StartSlowRun(w);
    // No slot for this number, yet the run has a worker and the stop below still ends it.
    EXPECT_EQ(frame->ThreadTable.At(w->WindowNumber), nullptr);
    ASSERT_FALSE(w->RunWorker.isNull());
    frame->ToolButton_stop->trigger();
    ASSERT_TRUE(WaitRunEnd(w, 20000));
    EXPECT_EQ(w->RunCancelled, 1);
}

// The SQLite case uses an empty user, and the PostgreSQL case logs in as "postgres". The last
// argument names each instance after its Name field.
INSTANTIATE_TEST_SUITE_P(Drivers, DriverProgramTest,
                         testing::Values(DriverCase{"SQLite", false, "", "SQLite"},
                                         DriverCase{"PostgreSQL", true, "postgres", "PostgreSQL"}),
                         [](const testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.Name); });

// Windows on one connection key share a record and a tree root. The last close empties the record
// but keeps it, and a new login with that key reuses it and builds the root again.
TEST_F(ProgramTest, WindowsOnOneKeyShareARecordAndItsNodeUntilTheLastCloses)
{
    StartConnected(SQLiteDsn());
    frame->ToolButton_newsql->trigger();
    Settle();
    ASSERT_EQ(frame->QueryWindows().size(), 2);
    // The only record, shared by both windows.
    connection_rec* rec = frame->Connections.Head();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->WindowCount, 2);
    // Gives the record a loaded catalog, so the test can see when the last close drops it.
    rec->Tables = std::make_unique<StringList>(StringList{"main.t"});
    rec->CatalogLoaded = true;

    // With one window left, the catalog and the root stay.
    CloseWindow(Window(1));
    EXPECT_EQ(rec->WindowCount, 1);
    EXPECT_TRUE(rec->CatalogLoaded);
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 1);
    EXPECT_EQ(WindowItems().size(), 5);
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());

    // The last window's close drops the catalog, the root and the panel. The record itself
    // remains.
    CloseWindow(Window(0));
    EXPECT_EQ(rec->WindowCount, 0);
    EXPECT_FALSE(rec->CatalogLoaded);
    EXPECT_EQ(rec->Tables, nullptr);
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 0);
    EXPECT_FALSE(frame->panel_DbObject->isVisible());
    EXPECT_FALSE(frame->menu_tools_dbobject_show->isChecked());
    EXPECT_TRUE(frame->menu_tools_dbobject_hide->isChecked());
    EXPECT_TRUE(Settings::DBObjectsShow) << "the setting stays for the next connection";
    EXPECT_EQ(WindowItems().size(), 3);
    ExpectDisconnectedState(*frame);

    // Connecting again with the same key reuses the dormant record.
    Connect(Login(SQLiteDsn()));
    // Connect through the frame's menu with the same data source and user.
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    // Window numbers keep counting: the earlier ones used 1 and 2.
    EXPECT_EQ(Window(0)->WindowNumber, 3);
    // The same record, not a second one.
    EXPECT_EQ(frame->Connections.Count(), 1);
    EXPECT_EQ(rec->WindowCount, 1);
    ASSERT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 1);
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItem(0)->childCount(), 6);
    EXPECT_EQ(frame->FindConnectionOfNode(frame->TreeView_dbObject->topLevelItem(0)), rec);
    EXPECT_TRUE(frame->panel_DbObject->isVisible());
    EXPECT_TRUE(prompter.Prompts.empty());
}

// Two passwords make two keys, so there are two records and two roots with the same text. A close
// must find its own root by record, not by text.
TEST_F(ProgramTest, TwoKeysWithOneNodeTextEachReleaseTheirOwnNode)
{
    // The same data source and user with two passwords: two records, two roots of one text.
    const QString dsn = PgDsn();
    // Both logins use the PostgreSQL data source as "postgres" and differ only in the password.
    StartConnected(dsn, "postgres", "first");
    // The second login opens a window on a separate record.
    Connect(Login(dsn, "postgres", "second"));
    ASSERT_EQ(frame->QueryWindows().size(), 2);
    ASSERT_EQ(frame->Connections.Count(), 2);
    connection_rec* first = frame->Connections.Head();
    connection_rec* second = first->Next;
    ASSERT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 2);
    // The two roots show the same text.
    EXPECT_EQ(frame->TreeView_dbObject->topLevelItem(0)->text(0), frame->TreeView_dbObject->topLevelItem(1)->text(0));
    // A node under the second root leads to the second record.
    EXPECT_EQ(frame->FindConnectionOfNode(frame->TreeView_dbObject->topLevelItem(1)->child(0)), second);

    TFMain* secondWindow = Window(1);
    ASSERT_EQ(secondWindow->ConnectionKey, second->Key);
    // Closing the only window on the second key removes the second record's root.
    CloseWindow(secondWindow);
    ASSERT_EQ(frame->TreeView_dbObject->topLevelItemCount(), 1);
    // The remaining root belongs to the first record, though a search by text would find it first
    // either way.
    EXPECT_EQ(frame->FindConnectionOfNode(frame->TreeView_dbObject->topLevelItem(0)), first)
        << "the closing connection's own node went, not the first one with its text";
    EXPECT_TRUE(prompter.Prompts.empty());
}

// An open whose connection fails raises one message and leaves no window and no record. The other
// window and its commands stay as they were, and with no window left the frame is back to its
// state without a connection.
TEST_F(ProgramTest, AFailedOpenLeavesNoWindowAndTheMenusOfTheWindowsStillOpen)
{
    StartConnected(SQLiteDsn());
    TFMain* w = Window(0);
    // The globals OpenQueryWindow takes its connection from, here pointing at a data source that
    // does not exist.
    NewConnectionKey = "===TarnvaleNoSuchSource;,;";
    NewConnectionDSN = "TarnvaleNoSuchSource";
    NewConnectionUser.clear();
    NewConnectionPassword.clear();
    ++WindowCounter;
    // Opens with the given untitled name.
    frame->OpenQueryWindow("无标题2", true);
    Settle();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(prompter.Prompts[0].Text.contains("Data source name not found")) << prompter.Prompts[0].Text.toStdString();
    // This caption has no leading space, unlike the frame title.
    EXPECT_EQ(prompter.Prompts[0].Caption, "Tarnvale");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    EXPECT_EQ(Active(), w);
    EXPECT_EQ(frame->Connections.Count(), 1) << "no record for a connection that was never made";
    EXPECT_EQ(WindowItems().size(), 5);
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());
    EXPECT_TRUE(frame->ToolButton_newsql->isEnabled());
    // The failed open uses up its number.
    EXPECT_EQ(WindowCounter, 2) << "the number is used up";

    // Without any window left the frame is back in its state without a connection.
    CloseWindow(w);
    // The globals still name the missing data source, so this second open fails too.
    frame->OpenQueryWindow("无标题3", true);
    Settle();
    EXPECT_EQ(prompter.Prompts.size(), 2u);
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    ExpectDisconnectedState(*frame);
}

// The display commands, as tried against a window's schedule and its mode. Each refusal must leave
// the window's mode unchanged while the frame's marks follow the window. A window with a schedule
// also refuses a run by hand.
TEST_F(ProgramTest, DisplayCommandsAndRunFollowTheWindowsSchedule)
{
    StartConnected(SQLiteDsn());
    TFMain* w = Window(0);
    // One step of the sequence below.
    struct Case {
        bool Schedule;
        int Mode;
        // A pointer to one of the frame's action members, triggered as frame.get()->*Command.
        QAction* TFMain_mul::*Command;
        const char* Refusal;  // null: accepted
        int AsText, ToFile;
    };
    // The three refusal texts: a file schedule, a schedule that is not text, and a grid schedule.
    const char* toFile = "SQL 执行计划中是保存结果到文件，所以不能更改显示结果的方式！";
    const char* notText = "SQL 执行计划中是 以表格显示结果或者保存结果到文件，所以不能更改显示结果的方式！";
    const char* toGrid = "SQL 执行计划中是以表格显示结果，所以不能更改显示结果的方式！";
    // The steps run in order, each on the window state the previous step left. Without a schedule,
    // text gives 1,0, File 1,1 and grid 0,0. Schedule mode 0 accepts grid and refuses text and
    // File at 0,0. Mode 2 accepts File (1,1) and refuses text and grid, which keep 1,1.
    const Case cases[] = {
        {false, -1, &TFMain_mul::N_text, nullptr, 1, 0},          {false, -1, &TFMain_mul::N_File, nullptr, 1, 1},
        {false, -1, &TFMain_mul::N_grid, nullptr, 0, 0},          {true, 0, &TFMain_mul::menu_run_display_grid, nullptr, 0, 0},
        {true, 0, &TFMain_mul::menu_run_display_txt, notText, 0, 0}, {true, 0, &TFMain_mul::menu_run_display_File, toGrid, 0, 0},
        {true, 2, &TFMain_mul::N_File, nullptr, 1, 1},            {true, 2, &TFMain_mul::N_text, notText, 1, 1},
        {true, 2, &TFMain_mul::N_grid, toFile, 1, 1},
    };
    for (const Case& c : cases) {
        // The trace names the action and the schedule mode.
        SCOPED_TRACE((frame.get()->*c.Command)->objectName().toStdString() + " schedule " + std::to_string(c.Mode));
        // The window takes the case's schedule flag and display mode before each command.
        w->HasSchedule = c.Schedule ? 1 : 0;
        w->ScheduleDisplayMode = c.Mode;
        // Not due: the frame's timer leaves the window alone while the commands are tried.
        w->ScheduleMoment = QDateTime::currentDateTime().addDays(1);
        // Cleared each step, so a refusal counts as exactly one message.
        prompter.Prompts.clear();
        (frame.get()->*c.Command)->trigger();
        // A refusal raises one exclamation message with the frame's caption. An accepted command
        // raises none.
        if (c.Refusal) {
            ASSERT_EQ(prompter.Prompts.size(), 1u);
            EXPECT_EQ(prompter.Prompts[0].Text, QString::fromUtf8(c.Refusal));
            EXPECT_EQ(prompter.Prompts[0].Caption, " Tarnvale");
            EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
        } else {
            EXPECT_TRUE(prompter.Prompts.empty());
        }
        EXPECT_EQ(w->DisplayAsText, c.AsText);
        EXPECT_EQ(w->DisplayToFile, c.ToFile);
        // The frame's marks show the window's mode, also after a refusal.
        EXPECT_EQ(frame->N_File->isChecked(), c.ToFile == 1);
        // The text mark is checked only for text display that does not go to a file.
        EXPECT_EQ(frame->N_text->isChecked(), c.AsText == 1 && c.ToFile == 0);
        // The grid mark is checked whenever the display is not text.
        EXPECT_EQ(frame->menu_run_display_grid->isChecked(), c.AsText == 0);
    }

    // A window with a schedule refuses a run by hand.
    prompter.Prompts.clear();
    // A schedule on the window, with no due time changed.
    w->HasSchedule = 1;
    // The run command is refused with a message. No run starts, and the status stays "Ready".
    frame->ToolButton_run->trigger();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text,
              "因为存在执行计划，所以不能够手工执行SQL命令。\n\n如果想要手工执行SQL命令，请先删除执行计划！");
    EXPECT_EQ(prompter.Prompts[0].Caption, " Tarnvale");
    EXPECT_EQ(w->RunCounter, 0);
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Ready");
}

// Each command needs an active window. With none, nothing happens and no message appears.
TEST_F(ProgramTest, DisplayCommandsWithoutAWindowDoNothing)
{
    // Cancel in the connect dialog, so no window is ever open.
    StartProgram({}, Cancel());
    frame->menu_run_display_txtClick();
    frame->menu_run_display_FileClick();
    frame->ToolButton_runClick();
    frame->ToolButton_stopClick();
    frame->ToolButton_newsqlClick();
    // None of the commands raised a message or opened a window.
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_EQ(frame->DisplayAsText, 0);
    EXPECT_TRUE(frame->N_grid->isChecked());
    EXPECT_EQ(WindowCounter, 0);
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
}

// A run in file mode that cannot start leaves the window idle: no counter, no file, no worker, and
// the status and buttons as before. This holds both when the save dialog is cancelled and when the
// file cannot be created.
TEST_F(ProgramTest, ARunThatCannotStartLeavesTheWindowIdle)
{
    StartConnected(SQLiteDsn());
    TFMain* w = Window(0);
    w->RichEdit_sql->setPlainText("SELECT 1");
    // File mode, so each run first asks for a file name.
    frame->menu_run_display_File->trigger();

    // The save dialog cancelled: nothing happens.
    files.Cancel();
    // The cancelled save dialog ends the command before any run starts.
    frame->ToolButton_run->trigger();
    // No run counted and no status change.
    EXPECT_EQ(w->RunCounter, 0);
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Ready");
    EXPECT_TRUE(prompter.Prompts.empty());

    // A file that cannot be created, not even by root: the folder of the completed name is a file.
    // The error comes, and the window stays idle.
    const QString notAFolder = QString::fromStdString(TestDsn::ScratchDir()) + "/blocked";
    {
        // An ordinary file, so a path beneath it cannot be created.
        QFile blocker(notAFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Filter 0 is the text filter, so the program completes the name to "result.txt" beneath the
    // file.
    files.Accept(notAFolder + "/result", 0);
    frame->ToolButton_run->trigger();
    Settle();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    // The message is the full path, ": ", and the reason.
    EXPECT_EQ(prompter.Prompts[0].Text, notAFolder + "/result.txt: 路径中的某一级不是文件夹");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Error);
    EXPECT_EQ(prompter.Prompts[0].Caption, " Tarnvale");
    EXPECT_EQ(w->RunCounter, 0);
    // No result file is kept open for the run.
    EXPECT_EQ(w->ResultFile, nullptr);
    EXPECT_TRUE(w->RunWorker.isNull());
    EXPECT_EQ(w->StatusBar1->PanelText(0), "Ready");
    EXPECT_TRUE(w->ToolButton_run->isEnabled());
    EXPECT_FALSE(w->ToolButton_stop->isEnabled());
    EXPECT_TRUE(frame->ToolButton_run->isEnabled());
    EXPECT_FALSE(frame->ToolButton_stop->isEnabled());
}

// The server restarted under an open window: its connection stays dead, and every later run says
// so in plain words beside the driver's text, with the way to a new connection.
TEST_F(ProgramTest, AfterTheServerRestartedEveryRunSaysTheConnectionIsLostAndHowToConnectAgain)
{
    // A PostgreSQL server the test can restart under an open connection.
    OwnPgServer server;
    ASSERT_TRUE(server.Ok());
    // Logs in as "postgres" on that server.
    StartConnected(QString::fromLatin1(server.Dsn()), "postgres");
    TFMain* w = Window(0);
    // The plain-words note that the connection is gone, naming New query and the connect command.
    const QString lost = QStringLiteral("与数据库的连接已经断开。请用“新建查询”或“文件 > 连接”打开新的窗口重新连接。");
    w->RichEdit_sql->setPlainText("SELECT 1 AS one");
    frame->ToolButton_run->trigger();
    ASSERT_TRUE(WaitRunEnd(w));
    EXPECT_FALSE(Messages(w).contains(lost));

    // The restart breaks the window's connection. Each later run must say so.
    ASSERT_TRUE(server.Restart());
    // Three runs in a row. The note is not said once and then dropped.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        frame->ToolButton_run->trigger();
        ASSERT_TRUE(WaitRunEnd(w));
        const QStringList messages = Messages(w);
        // The note appears as a line of its own in the messages pane.
        EXPECT_TRUE(messages.contains(lost)) << messages.join('\n').toStdString();
        // The driver's own text stays.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const QString& line) { return !line.isEmpty() && line != lost; }))
            << messages.join('\n').toStdString();
    }

    // New query connects again.
    frame->ToolButton_newsql->trigger();
    // New query returns before the window is open, so the test waits for the second window to
    // appear.
    ASSERT_TRUE(WaitUntil([&] { return frame->QueryWindows().size() == 2; }, 10000));
    TFMain* fresh = Active();
    ASSERT_NE(fresh, w);
    // A new window on a fresh connection runs without the note.
    fresh->RichEdit_sql->setPlainText("SELECT 1 AS one");
    frame->ToolButton_run->trigger();
    ASSERT_TRUE(WaitRunEnd(fresh));
    EXPECT_FALSE(Messages(fresh).contains(lost)) << Messages(fresh).join('\n').toStdString();
    // The fresh window closes first, then the broken one.
    CloseWindow(fresh);
    CloseWindow(w);
}

// The longest time the event loop went without a turn while it was measured: a timer every 10 ms
// notes the gaps between its ticks.
class EventLoopGaps {
public:
    // The timer fires only when the event loop turns, so a long gap between ticks is time the loop
    // was blocked.
    EventLoopGaps()
    {
        since_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // restart returns the time since the last tick and starts a new measure. Ticks at 10
            // and 20 ms and then a stall until 250 ms give 230 as the longest gap.
            longest_ = std::max(longest_, since_.restart());
        });
        timer_.start();
    }
    // Stops the timer. It also counts the time since the last tick, so a stall right before the
    // measure ends is included.
    qint64 LongestMs()
    {
        timer_.stop();
        // The larger of the longest gap and the time since the last tick.
        return std::max(longest_, since_.elapsed());
    }

private:
    // Fires every 10 ms while the loop turns.
    QTimer timer_;
    QElapsedTimer since_;
    // The longest gap seen so far, in milliseconds.
    qint64 longest_ = 0;
};

// A data source of this process on a server that never answers.
QString SilentDsn(int port)
{
    // The port is part of the name, so sections for different ports do not clash.
    const QString name = QStringLiteral("TarnvaleSilent%1").arg(port);
    // Appends a section to the test's data-source file.
    std::ofstream f(TestDsn::DsnFile(), std::ios::app);
    // A PostgreSQL ANSI driver entry on the local machine at the given port, logging in as
    // "postgres" without SSL.
    f << "\n[" << name.toStdString() << "]\nDriver=PostgreSQL ANSI\nServername=127.0.0.1\nPort=" << port
      << "\nDatabase=postgres\nUsername=postgres\nSSLmode=disable\n";
    return name;
}

// Every attempt given up has ended on its thread, with its handles freed.
bool AttemptsEnded() { return WaitUntil([] { return ConnectionAttempt::Running() == 0; }, 30000); }

// New query on a server that never answers keeps the frame's event loop turning. It shows a note
// while connecting, and Esc gives the attempt up at once without a message. With no Esc, the
// attempt is given up at its time limit with a message. No late window or message appears after
// the server goes.
TEST_F(ProgramTest, NewQueryOnAServerThatNeverAnswersKeepsTheFrameAnsweringAndEscGivesItUp)
{
    StartConnected(SQLiteDsn());
    // A server that accepts connections but never answers.
    SilentServer silent(std::chrono::seconds(4));
    TFMain* first = Window(0);
    // New query connects to the active window's data source.
    first->DSN = SilentDsn(silent.Port());

    // Set by the Esc handler to whether the connecting note was present at that moment.
    bool noteShown = false;
    QElapsedTimer sinceEsc;
    QTimer escLater;
    escLater.setSingleShot(true);
    // Fires 400 ms into the attempt. It notes whether the connecting note is shown, starts the
    // clock and presses Esc on the frame.
    QObject::connect(&escLater, &QTimer::timeout, [&] {
        noteShown = frame->MdiArea->findChild<QLabel*>("ConnectingNote") != nullptr;
        sinceEsc.start();
        QTest::keyClick(frame.get(), Qt::Key_Escape);
    });
    // 400 ms gives the attempt time to be under way before Esc.
    escLater.start(400);
    EventLoopGaps gaps;
    // Returns only when the attempt has ended. The timer above fires inside this call, which shows
    // the loop kept turning.
    frame->ToolButton_newsqlClick();
    // −1 when Esc never fired: the call returned before 400 ms.
    const qint64 afterEsc = sinceEsc.isValid() ? sinceEsc.elapsed() : -1;
    // No gap over 100 ms while the window connected.
    EXPECT_LT(gaps.LongestMs(), 100) << "the frame stopped answering while the window connected";
    ASSERT_GE(afterEsc, 0) << "New query came back before Esc: the frame was frozen while it connected";
    // The call returned within 100 ms of Esc.
    EXPECT_LT(afterEsc, 100) << "Esc did not give the attempt up at once";
    EXPECT_TRUE(noteShown) << "nothing said that a data source was being connected";
    EXPECT_EQ(frame->QueryWindows().size(), 1);
    EXPECT_TRUE(prompter.Prompts.empty()) << "a given-up attempt needs no message";
    EXPECT_EQ(frame->MdiArea->findChild<QLabel*>("ConnectingNote"), nullptr);

    // With no way out taken, the attempt is given up after the time limit, with a message.
    const auto limit = ConnectionAttempt::TimeLimit();
    // A short limit for this attempt. The saved limit is restored right after.
    ConnectionAttempt::SetTimeLimit(std::chrono::milliseconds(1500));
    QElapsedTimer all;
    all.start();
    EventLoopGaps gaps2;
    frame->ToolButton_newsqlClick();
    // The limit is restored before any check can end the test.
    ConnectionAttempt::SetTimeLimit(limit);
    EXPECT_LT(gaps2.LongestMs(), 100);
    // 1500 ms limit plus at most 1000 ms of slack.
    EXPECT_LT(all.elapsed(), 2500) << "the attempt went on past its time limit";
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_FALSE(prompter.Prompts[0].Text.isEmpty());
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(frame->QueryWindows().size(), 1) << "no window for a connection that was not made";

    // Closing the server lets the given-up attempts' threads finish.
    silent.Close();
    // Waits up to 30 s for no attempt to be running.
    EXPECT_TRUE(AttemptsEnded()) << "a given-up attempt's thread did not end after the server went";
    Settle();
    // A connection that finishes after being given up opens no window and raises no message.
    EXPECT_EQ(frame->QueryWindows().size(), 1) << "a late answer opened a window";
    EXPECT_EQ(prompter.Prompts.size(), 1u) << "a late answer said something";
}

// A login that waits on a locked SQLite file keeps the connect dialog answering. It shows a note
// naming the data source, and Cancel gives the login up at once, keeping the dialog with its
// entries usable. The late connection, once the lock goes, is closed without a window or message.
TEST_F(ProgramTest, TheConnectDialogOnALockedFileKeepsAnsweringAndCancelGivesTheLoginUp)
{
    // Opens the data source first, before the lock is taken.
    TestConnection setup(TestDsn::SQLiteDsn());
    ASSERT_TRUE(setup.Ok());
    // A second connection holds an exclusive transaction, so the program's login on the same file
    // waits.
    TestConnection holder(TestDsn::SQLiteDsn());
    ASSERT_TRUE(holder.Exec("begin exclusive"));

    // Set inside the dialog handler and checked once start-up has returned.
    bool noteShown = false, stayedOpen = false, entriesBack = false;
    qint64 afterCancel = -1, longestGap = 0;
    // Runs during start-up while the dialog is modal.
    StartProgram({}, [&](Tfrm_connect& d) {
        QLineEdit* box = d.ComboBox_odbc->lineEdit();
        box->selectAll();
        QTest::keyClicks(box, SQLiteDsn());
        QElapsedTimer sinceCancel;
        // Goes with this scope: it never fires on a dialog that is gone.
        QTimer cancelLater;
        // Cancel is clicked 400 ms into the login.
        cancelLater.setSingleShot(true);
        // Notes whether the connecting label shows the data source, starts the clock and clicks
        // Cancel.
        QObject::connect(&cancelLater, &QTimer::timeout, [&] {
            noteShown = d.Label_connecting->isVisible() && d.Label_connecting->text().contains(SQLiteDsn());
            sinceCancel.start();
            QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        });
        // Gives the login time to begin before Cancel.
        cancelLater.start(400);
        EventLoopGaps gaps;
        d.Edit_pwd->setFocus();
        // Enter in the password box starts the login. It returns once the login has been given up.
        QTest::keyClick(d.Edit_pwd, Qt::Key_Return);
        // −1 when Cancel never fired: the login returned on its own first.
        afterCancel = sinceCancel.isValid() ? sinceCancel.elapsed() : -1;
        longestGap = gaps.LongestMs();
        stayedOpen = d.isVisible();
        // The entries and OK are enabled again, and the connecting label is hidden.
        entriesBack = d.Edit_pwd->isEnabled() && d.btnOK->isEnabled() && !d.Label_connecting->isVisible();
        // Ends the dialog, so start-up finishes without a connection.
        d.btnCancel->click();
    });
    // No gap over 100 ms while the login waited for the lock.
    EXPECT_LT(longestGap, 100) << "the dialog stopped answering while the login waited for the lock";
    ASSERT_GE(afterCancel, 0) << "the login came back before Cancel: the dialog was frozen";
    EXPECT_LT(afterCancel, 100) << "Cancel did not give the login up at once";
    EXPECT_TRUE(noteShown) << "the dialog did not say that it was connecting";
    EXPECT_TRUE(stayedOpen) << "giving the login up keeps the dialog for another try";
    EXPECT_TRUE(entriesBack);
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_TRUE(frame->QueryWindows().isEmpty());

    // The lock goes: the late connection is closed quietly on its own thread.
    ASSERT_TRUE(holder.Exec("commit"));
    // Once the lock goes, the given-up login ends on its own thread within 30 s.
    EXPECT_TRUE(AttemptsEnded());
    Settle();
    EXPECT_TRUE(frame->QueryWindows().isEmpty());
    EXPECT_TRUE(prompter.Prompts.empty());
}

} // namespace
