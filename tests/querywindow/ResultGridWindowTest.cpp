// Result grids and the messages page in a query window of the running program, over real SQLite
// and PostgreSQL results: header clicks, clicks and double clicks, Ctrl+C and Ctrl+A, page
// changes, status texts, the messages page's keys, pop-up menu and font, and the export.
#include "FindReplaceDialog.h"
#include "FrameTestSupport.h"
#include "FailingLastStep.h"
#include "FileReplacement.h"
#include "ImmutableFolder.h"
#include "NotRegularFiles.h"
#include "ProgramGlobals.h"
#include "ProgramStart.h"
#include "RecordingOpener.h"
#include "ResultExportFile.h"
#include "ResultGrid.h"
#include "ResultGridModel.h"
#include "SaveFileChoice.h"
#include "ScriptedFileChooser.h"
#include "ScriptedFontChooser.h"
#include "ResultPageControl.h"
#include "StatusPanelBar.h"
#include "TestConnection.h"
#include "ClientRows.h"
#include "TestDsn.h"
#include "TFMain.h"
#include "TFMain_mul.h"
#include "Tfrm_connect.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSemaphore>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One database to run the window against; each instantiated test gets Name as its suffix through
// the name lambdas at the end, Pg picks PostgreSQL's data source and the expected values that
// differ on it, and User is the login typed into the connect dialog.
struct Driver {
    const char* Name;
    bool Pg;
    const char* User;
    const char* (*DsnOf)() = nullptr;  // another database's data source
};

// Each test starts the whole program against one database, with the connect dialog answered, and
// works on the one query window that opens, maximized and active. Tests drive it through the
// frame's toolbar and menus, the window's widgets and real mouse and key events, and read results
// back from the grids' models, the status bar and the recording prompter.
class ResultGridWindow : public testing::TestWithParam<Driver> {
protected:
    // The installation is made before ProgramStart::Start runs, and the connect dialog's answer is
    // registered before Start as well, since without an accepted dialog no query window opens and
    // the size check fails.
    void SetUp() override
    {
        installation = std::make_unique<TestInstallation>(TestInstallation::Contents{});
        const QString dsn = QString::fromLatin1(Dsn());
        const QString user = QString::fromLatin1(GetParam().User);
        // The lambda copies dsn and user, fills the dialog's data source and user fields and
        // presses OK.
        WhenModal<Tfrm_connect>([dsn, user](Tfrm_connect& d) {
            d.ComboBox_odbc->setEditText(dsn);
            d.Edit_user->setText(user);
            d.btnOK->click();
        });
        // frame takes ownership of the frame that Start returns; TearDown closes it through
        // CloseFrame.
        frame.reset(ProgramStart::Start());
        // Pending events run here, so the query window the connection opens exists before the
        // windows are counted.
        Settle();
        ASSERT_EQ(frame->QueryWindows().size(), 1) << "the first query window did not open";
        w = frame->QueryWindows().value(0);
        // The sub-window is maximized and the frame made active, so mouse positions fall inside
        // the visible grid and focus checks such as hasFocus can hold.
        frame->SubWindowOf(w)->showMaximized();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    // Undoes SetUp in reverse order: the program's frame goes first, then the installation it was
    // started in.
    void TearDown() override
    {
        CloseFrame(frame);
        installation.reset();
    }

    // DsnOf wins when set, as for the MariaDB instance with TestDsn::MariaDsn; otherwise Pg
    // chooses between the PostgreSQL and SQLite data sources.
    const char* Dsn() const
    {
        if (GetParam().DsnOf) return GetParam().DsnOf();
        return GetParam().Pg ? TestDsn::PgDsn() : TestDsn::SQLiteDsn();
    }
    // Rebuilds the shared table over a separate connection, dropping it first so each test starts
    // from these four rows. seq fixes the fetch order. Row 3 has NULL in id, amount and note,
    // while row 4's note is an empty string, so NULL and empty can be told apart. The CJK names,
    // the comma and the double quotes exercise sorting, copying and CSV quoting.
    void MakeRows()
    {
        TestConnection setup(Dsn(), GetParam().User);
        ASSERT_TRUE(setup.Ok());
        setup.Exec("DROP TABLE IF EXISTS tv_grid_rows");
        setup.Exec("CREATE TABLE tv_grid_rows (seq INTEGER, id INTEGER, name VARCHAR(20), amount DECIMAL(10,2), "
                   "note VARCHAR(20))");
        setup.Exec("INSERT INTO tv_grid_rows VALUES (1, 3, '张伟', 12.50, 'a,b')");
        setup.Exec("INSERT INTO tv_grid_rows VALUES (2, 1, '李娜', 9.00, 'say \"hi\"')");
        setup.Exec("INSERT INTO tv_grid_rows VALUES (3, NULL, 'Maria', NULL, NULL)");
        setup.Exec("INSERT INTO tv_grid_rows VALUES (4, 4, '王芳', 100.25, '')");
    }
    // seq is only ordered by, not selected, so the grid shows id, name, amount and note as columns
    // 1 to 4. Column 0 holds row numbers 1 to 4 in fetch order, and these move with their rows
    // when a sort runs.
    static constexpr const char* Rows = "SELECT id, name, amount, note FROM tv_grid_rows ORDER BY seq";
    // Rows i = 1 to n with k = (i * 7919) % 1000 beside them.
    static QString CountingRows(int n)
    {
        // Example: CountingRows(3) gives (1, 919), (2, 838), (3, 757). Since 919 and 1000 share no
        // factor, each value of k from 0 to 999 comes once in every 1000 consecutive i, and k is 0
        // exactly where i is a multiple of 1000. The modulo is written as %% and becomes a single
        // % only after arg has filled in %1.
        return QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                              "SELECT i, (i * 7919) %% 1000 AS k FROM s")
            .arg(n)
            .replace(QLatin1String("%%"), QLatin1String("%"));
    }
    // The grid of a run of CountingRows(n), or none when the run did not show all n rows.
    ResultGrid* CountingGrid(int n)
    {
        Run(w, CountingRows(n));
        ResultGrid* g = Grid(0);
        // RowCount counts the header row too, so a full fetch of n rows gives RowCount() == n + 1.
        // A null return makes the callers' ASSERT_NE fail when the fetch stopped short.
        return g && g->RowCount() - 1 == n ? g : nullptr;
    }

    // F5's command on the window's text, up to the end of the run.
    void Run(TFMain* window, const QString& sql)
    {
        // The SQL goes into the window's editor. The window's sub-window is then made active,
        // because the run is started from the frame's toolbar button and not from the window.
        window->RichEdit_sql->setPlainText(sql);
        frame->MdiArea->setActiveSubWindow(frame->SubWindowOf(window));
        frame->ToolButton_run->trigger();
        // A run is over when RunCounter is back to 0 and no worker is left. A failed ASSERT
        // returns only from Run, so the calling test keeps going and hits its own checks on the
        // grid.
        ASSERT_TRUE(WaitUntil([window] { return window->RunCounter == 0 && !window->RunWorker; })) << "the run did not end";
        Settle();
    }
    // Grids are found by object name STRINGGRID plus the statement's index, not the page's. A
    // statement with no result set still uses up an index, so after SELECT; UPDATE; SELECT the
    // second grid is Grid(2). The call returns nullptr when no such grid exists.
    ResultGrid* Grid(int i) const { return w->findChild<ResultGrid*>(QStringLiteral("STRINGGRID%1").arg(i)); }
    static QStringList RowNumbers(const ResultGrid* g)
    {
        QStringList numbers;
        // Row 0 is the header, so reading starts at row 1. Cell(0, row) is the row number that the
        // row had when it was fetched.
        for (int row = 1; row < g->RowCount(); ++row) numbers << g->Model()->Cell(0, row);
        return numbers;
    }
    // The centre of cell (col, row), scrolled into view, in the coordinates of the widget that
    // receives its clicks.
    static QPoint CellCentre(ResultGrid* g, int col, int row)
    {
        // Grid rows count the header as row 0 and the model's rows do not, hence row - 1, clamped
        // to 0 when the header is wanted. For a data row, y is 9 pixels below the row's top rather
        // than half its height.
        g->scrollTo(g->model()->index(std::max(row - 1, 0), col));
        if (row == 0)
            return {g->horizontalHeader()->sectionViewportPosition(col) + g->columnWidth(col) / 2,
                    g->horizontalHeader()->height() / 2};
        return {g->columnViewportPosition(col) + g->columnWidth(col) / 2, g->rowViewportPosition(row - 1) + 9};
    }
    // Header clicks must go to the header's viewport and data-cell clicks to the grid's viewport,
    // since the two widgets handle mouse events separately.
    static QWidget* Target(ResultGrid* g, int row) { return row == 0 ? g->horizontalHeader()->viewport() : g->viewport(); }
    static void Click(ResultGrid* g, int col, int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(Target(g, row), b, mods, CellCentre(g, col, row));
    }
    // As the window system delivers it: press, release, press, double click, release.
    static void DoubleClick(ResultGrid* g, int col, int row)
    {
        // The point is taken once, so all five events land on the same spot even if scrollTo has
        // moved the view.
        const QPoint at = CellCentre(g, col, row);
        QTest::mouseClick(Target(g, row), Qt::LeftButton, {}, at);
        QTest::mousePress(Target(g, row), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Target(g, row), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Target(g, row), Qt::LeftButton, {}, at);
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    // Settle lets the page-change handlers move the focus and rewrite the status texts before the
    // test checks them.
    void ShowPage(int index)
    {
        // As the user's click on a tab does it: the tab widget's page change.
        w->PageControl_result->setCurrentIndex(index);
        Settle();
    }

    // The installation owns the program's files, such as the ini; frame owns the program. w points
    // at the first query window without owning it, and tests that close that window set it to
    // null. prompter records every message box, and its Answers queue answers the questions the
    // program asks.
    std::unique_ptr<TestInstallation> installation;
    std::unique_ptr<TFMain_mul> frame;
    TFMain* w = nullptr;
    RecordingPrompter prompter;
};

// Each header click on a new column sorts it ascending, a second click on the same column turns it
// descending, and column 0 sorts by row number. Column 0 ascending therefore brings back the
// fetched order.
TEST_P(ResultGridWindow, HeaderClicksSortAndTurnTheDirectionColumnZeroRestoresTheFetchedOrder)
{
    MakeRows();
    Run(w, Rows);
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    // r is the first statement's result, and its SortColumn and SortAscending are the sort state
    // that the header clicks change.
    TQryResult_Tesk& r = *w->Results[0];
    ASSERT_EQ(RowNumbers(g), (QStringList{"1", "2", "3", "4"}));

    struct Step {
        int Col;
        const char* SortColumn;
        int Ascending;
        QStringList Rows;
    };
    const Step steps[] = {
        // id: 3, 1, NULL, 4 as numbers, the empty one last.
        {1, "1", 1, {"2", "1", "4", "3"}},
        {1, "1", 0, {"3", "4", "1", "2"}},
        // amount: on PostgreSQL NUMERIC wrapped in the qualifier, 12.50, 9.00, NULL, 100.25, sorted
        // as numbers; the SQLite driver describes it as text, sorted as the texts "12.5", "9", "", "100.25".
        {3, "3", 1, GetParam().Pg ? QStringList{"2", "1", "4", "3"} : QStringList{"3", "4", "1", "2"}},
        // name as text in GBK order: Maria, 李 (li), 王 (wang), 张 (zhang).
        {2, "2", 1, {"3", "2", "4", "1"}},
        {2, "2", 0, {"1", "4", "2", "3"}},
        {0, "0", 1, {"1", "2", "3", "4"}},
        {0, "0", 0, {"4", "3", "2", "1"}},
    };
    for (const Step& s : steps) {
        Click(g, s.Col, 0);
        EXPECT_EQ(r.SortColumn, s.SortColumn) << "column " << s.Col;
        EXPECT_EQ(r.SortAscending, s.Ascending) << "column " << s.Col;
        EXPECT_EQ(RowNumbers(g), s.Rows) << "column " << s.Col;
        // A sort shows the busy cursor only while it runs, and it must be taken away after every
        // step.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone again";
    }
    // The cells travel with their rows.
    EXPECT_EQ(g->Model()->Cell(2, 1), "\"王芳\"");
    EXPECT_TRUE(prompter.Prompts.empty());
}

// Forcing Numeric on a text column that holds 'abc' makes the number sort impossible. The test
// checks that the rows keep the order they had before, while the click is still recorded as the
// sort state.
TEST_P(ResultGridWindow, ANumericColumnHoldingTextKeepsTheGridsOrder)
{
    // A text column whose result the test marks as numbers.
    TestConnection setup(Dsn(), GetParam().User);
    ASSERT_TRUE(setup.Ok());
    setup.Exec("DROP TABLE IF EXISTS tv_grid_text");
    setup.Exec("CREATE TABLE tv_grid_text (seq INTEGER, v VARCHAR(10))");
    setup.Exec("INSERT INTO tv_grid_text VALUES (1, '2')");
    setup.Exec("INSERT INTO tv_grid_text VALUES (2, 'abc')");
    setup.Exec("INSERT INTO tv_grid_text VALUES (3, '1')");
    Run(w, "SELECT seq, v FROM tv_grid_text ORDER BY seq");
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    TQryResult_Tesk& r = *w->Results[0];
    // Columns is indexed like the grid's columns, with 0 for the row numbers, so Columns[2]
    // describes v.
    ASSERT_EQ(r.Columns[2].Numeric, 0);
    r.Columns[2].Numeric = 1;
    // Two clicks on seq sort it descending, so the fetched rows 1 to 3 stand as 3, 2, 1 and any
    // change by the next click would show.
    Click(g, 1, 0);
    Click(g, 1, 0);
    ASSERT_EQ(RowNumbers(g), (QStringList{"3", "2", "1"}));
    Click(g, 2, 0);
    EXPECT_EQ(RowNumbers(g), (QStringList{"3", "2", "1"})) << "never half sorted";
    // The sort column and direction are taken over even though the rows stay put, which is why the
    // next click on the same header turns the direction.
    EXPECT_EQ(r.SortColumn, "2");
    EXPECT_EQ(r.SortAscending, 1);
    EXPECT_TRUE(prompter.Prompts.empty()) << "no box: the status bar says it";
    Click(g, 2, 0);
    EXPECT_EQ(r.SortAscending, 0) << "the next click on the same header turns the direction";
}

// SQLite keeps what was stored in an integer column, text included, and the grid shows it as stored.
class SQLiteValuesAsStored : public ResultGridWindow {};

// A sort by a number column that meets a value that is not a number keeps the rows as they were
// and says why in the status bar, for a grid sorted at once and one sorted in the background.
TEST_P(SQLiteValuesAsStored, ASortStoppedByAValueThatIsNotANumberSaysSo)
{
    // The status text that the sort was stopped by a value that is not a number.
    const QString stopped = QStringLiteral("该列中有不是数字的值，未排序");
    // Four rows are sorted at once inside the click. BackgroundSortRows + 10 rows are sorted in
    // the background and end with SortFinished.
    for (const int n : {4, ResultGridModel::BackgroundSortRows + 10}) {
        SCOPED_TRACE(n);
        {
            TestConnection setup(Dsn(), GetParam().User);
            ASSERT_TRUE(setup.Ok());
            setup.Exec("DROP TABLE IF EXISTS tv_grid_nan");
            setup.Exec("CREATE TABLE tv_grid_nan (seq INTEGER, v INTEGER)");
            // Example for n = 4: v is 3, 'NaN', 'abc', 0 for i = 1 to 4. SQLite keeps the two
            // texts as text in the INTEGER column.
            setup.Exec(QStringLiteral("INSERT INTO tv_grid_nan WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                      "FROM s WHERE i < %1) SELECT i, CASE i WHEN 2 THEN 'NaN' WHEN 3 THEN 'abc' "
                                      "ELSE %1 - i END FROM s")
                           .arg(n)
                           .toStdString());
        }
        Run(w, "SELECT seq, v FROM tv_grid_nan ORDER BY seq");
        ResultGrid* g = Grid(0);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->RowCount() - 1, n);
        TQryResult_Tesk& r = *w->Results[0];
        ASSERT_EQ(r.Columns[2].Numeric, 1) << "an integer column compares as numbers";
        EXPECT_EQ(g->Model()->Cell(2, 2), "NaN");
        bool finished = false;
        // finished is set by the grid's SortFinished. The grid is the connection's context, so the
        // connection ends with that grid.
        QObject::connect(g->Model(), &ResultGridModel::SortFinished, g, [&] { finished = true; });

        Click(g, 2, 0);
        // A four-row grid is sorted before Click returns, so only the large one needs waiting for.
        if (n > 4) {
            ASSERT_TRUE(WaitUntil([&] { return finished; })) << "the sort did not end";
        }
        // Column 0 still reads 1, 2, …, n from the top, so no row has moved.
        EXPECT_EQ(g->Model()->Cell(0, 1), "1");
        EXPECT_EQ(g->Model()->Cell(0, 2), "2") << "the rows keep their order";
        EXPECT_EQ(g->Model()->Cell(0, n), QString::number(n));
        EXPECT_EQ(w->StatusBar1->PanelText(0), stopped);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // A column of numbers sorts, and the status bar no longer says that it did not.
        for (int click = 0; click < 2; ++click) {
            finished = false;
            Click(g, 1, 0);
            if (n > 4) {
                ASSERT_TRUE(WaitUntil([&] { return finished; })) << "the sort did not end";
            }
        }
        // Sorted down by seq, row 1 holds seq n.
        EXPECT_EQ(g->Model()->Cell(0, 1), QString::number(n)) << "sorted down by seq";
        EXPECT_NE(w->StatusBar1->PanelText(0), stopped);
        EXPECT_TRUE(prompter.Prompts.empty());
    }
}

// The demo data source is a SQLite database.
class DemoDataSource : public ResultGridWindow {};

TEST_P(DemoDataSource, ItsPricesSortAsNumbers)
{
    QFile file(QStringLiteral(TARNVALE_DATA_DIR "/demo.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(file.readAll());
    {
        TestConnection setup(Dsn(), GetParam().User);
        ASSERT_TRUE(setup.Ok());
        for (const char* drop : {"DROP VIEW IF EXISTS order_totals", "DROP TABLE IF EXISTS order_items",
                                 "DROP TABLE IF EXISTS orders", "DROP TABLE IF EXISTS products",
                                 "DROP TABLE IF EXISTS customers"})
            setup.Exec(drop);
        for (const QString& statement : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (statement.contains(QLatin1String("create")) || statement.contains(QLatin1String("insert")))
                setup.Exec(statement.toStdString());
    }
    Run(w, QStringLiteral("select id, price from products order by id"));
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->RowCount(), 9);
    // The driver describes the declared type as a number, so the grid compares numbers.
    EXPECT_EQ(w->Results[0]->Columns[2].Numeric, 1) << w->Results[0]->Columns[2].SqlType;
    Click(g, 2, 0);
    QStringList prices;
    for (int row = 1; row < g->RowCount(); ++row) prices << g->Model()->Cell(2, row);
    EXPECT_EQ(prices, (QStringList{"24.9", "38.5", "45", "86", "119", "152", "179", "268"}));
    EXPECT_TRUE(prompter.Prompts.empty());
}

// A large grid sorts away from the window's thread: the window answers meanwhile, a second click
// waits for the first sort, and a window closed during the sort frees nothing that the sort reads.
TEST_P(ResultGridWindow, ALargeGridSortsWhileTheWindowAnswers)
{
    // 50000 rows above the threshold make the sort last long enough for the clicks and the close
    // below to happen while it runs.
    const int n = ResultGridModel::BackgroundSortRows + 50000;
    ResultGrid* g = CountingGrid(n);
    ASSERT_NE(g, nullptr);
    TQryResult_Tesk& r = *w->Results[0];
    // The computed column k is described as a number, so the sort compares numbers.
    ASSERT_NE(r.Columns[2].Numeric, 0);

    // answer starts at 1, so only the value carried by SortFinished can make it 0.
    bool finished = false;
    int answer = 1;
    QObject::connect(g->Model(), &ResultGridModel::SortFinished, g, [&](int result) {
        finished = true;
        answer = result;
    });
    Click(g, 2, 0);
    // On a fast machine the background sort may already have ended by the time this check runs,
    // hence the or.
    EXPECT_TRUE(g->Model()->Sorting() || finished);
    // While it sorts, a click on another header changes neither the order nor the sort state.
    Click(g, 1, 0);
    EXPECT_EQ(r.SortColumn, "2");
    ASSERT_TRUE(WaitUntil([&] { return finished; })) << "the sort did not end";
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone again";
    long previous = -1;
    bool ordered = true;
    // Every 997th row is sampled instead of all n, and k must never fall from one sample to the
    // next.
    for (int row = 1; row < g->RowCount() && ordered; row += 997) {
        const long k = g->Model()->Cell(2, row).toLong();
        ordered = k >= previous;
        previous = k;
    }
    EXPECT_TRUE(ordered) << "rows in the order of column k";
    // Example: after sorting by k the first row has k 0, so its i is a multiple of 1000, and i *
    // 7919 % 1000 gives back 0.
    EXPECT_EQ(g->Model()->Cell(1, 1).toLong() * 7919 % 1000, g->Model()->Cell(2, 1).toLong()) << "cells travel with their rows";

    // The window goes while its grid sorts.
    Click(g, 1, 0);
    ASSERT_TRUE(g->Model()->Sorting());
    frame->SubWindowOf(w)->close();
    // The busy cursor must go even though the window it was set for is gone.
    ASSERT_TRUE(WaitUntil([] { return QApplication::overrideCursor() == nullptr; })) << "the hourglass stays";
    // waitForDone lets the background sort end before the test does. w is cleared so that nothing
    // later reaches the closed window through it.
    QThreadPool::globalInstance()->waitForDone();
    Settle();
    w = nullptr;
}

// A click on a row number selects that row's data cells, a click on a data cell selects that cell
// alone, and a double click on a data cell turns row selection on or off. Column 0 never becomes
// part of a selection.
TEST_P(ResultGridWindow, RowNumberClicksDataCellClicksAndDoubleClicksSelect)
{
    MakeRows();
    Run(w, Rows);
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->RowSelect());
    // GridRect reads as left, top, right, bottom. A new grid starts with cell (1, 1) current and
    // is scrolled fully to the left.
    EXPECT_EQ(g->Selection(), (GridRect{1, 1, 1, 1})) << "a new grid has its first data cell current";
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0) << "and shows its row numbers";

    // Clicking row number 3 selects columns 1 to 4 of row 3, with column 0 left out.
    Click(g, 0, 3);
    EXPECT_TRUE(g->RowSelect());
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Selection(), (GridRect{1, 3, 4, 3}));

    Click(g, 2, 2);
    EXPECT_FALSE(g->RowSelect());
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Selection(), (GridRect{2, 2, 2, 2}));

    // A right click changes nothing.
    Click(g, 0, 4, {}, Qt::RightButton);
    EXPECT_FALSE(g->RowSelect());
    EXPECT_EQ(g->Selection(), (GridRect{2, 2, 2, 2}));

    // A drag or Shift+click from a data cell never takes in the row numbers.
    Click(g, 3, 1);
    Click(g, 0, 3, Qt::ShiftModifier);
    EXPECT_TRUE(g->RowSelect()) << "a Shift+click on a row number still selects the row";

    // The real double click on cell (1, 1) turns row selection on for row 1.
    DoubleClick(g, 1, 1);
    EXPECT_TRUE(g->RowSelect());
    EXPECT_EQ(g->Selection(), (GridRect{1, 1, 4, 1}));
    // Each ResultGridDblClick call turns row selection over: one call switches it off, and two
    // more calls bring it back to off.
    w->ResultGridDblClick(g);
    EXPECT_FALSE(g->RowSelect());
    w->ResultGridDblClick(g);
    w->ResultGridDblClick(g);
    EXPECT_FALSE(g->RowSelect()) << "two double clicks return to cell selection";

    // The keys never move the cursor into the row numbers.
    g->setFocus();
    // SetCurrentCell takes the column first, then the row.
    g->SetCurrentCell(1, 2);
    // Left and Home from column 1 both stay in column 1, since the cursor never enters column 0.
    // Shift+Right and Shift+Down from (1, 2) then stretch the selection to (2, 3).
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Home);
    EXPECT_EQ(g->Col(), 1);
    QTest::keyClick(g, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g->Selection(), (GridRect{1, 2, 2, 3}));
}

TEST_P(ResultGridWindow, ScrolledSidewaysTheRowNumbersStayAtTheLeftAndAClickThereSelectsTheRow)
{
    MakeRows();
    QString sql = "SELECT id";
    // One id plus thirty name and note pairs gives 61 data columns, so last is 61 and the grid
    // must scroll sideways.
    for (int i = 0; i < 30; ++i) sql += ", name, note";
    Run(w, sql + " FROM tv_grid_rows ORDER BY seq");
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    const int last = g->ColCount() - 1;
    // Column 0 with its header cell, as the grid shows it before any scrolling.
    const QRect strip(g->viewport()->x(), g->horizontalHeader()->y(), g->columnWidth(0),
                      g->horizontalHeader()->height() + 4 * g->rowHeight(0));
    const QImage unscrolled = g->grab(strip).toImage();
    // rowCentre gives the middle of a data row in column 0, in the grid's own coordinates: the
    // viewport's offset plus the row's position inside it.
    auto rowCentre = [&](int row) {
        return QPoint(strip.left() + g->columnWidth(0) / 2,
                      g->viewport()->y() + g->rowViewportPosition(row - 1) + g->rowHeight(row - 1) / 2);
    };

    // Scrolling to the maximum must leave column 0 fixed at the left while LeftCol, the first
    // scrolled column in view, moves past 1.
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    Settle();
    ASSERT_GT(g->LeftCol(), 1);
    EXPECT_LE(g->columnViewportPosition(last) + g->columnWidth(last), g->viewport()->width()) << "the last column is in view";
    EXPECT_EQ(g->columnViewportPosition(g->LeftCol()), g->columnWidth(0)) << "the first column in view starts after column 0";
    EXPECT_EQ(g->grab(strip).toImage(), unscrolled) << "column 0 is drawn at the left edge";

    // GridCellAtPoint returns the row and column through its last two arguments. A point one
    // column-0 width to the right lands in LeftCol, and a point in the strip's top corner is the
    // header cell (0, 0).
    int row = -1, col = -1;
    g->GridCellAtPoint(rowCentre(3).x(), rowCentre(3).y(), row, col);
    EXPECT_EQ(std::pair(row, col), std::pair(3, 0));
    const QPoint right = rowCentre(2) + QPoint(g->columnWidth(0), 0);
    g->GridCellAtPoint(right.x(), right.y(), row, col);
    EXPECT_EQ(std::pair(row, col), std::pair(2, g->LeftCol()));
    g->GridCellAtPoint(strip.left() + 2, strip.top() + 2, row, col);
    EXPECT_EQ(std::pair(row, col), std::pair(0, 0));

    // childAt finds whichever widget is under the point, so the click reaches the widget that
    // actually handles column 0 after scrolling.
    QWidget* target = g->childAt(rowCentre(3));
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(g, rowCentre(3)));
    EXPECT_TRUE(g->RowSelect());
    EXPECT_EQ(g->Row(), 3);
    // The row is selected across all its columns, including those scrolled out of view, up to
    // last.
    EXPECT_EQ(g->Selection(), (GridRect{1, 3, last, 3}));
    EXPECT_GT(g->LeftCol(), 1) << "the click keeps the view where it is";

    target = g->childAt(right);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(g, right));
    EXPECT_FALSE(g->RowSelect());
    EXPECT_EQ(g->Selection(), (GridRect{g->LeftCol(), 2, g->LeftCol(), 2}));

    // The border at the fixed column's edge belongs to a column out of view: a drag there resizes nothing.
    const int hidden = g->LeftCol() - 1, hiddenWidth = g->columnWidth(hidden), leftWidth = g->columnWidth(g->LeftCol());
    QWidget* header = g->horizontalHeader()->viewport();
    // One pixel past column 0's width, at half the header's height.
    const QPoint edge(g->columnWidth(0) + 1, g->horizontalHeader()->height() / 2);
    QTest::mousePress(header, Qt::LeftButton, {}, edge);
    QTest::mouseMove(header, edge + QPoint(40, 0));
    QTest::mouseRelease(header, Qt::LeftButton, {}, edge + QPoint(40, 0));
    EXPECT_EQ(g->columnWidth(hidden), hiddenWidth);
    EXPECT_EQ(g->columnWidth(g->LeftCol()), leftWidth);

    // Keys bring a column back beside the fixed one.
    g->SetCurrentCell(1, 1);
    Settle();
    EXPECT_EQ(g->LeftCol(), 1);
    EXPECT_EQ(g->columnViewportPosition(1), g->columnWidth(0));
}

TEST_P(ResultGridWindow, CtrlCCopiesTheSelectionCtrlASelectsTheDataBothTakenByTheGrid)
{
    MakeRows();
    Run(w, Rows);
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    // Shortcuts of the program on the same keys do not take them from the grid.
    int stolen = 0;
    // The two actions are owned by the frame and only count their triggers. stolen staying 0 shows
    // that the grid consumed Ctrl+C and Ctrl+A before the frame's shortcuts could.
    for (QKeySequence keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_A)}) {
        auto* shortcut = new QAction(frame.get());
        shortcut->setShortcut(keys);
        QObject::connect(shortcut, &QAction::triggered, [&stolen] { ++stolen; });
        frame->addAction(shortcut);
    }

    Click(g, 1, 1);
    Click(g, 2, 2, Qt::ShiftModifier);
    // Rows 1 and 2 are fetched rows 1 and 2, with ids 3 and 1.
    ASSERT_EQ(g->Selection(), (GridRect{1, 1, 2, 2}));
    struct Case {
        bool Header;
        QString Expected;
    };
    // Cells are separated by tabs and rows by CRLF, with no CRLF after the last row. The name
    // cells keep their quotes, and the header line with the column names appears only when
    // ExportWithTblColumn is set.
    const Case cases[] = {
        {true, "id\tname\r\n3\t\"张伟\"\r\n1\t\"李娜\""},
        {false, "3\t\"张伟\"\r\n1\t\"李娜\""},
    };
    for (const Case& c : cases) {
        Settings::ExportWithTblColumn = c.Header;
        // The clipboard is set to "before" first, so an unchanged clipboard shows that no copy
        // happened.
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), c.Expected);
    }

    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), "before") << "Ctrl+Shift+C is nothing special";

    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects columns 1 to 4 and rows 1 to 4, leaving out the row numbers and the header.
    EXPECT_EQ(g->Selection(), (GridRect{1, 1, 4, 4}));
    Settings::ExportWithTblColumn = true;
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = Clipboard().split("\r\n");
    // The header line plus four data rows give five lines.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "id\tname\tamount\tnote");
    // Row 3's NULL id is copied empty and bare, while its NULL amount and NULL note come out as
    // empty quoted fields.
    EXPECT_EQ(lines[3], "\t\"Maria\"\t\"\"\t\"\"");
    EXPECT_TRUE(lines[4].startsWith("4\t\"王芳\"\t\"100.25"));
    EXPECT_EQ(stolen, 0);

    // With row selection the rows' data cells are copied.
    Click(g, 0, 2);
    Settings::ExportWithTblColumn = false;
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().startsWith("1\t\"李娜\"\t\"9")) << Clipboard().toStdString();
}

TEST_P(ResultGridWindow, PageChangesMoveTheFocusAndTheStatusTextsFollowIt)
{
    MakeRows();
    // The UPDATE matches no row, because no seq is 0, and makes no page of its own. The pages are
    // the messages page, the first select's grid and the count's grid, and since grids are
    // numbered by statement the count's grid is Grid(2).
    Run(w, QString(Rows) + ";\nUPDATE tv_grid_rows SET note = 'x' WHERE seq = 0;\nSELECT count(*) AS n FROM tv_grid_rows");
    ASSERT_EQ(w->PageControl_result->count(), 3);
    EXPECT_EQ(w->PageControl_result->currentIndex(), 2) << "the last page is in front";
    const QString runRows = w->StatusBar1->PanelText(2);
    // The run's total is 4 rows from the first select plus 1 from the count, giving 5.
    EXPECT_EQ(runRows, "共返回结果行数：5");
    const QString runStart = w->StatusBar1->PanelText(0);

    ShowPage(0);
    // The messages page gives the focus to RichEdit_result.
    EXPECT_TRUE(w->RichEdit_result->hasFocus());

    ResultGrid* first = Grid(0);
    ASSERT_NE(first, nullptr);
    // A current cell of (3, 4) that is set while the page is hidden becomes (1, 1) once the page
    // is shown.
    first->SetCurrentCell(3, 4);
    ShowPage(1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->Col(), 1);
    EXPECT_EQ(first->Row(), 1);
    const TQryResult_Tesk& r0 = *w->Results[0];
    // Panel 0 is the statement's start time in local time, panel 1 its duration and panel 2 its
    // row count.
    EXPECT_EQ(w->StatusBar1->PanelText(0),
              "开始执行时间：" + r0.StartTime.toLocalTime().toString("yyyy-MM-dd hh:mm:ss"));
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith("执行所需时间：0:00:")) << w->StatusBar1->PanelText(1).toStdString();
    EXPECT_EQ(w->StatusBar1->PanelText(2), "返回结果行数：4");

    ShowPage(2);
    ResultGrid* count = Grid(2);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->hasFocus());
    EXPECT_EQ(w->StatusBar1->PanelText(2), "返回结果行数：1");

    // Back on the messages page the run's own texts return, with a duration label that differs
    // from the one shown for a single statement.
    ShowPage(0);
    EXPECT_EQ(w->StatusBar1->PanelText(0), runStart);
    EXPECT_TRUE(w->StatusBar1->PanelText(1).startsWith("执行总时间：0:00:"));
    EXPECT_EQ(w->StatusBar1->PanelText(2), runRows);

    // A cancelled statement says so.
    w->Results[0]->Cancelled = 1;
    w->RunCancelled = 1;
    ShowPage(1);
    EXPECT_EQ(w->StatusBar1->PanelText(2), "( 用户已取消查询 )");
    ShowPage(0);
    EXPECT_EQ(w->StatusBar1->PanelText(2), "( 用户已取消查询 )");
}

TEST_P(ResultGridWindow, StatusTextsGoToTheGridsOwnWindow)
{
    MakeRows();
    Run(w, Rows);
    // The new window becomes the active one, so a status text written to the active window instead
    // of the grid's own would change other's status bar.
    frame->ToolButton_newsql->trigger();
    Settle();
    ASSERT_EQ(frame->QueryWindows().size(), 2);
    TFMain* other = frame->ActiveQueryWindow();
    ASSERT_NE(other, w);
    const QString otherText = other->StatusBar1->PanelText(2);
    w->ResultGridEnter(Grid(0));
    EXPECT_EQ(w->StatusBar1->PanelText(2), "返回结果行数：4");
    EXPECT_EQ(other->StatusBar1->PanelText(2), otherText);
    // On leaving the grid, w's panel 2 goes back to the run's total while other's keeps its text.
    w->ResultGridExit(Grid(0));
    EXPECT_EQ(w->StatusBar1->PanelText(2), "共返回结果行数：4");
    EXPECT_EQ(other->StatusBar1->PanelText(2), otherText);
}

TEST_P(ResultGridWindow, MessagesPageKeysAndPopupMenu)
{
    // The run gives the messages page some text to select and copy.
    Run(w, "SELECT 1 AS a");
    ShowPage(0);
    ResultTextView* memo = w->RichEdit_result;
    ASSERT_TRUE(memo->hasFocus());
    ASSERT_FALSE(memo->toPlainText().isEmpty());
    const int length = static_cast<int>(memo->toPlainText().size());

    // Ctrl+A and Ctrl+Shift+A both select the whole text, starting from an empty selection.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        memo->SetSelection(0, 0);
        QTest::keyClick(memo, Qt::Key_A, mods);
        EXPECT_EQ(memo->SelectionEnd() - memo->SelectionStart(), length);
    }

    // Ctrl+F: the find dialog with the selected text.
    memo->SetSelection(1, 5);
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(w->FindDialog1, nullptr);
    EXPECT_TRUE(w->FindDialog1->isVisible());
    EXPECT_EQ(w->FindDialog1->FindText(), memo->SelectedText());
    // The find dialog is placed 100 pixels left of the window's middle and 100 pixels below the
    // top of the messages view.
    EXPECT_EQ(w->FindDialog1->pos(), QPoint(w->width() / 2 - 100, memo->y() + 100));
    w->FindDialog1->hide();

    QMenu* menu = w->PopupMenu_richeditresult;
    ASSERT_NE(menu, nullptr);
    QStringList items;
    // A separator is listed as "-", and every other item by its object name and text.
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? "-" : a->objectName() + " " + a->text());
    EXPECT_EQ(items, (QStringList{"N_richeditresult_cut 剪切(&T)", "N_richeditresult_copy 复制(&C)",
                                  "N_richeditresult_paste 粘贴(&P)", "N_richeditresult_selectall 全选(&S)", "-",
                                  "N_richeditresult_font 字体(&F)"}));
    struct Case {
        bool Selection;
        bool CutCopy;
    };
    // Cut and copy are enabled only when something is selected, while paste and select all are
    // always enabled. The menu is hidden before the release, so the release does not reach it.
    for (const Case& s : {Case{true, true}, Case{false, false}}) {
        memo->SetSelection(0, s.Selection ? 3 : 0);
        QTest::mousePress(memo->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(w->N_richeditresult_cut->isEnabled(), s.CutCopy);
        EXPECT_EQ(w->N_richeditresult_copy->isEnabled(), s.CutCopy);
        EXPECT_TRUE(w->N_richeditresult_paste->isEnabled());
        EXPECT_TRUE(w->N_richeditresult_selectall->isEnabled());
        menu->hide();
        QTest::mouseRelease(memo->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    }
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(menu->isVisible()) << "the left button opens nothing";

    // The items: copy, cut, paste (only text), select all.
    memo->setPlainText("alpha beta");
    // Copy puts "alpha" on the clipboard. Cut takes it out, leaving " beta" with the cursor at 0,
    // so the paste restores "alpha beta".
    memo->SetSelection(0, 5);
    w->N_richeditresult_copyClick();
    EXPECT_EQ(Clipboard(), "alpha");
    w->N_richeditresult_cutClick();
    EXPECT_EQ(memo->toPlainText(), " beta");
    w->N_richeditresult_pasteClick();
    EXPECT_EQ(memo->toPlainText(), "alpha beta");
    // The clipboard takes ownership of the QMimeData. Once it holds only an image and no text, a
    // paste must leave the memo as it is.
    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(image);
    w->N_richeditresult_pasteClick();
    EXPECT_EQ(memo->toPlainText(), "alpha beta") << "no text, no paste";
    w->N_richeditresult_selectallClick();
    EXPECT_EQ(memo->SelectedText(), "alpha beta");
}

TEST_P(ResultGridWindow, MessagesFontIsWrittenWhenChosenNotOnCancelAndCarriedToANewWindow)
{
    // fonts answers the font dialog in place of a person. Answer returns the font to pick or
    // nothing, and Names and Offered record each call.
    ScriptedFontChooser fonts;
    const QString ini = installation->IniPath();
    // The lambda reads the ini with CRLF turned into LF and returns the [Font_SQLResult] section
    // up to the next "[".
    auto section = [&ini] {
        QFile file(ini);
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll()).replace("\r\n", "\n");
        const qsizetype at = text.indexOf("[Font_SQLResult]");
        return text.mid(at, text.indexOf("[", at + 1) - at).trimmed();
    };

    QFont chosen("DejaVu Sans");
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    fonts.Answer = [&chosen](const QFont&) { return std::optional<QFont>(chosen); };
    w->N_richeditresult_font->trigger();
    ASSERT_EQ(fonts.Names, QStringList{"FontDialog_richedit_result"});
    EXPECT_EQ(w->RichEdit_result->font().family(), "DejaVu Sans");
    // A bold italic font is written as FontStyle=3.
    EXPECT_EQ(section(), "[Font_SQLResult]\nFontName=DejaVu Sans\nSize=14\nFontStyle=3");
    // The program writes the ini and then leaves it read-only again.
    EXPECT_FALSE(QFileInfo(ini).permissions() & QFile::WriteOwner) << "read-only again";

    // A cancelled dialog writes nothing: what the file holds stays.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.replace("Size=14", "Size=99");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    fonts.Answer = nullptr;
    w->N_richeditresult_font->trigger();
    // The cancelled dialog was still offered the font chosen before.
    EXPECT_EQ(fonts.Offered.back().family(), "DejaVu Sans");
    EXPECT_EQ(section(), "[Font_SQLResult]\nFontName=DejaVu Sans\nSize=99\nFontStyle=3");

    // The window goes; a new one shows the font.
    frame->SubWindowOf(w)->close();
    Settle();
    ASSERT_TRUE(frame->QueryWindows().isEmpty());
    // Closing the last query window leaves none, so a new connection through the menu must answer
    // the connect dialog again.
    WhenModal<Tfrm_connect>([this](Tfrm_connect& d) {
        d.ComboBox_odbc->setEditText(QString::fromLatin1(Dsn()));
        d.Edit_user->setText(QString::fromLatin1(GetParam().User));
        d.btnOK->click();
    });
    frame->mainmenu_file_connect->trigger();
    Settle();
    ASSERT_EQ(frame->QueryWindows().size(), 1);
    const QFont shown = frame->QueryWindows().value(0)->RichEdit_result->font();
    EXPECT_EQ(shown.family(), "DejaVu Sans");
    // The new window shows size 14 although the ini now says 99, so the font reaches it from the
    // program's own state and not from a fresh read of the edited file.
    EXPECT_EQ(shown.pointSize(), 14);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());
}

// Export tests start with the four rows shown in the first grid and a temporary folder for the
// files. The save dialog is scripted through files, and requests to open a file with the desktop's
// program are recorded by desktop.
class ResultExport : public ResultGridWindow {
protected:
    void SetUp() override
    {
        ResultGridWindow::SetUp();
        // A failed ASSERT in the base class's SetUp returns only from that function, so this check
        // stops here instead of running on without a window.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        MakeRows();
        Run(w, Rows);
        ASSERT_NE(Grid(0), nullptr);
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be read gives "<missing>", so a comparison fails visibly instead of
        // matching an empty expectation.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // PostgreSQL's NUMERIC keeps the column's two decimals, as in "9.00", while SQLite gives "9".
    QByteArray Amount(const char* pg, const char* sqlite) const { return GetParam().Pg ? pg : sqlite; }

    QTemporaryDir dir;
    ScriptedFileChooser files;
    RecordingOpener desktop;
};

// An export while the messages page is in front only shows the information message and never asks
// for a file.
TEST_P(ResultExport, WithTheMessagesPageInFrontOnlyTheMessage)
{
    ShowPage(0);
    w->btnEportClick();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "请选中要导出结果的网格");
    EXPECT_EQ(prompter.Prompts[0].Caption, "提示");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Ok);
    EXPECT_TRUE(files.Requests.empty());
}

TEST_P(ResultExport, BytesOfNullsCjkCommasAndQuotesInTheSortedOrder)
{
    Settings::ExportWithTblColumn = true;
    Click(Grid(0), 1, 0);  // by id, ascending: 1, 3, 4, NULL
    // Filter 0 is the CSV filter, and the .csv extension is added to the chosen name.
    files.Accept(dir.path() + "/results", 0);
    w->btnEportClick();
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].Name, "SaveDialog1");
    EXPECT_EQ(files.Requests[0].Title, "保存查询结果");
    EXPECT_EQ(files.Requests[0].Kind, FileChooser::Mode::Save);
    EXPECT_EQ(files.Requests[0].Filters, (QStringList{"Csv Files(*.csv)", "Txt Files(*.txt)", "All Files(*.*)"}));
    // Each line ends in CRLF and integers are written bare. Text and amount fields are quoted with
    // inner quotes doubled, a NULL id is an empty bare field, and the file is UTF-8.
    const QByteArray expected = "id,name,amount,note\r\n"
                                "1,\"\xE6\x9D\x8E\xE5\xA8\x9C\",\"" + Amount("9.00", "9") + "\",\"say \"\"hi\"\"\"\r\n"
                                "3,\"\xE5\xBC\xA0\xE4\xBC\x9F\",\"" + Amount("12.50", "12.5") + "\",\"a,b\"\r\n"
                                "4,\"\xE7\x8E\x8B\xE8\x8A\xB3\",\"100.25\",\"\"\r\n"
                                ",\"Maria\",\"\",\"\"\r\n";
    EXPECT_EQ(Bytes(dir.path() + "/results.csv"), expected);
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_TRUE(desktop.Queried.isEmpty()) << "FileOpenByExcelAuto is off";

    // Without the header line, as a .txt.
    Settings::ExportWithTblColumn = false;
    // Filter 1 writes results.txt, which is the same bytes without the header line.
    files.Accept(dir.path() + "/results", 1);
    w->btnEportClick();
    EXPECT_EQ(Bytes(dir.path() + "/results.txt"), expected.mid(expected.indexOf("\r\n") + 2));
}

TEST_P(ResultExport, NamesThatWouldBreakTheHeaderLineAreQualified)
{
    Settings::ExportWithTblColumn = true;
    // Column names holding a comma, a double quote or a line break are quoted with the inner
    // quotes doubled, while plain stays bare.
    Run(w, "select 1 as \"com,ma\", 2 as \"say \"\"hi\"\"\", 3 as \"two\nlines\", 4 as plain");
    files.Accept(dir.path() + "/names", 0);
    w->btnEportClick();
    EXPECT_EQ(Bytes(dir.path() + "/names.csv"),
              QByteArray("\"com,ma\",\"say \"\"hi\"\"\",\"two\nlines\",plain\r\n1,2,3,4\r\n"));
}

TEST_P(ResultExport, SQLiteValuesThatFitNoColumnTypeShowWholeInTheGridCopyAndExport)
{
    // SQLite keeps any value in any column; its driver describes them by the declared type.
    if (GetParam().Pg) GTEST_SKIP() << "PostgreSQL keeps only values of a column's type";
    TestConnection setup(Dsn(), GetParam().User);
    ASSERT_TRUE(setup.Ok());
    setup.Exec("DROP TABLE IF EXISTS tv_grid_any");
    setup.Exec("CREATE TABLE tv_grid_any (i INTEGER, r REAL, d DATE, ts TIMESTAMP)");
    // The first row puts text, an integer and a bad date into columns of other types, and the
    // second puts 2.5 into the INTEGER column.
    setup.Exec("INSERT INTO tv_grid_any VALUES (9999999999, 'abc', 1733850000, 'not a date')");
    setup.Exec("INSERT INTO tv_grid_any VALUES (2.5, 2.5, '2024-05-06T07:08:09Z', '2024-05-06 07:08:09')");
    Run(w, "SELECT i, r, d, ts FROM tv_grid_any ORDER BY rowid");
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    const QStringList rows[] = {{"9999999999", "abc", "1733850000", "not a date"},
                                {"2.5", "2.5", "2024-05-06T07:08:09Z", "2024-05-06 07:08:09"}};
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 4; ++col) EXPECT_EQ(g->Model()->Cell(col, row), rows[row - 1][col - 1]);

    Settings::ExportWithTblColumn = false;
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    // None of these cells is quoted, although some columns hold text.
    EXPECT_EQ(Clipboard(), rows[0].join('\t') + "\r\n" + rows[1].join('\t'));

    files.Accept(dir.path() + "/any", 0);
    w->btnEportClick();
    EXPECT_EQ(Bytes(dir.path() + "/any.csv"), (rows[0].join(',') + "\r\n" + rows[1].join(',') + "\r\n").toUtf8());
}

TEST_P(ResultExport, ACsvIsOpenedWithTheDesktopsProgramWhenAsked)
{
    // FileOpenByExcelAuto asks the desktop's program to open a finished CSV.
    Settings::FileOpenByExcelAuto = true;
    struct Case {
        const char* Name;
        int Filter;
        bool HasProgram;
        bool Opened;
        bool Message;
    };
    // "a" is opened. "b" finds no program, so the message is shown and nothing opens. "c.CSV" with
    // filter 2, all files, keeps its own extension and is opened. "d" with filter 1 becomes a .txt
    // and is never offered for opening.
    const Case cases[] = {
        {"a", 0, true, true, false},
        {"b", 0, false, false, true},
        {"c.CSV", 2, true, true, false},
        {"d", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        desktop.Opened.clear();
        desktop.Queried.clear();
        desktop.HasProgram = c.HasProgram;
        prompter.Prompts.clear();
        files.Accept(dir.path() + "/" + c.Name, c.Filter);
        w->btnEportClick();
        // CompleteName gives the name as the export completes it from the typed name and the
        // filter.
        const QString path = dir.path() + "/" + ResultExportFile::CompleteName(c.Name, c.Filter);
        EXPECT_TRUE(QFileInfo::exists(path)) << "the file is written in every case";
        EXPECT_EQ(desktop.Opened, c.Opened ? QStringList{path} : QStringList{});
        EXPECT_EQ(desktop.Queried.isEmpty(), c.Filter == 1) << "a .txt is never opened";
        ASSERT_EQ(prompter.Prompts.size(), c.Message ? 1u : 0u);
        if (c.Message) {
            EXPECT_EQ(prompter.Prompts[0].Text, "您的机器里未安装Microsoft Excel");
            EXPECT_EQ(prompter.Prompts[0].Caption, "提示");
            EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Information);
        }
    }
}

TEST_P(ResultExport, AnExistingFileIsReplacedOnlyAfterYes)
{
    const QString path = dir.path() + "/kept.csv";
    {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the user's file");
    }
    // The replace question is answered No, and the chooser's next scripted answer is the cancel,
    // so the export ends without writing.
    prompter.Answers = {Prompter::No};
    files.Accept(dir.path() + "/kept", 0);
    files.Cancel();
    w->btnEportClick();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, path + " 已存在。\n要替换它吗？");
    EXPECT_EQ(Bytes(path), "the user's file");

    prompter.Answers = {Prompter::Yes};
    files.Accept(path, 0);
    w->btnEportClick();
    // After Yes the rows are written in fetched order, so the file starts with the first row's id,
    // 3.
    EXPECT_TRUE(Bytes(path).startsWith("3,")) << Bytes(path).toStdString();
}

TEST_P(ResultExport, AnExportOntoWhatIsNotARegularFileIsRefusedAndReplacesNothing)
{
    Settings::FileOpenByExcelAuto = true;
    for (const NotRegularFiles::Kind& kind : NotRegularFiles::Kinds) {
        SCOPED_TRACE(kind.Name);
        // Spaces in a kind's name become dashes in its file name. type is recorded so that the
        // check afterwards shows the path still is the same kind of thing.
        const QString path = dir.path() + "/" + QString::fromLatin1(kind.Name).replace(' ', '-') + ".csv";
        ASSERT_TRUE(kind.Make(path));
        const unsigned type = NotRegularFiles::TypeOf(path);
        prompter.Prompts.clear();
        // Yes, were a replace question asked.
        prompter.Answers = {Prompter::Yes};
        files.Accept(path, 0);
        files.Cancel();
        w->btnEportClick();
        // The export may run in the background, so the test waits until it has ended before
        // counting prompts.
        ASSERT_TRUE(WaitUntil([this] { return !w->Exporting(); })) << "the export did not end";
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        EXPECT_EQ(prompter.Prompts[0].Text, SaveFileChoice::NotRegularFileRefusal(path));
        EXPECT_TRUE(prompter.Prompts[0].Text.contains(path));
        EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Error);
        EXPECT_EQ(NotRegularFiles::TypeOf(path), type);
        EXPECT_TRUE(desktop.Opened.isEmpty());
    }
}

TEST_P(ResultExport, AnUnwritableFolderKeepsTheOldFileAndSaysWhy)
{
    const QString folder = dir.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/kept.csv";
    {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the user's file");
    }
    Settings::FileOpenByExcelAuto = true;
    // ImmutableFolder makes the folder refuse changes for as long as locked lives, and Ok is false
    // where the file system cannot do that.
    ImmutableFolder locked(folder);
    ASSERT_TRUE(locked.Ok()) << "the file system cannot lock a folder";
    prompter.Answers = {Prompter::Yes};
    files.Accept(path, 0);
    w->btnEportClick();
    // Two prompts come: the replace question, answered Yes, and then the error, which is the path
    // followed by the system's reason.
    ASSERT_EQ(prompter.Prompts.size(), 2u);
    const PromptRecord& error = prompter.Prompts[1];
    EXPECT_EQ(error.Text, path + ": 操作不允许");
    EXPECT_EQ(error.Caption, "提示");
    EXPECT_EQ(error.Icon, Prompter::Icon::Error);
    EXPECT_EQ(Bytes(path), "the user's file");
    // Only the old file is left in the folder, so no half-written file stays behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"kept.csv"});
    EXPECT_TRUE(desktop.Queried.isEmpty());
    EXPECT_TRUE(desktop.Opened.isEmpty());
}

TEST_P(ResultExport, AnExportWhoseLastStepFailsKeepsTheOldFileAndOpensNothing)
{
    const QString path = dir.path() + "/kept.csv";
    Settings::FileOpenByExcelAuto = true;
    // A small grid is written on the window's thread, a large one away from it.
    for (const int rows : {0, ResultExportFile::BackgroundRows}) {
        if (rows) {
            ASSERT_NE(CountingGrid(rows), nullptr);
        }
        for (const FailingLastStep::Step step : {FailingLastStep::Step::Sync, FailingLastStep::Step::Rename}) {
            SCOPED_TRACE(FailingLastStep::Name(step) + std::string(rows ? " on a large grid" : ""));
            {
                QFile kept(path);
                ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
                kept.write("the user's file");
            }
            prompter.Prompts.clear();
            prompter.Answers = {Prompter::Yes};
            files.Accept(path, 0);
            QString reason;
            {
                // failing makes the chosen last step fail for this path while it lives. Reached
                // shows that the step was actually hit, and ErrorText gives the reason that the
                // message must carry.
                FailingLastStep failing(step, path);
                w->btnEportClick();
                // Only the large grid leaves an export still running when the click returns.
                EXPECT_EQ(w->Exporting(), rows != 0);
                ASSERT_TRUE(WaitUntil([this] { return !w->Exporting(); })) << "the export did not end";
                ASSERT_TRUE(failing.Reached()) << "the file system cannot lock a file";
                reason = failing.ErrorText();
            }
            ASSERT_EQ(prompter.Prompts.size(), 2u);
            EXPECT_EQ(prompter.Prompts[1].Text, path + ": " + reason);
            EXPECT_EQ(prompter.Prompts[1].Icon, Prompter::Icon::Error);
            EXPECT_EQ(Bytes(path), "the user's file");
            // No leftover file whose name begins with "kept" may remain beside the user's file.
            EXPECT_EQ(QDir(dir.path()).entryList({"kept*"}, QDir::Files), QStringList{"kept.csv"});
            EXPECT_TRUE(desktop.Queried.isEmpty());
            EXPECT_TRUE(desktop.Opened.isEmpty());
        }
    }
}

// A large grid is exported away from the window's thread with its progress in the status bar:
// the same bytes as an export on the window's thread, in the order at the start however the grid
// is sorted meanwhile; a second export does nothing until the first has ended, and the file is
// opened only once it is in place.
TEST_P(ResultExport, ALargeGridExportsWhileTheWindowAnswers)
{
    // 50000 rows above the threshold keep the export running long enough for the clicks and the
    // sort made during it.
    const int n = ResultExportFile::BackgroundRows + 50000;
    ResultGrid* g = CountingGrid(n);
    ASSERT_NE(g, nullptr);
    // Clicking k starts a background sort.
    Click(g, 2, 0);
    ASSERT_TRUE(g->Model()->Sorting());
    // The file gets the order the grid shows: no export while a sort is putting it in place.
    w->btnEportClick();
    // An export asked for while the sort still runs is dropped without even opening the save
    // dialog.
    EXPECT_TRUE(files.Requests.empty()) << "an export asked during the sort";
    EXPECT_FALSE(w->Exporting());
    ASSERT_TRUE(WaitUntil([g] { return !g->Model()->Sorting(); })) << "the sort did not end";
    Settings::ExportWithTblColumn = true;
    Settings::FileOpenByExcelAuto = true;
    const QString onThread = dir.path() + "/on-thread.csv";
    // The reference bytes are written on the test's thread from the sorted cells, with the header
    // line; an empty return means no error.
    ASSERT_EQ(ResultExportFile::Write(onThread, g->Model()->Cells(), true), "");

    const QString path = dir.path() + "/large.csv";
    files.Accept(path, 0);
    w->btnEportClick();
    ASSERT_TRUE(w->Exporting());
    const QProgressBar* progress = w->StatusBar1->Progress();
    ASSERT_NE(progress, nullptr);
    // The progress bar counts rows, up to n.
    EXPECT_EQ(progress->maximum(), n);
    w->btnEportClick();
    EXPECT_EQ(files.Requests.size(), 1u) << "no second export while one runs";
    EXPECT_TRUE(desktop.Queried.isEmpty()) << "nothing is opened before the file is in place";
    // Sorting by i while the export runs must not change what the file gets.
    Click(g, 1, 0);
    ASSERT_TRUE(WaitUntil([&] { return !w->Exporting() && !g->Model()->Sorting(); })) << "the export did not end";
    EXPECT_EQ(w->StatusBar1->Progress(), nullptr) << "the progress bar is gone again";
    EXPECT_EQ(g->Model()->Cell(1, 1), "1") << "the grid was sorted meanwhile";
    const QByteArray expected = Bytes(onThread);
    // The header "i,k\r\n" is 5 bytes, and the first data lines have k 0, as in "1000,0\r\n".
    EXPECT_TRUE(expected.startsWith("i,k\r\n") && expected.mid(5, 20).contains(",0\r\n")) << "in the order of k";
    EXPECT_TRUE(Bytes(path) == expected) << "the file differs from the export on the window's thread";
    EXPECT_EQ(desktop.Opened, QStringList{path});
    EXPECT_TRUE(prompter.Prompts.empty());
}

// The window goes while its grid is exported: the export reads its own handle on the rows and
// puts the file in place whole, and nothing is said or opened for the window that is gone.
TEST_P(ResultExport, AWindowClosedDuringItsExportHearsNothing)
{
    const int n = ResultExportFile::BackgroundRows;
    ASSERT_NE(CountingGrid(n), nullptr);
    Settings::FileOpenByExcelAuto = true;
    const QString path = dir.path() + "/large.csv";
    QSemaphore windowGone;
    // The export waits in its last step until the window has gone.
    FileReplacement::SetSync([&windowGone](int fd) {
        windowGone.tryAcquire(1, 30000);
        return ::fsync(fd);
    });
    files.Accept(path, 0);
    w->btnEportClick();
    ASSERT_TRUE(w->Exporting());
    // The QPointer becomes null once the window has been deleted.
    const QPointer<TFMain> window(w);
    frame->SubWindowOf(w)->close();
    w = nullptr;
    const bool closed = WaitUntil([&window] { return window.isNull(); });
    // Releasing the semaphore lets the export finish. Once the thread pool has drained, the sync
    // hook is reset before the ASSERT, so later tests get the normal sync even if this one fails.
    windowGone.release();
    QThreadPool::globalInstance()->waitForDone();
    FileReplacement::SetSync({});
    ASSERT_TRUE(closed) << "the window stays";
    Settle();
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_TRUE(desktop.Queried.isEmpty());
    EXPECT_TRUE(desktop.Opened.isEmpty());
    // The file is in place whole, with n line ends.
    EXPECT_EQ(Bytes(path).count("\r\n"), n);
}

TEST_P(ResultExport, TheResultFileOfASaveToFileRunIsReplacedOnlyAfterYes)
{
    const QString path = dir.path() + "/run.txt";
    {
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the user's file");
    }
    // This menu item sends the run's results to a file, so the run asks for a file first.
    frame->menu_run_display_File->trigger();
    w->RichEdit_sql->setPlainText(Rows);
    prompter.Answers = {Prompter::No};
    files.Accept(dir.path() + "/run", 0);
    // After No the cancel answers the next request for a file, and the run never starts.
    files.Cancel();
    frame->ToolButton_run->trigger();
    Settle();
    EXPECT_EQ(w->RunCounter, 0) << "no run without a file";
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, path + " 已存在。\n要替换它吗？");
    EXPECT_EQ(Bytes(path), "the user's file");

    prompter.Answers = {Prompter::Yes};
    files.Accept(path, 0);
    Run(w, Rows);
    // After Yes the run writes its rows over the file, beginning with id 3 and its quoted name.
    EXPECT_TRUE(Bytes(path).startsWith("3,\"")) << Bytes(path).toStdString();
}

// Neither driver sets DsnOf, so Dsn chooses the data source by Pg. SQLite logs in with an empty
// user and PostgreSQL as postgres.
const Driver Drivers[] = {{"SQLite", false, ""}, {"PostgreSQL", true, "postgres"}};

// Each database's values in the grid, its copy and its export, as the database's own client shows them.
class ClientValuesWindow : public ResultExport {};

TEST_P(ClientValuesWindow, GridCopyAndExportShowTheValuesAsTheClientDoes)
{
    // setUp builds the table, columns says how each column is shown, and client runs the query in
    // the database's own client and returns its rows.
    struct Table {
        std::vector<const char*> setUp;
        std::vector<ShownAs> columns;
        std::vector<ClientRow> (*client)(const std::string&);
    };
    const std::string query = "SELECT a, b, c, d FROM tv_client_values ORDER BY k";
    const std::string name = GetParam().Name;
    // Each database gets values at the edge of what its types hold, such as the largest unsigned,
    // OID or 64-bit value, and dates and times outside the usual range. SQLite also gets text and
    // numbers in columns of other types.
    const Table table =
        name == "MariaDB"
            ? Table{{"CREATE TABLE tv_client_values (k INT, a INT UNSIGNED, b TIME, c DATE, d VARCHAR(20))",
                     "INSERT INTO tv_client_values VALUES (1, 4294967295, '-838:59:59', '0000-00-00', 'say \"hi\"'), "
                     "(2, NULL, '12:00:00', '2024-02-29', 'a,b'), (3, 0, NULL, NULL, NULL)"},
                    {ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, ShownAs::Text},
                    MariaClientRows}
        : name == "PostgreSQL"
            ? Table{{"CREATE TABLE tv_client_values (k INT, a OID, b TIMESTAMP, c DATE, d VARCHAR(20))",
                     "INSERT INTO tv_client_values VALUES (1, 4294967295, '4713-01-01 00:00:00 BC', '2024-02-29', "
                     "'say \"hi\"'), (2, NULL, '2024-03-05 07:08:09.5', '0985-01-02', 'a,b'), (3, 0, NULL, NULL, NULL)"},
                    {ShownAs::Plain, ShownAs::Timestamp, ShownAs::Plain, ShownAs::Text},
                    PsqlClientRows}
            : Table{{"CREATE TABLE tv_client_values (k INTEGER, a INTEGER, b TIMESTAMP, c DATE, d VARCHAR(20))",
                     "INSERT INTO tv_client_values VALUES (1, 9223372036854775807, 'not a time', '2024-02-30', "
                     "'say \"hi\"'), (2, NULL, '2024-03-05 07:08:09', 1733850000, 'a,b'), (3, 0, NULL, NULL, NULL)"},
                    {ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, ShownAs::Text},
                    Sqlite3ClientRows};
    {
        TestConnection setup(Dsn(), GetParam().User);
        ASSERT_TRUE(setup.Ok());
        setup.Exec("DROP TABLE IF EXISTS tv_client_values");
        // A statement that fails stops the test and reports its SQL.
        for (const char* sql : table.setUp) ASSERT_TRUE(setup.Exec(sql)) << sql;
    }
    const std::vector<ClientRow> client = table.client(query);
    ASSERT_EQ(client.size(), 3u);
    Run(w, QString::fromStdString(query));
    ResultGrid* g = Grid(0);
    ASSERT_NE(g, nullptr);
    // Three data rows plus the header give RowCount 4.
    ASSERT_EQ(g->RowCount(), 4);
    QStringList copied, exported;
    for (int row = 1; row <= 3; ++row) {
        QStringList cells, fields;
        for (int col = 1; col <= 4; ++col) {
            const ClientRow& values = client[static_cast<std::size_t>(row - 1)];
            // ShownText with false gives the text the grid shows and the copy uses, and with true
            // the field the CSV gets.
            const QString shown = QString::fromStdString(ShownText(values.at(col - 1), table.columns[col - 1], false));
            EXPECT_EQ(g->Model()->Cell(col, row), shown) << "row " << row << ", column " << col;
            cells << shown;
            fields << QString::fromStdString(ShownText(values.at(col - 1), table.columns[col - 1], true));
        }
        copied << cells.join('\t');
        exported << fields.join(',');
    }
    Settings::ExportWithTblColumn = false;
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    // The copy joins its rows with CRLF and has none after the last row, while every exported line
    // ends in CRLF.
    EXPECT_EQ(Clipboard(), copied.join("\r\n"));
    files.Accept(dir.path() + "/values", 0);
    w->btnEportClick();
    EXPECT_EQ(QString::fromUtf8(Bytes(dir.path() + "/values.csv")), exported.join("\r\n") + "\r\n");
}

// MariaDB runs only in this suite, with its own data source through DsnOf and root as its user.
INSTANTIATE_TEST_SUITE_P(Databases, ClientValuesWindow,
                         testing::Values(Drivers[0], Drivers[1], Driver{"MariaDB", false, "root", TestDsn::MariaDsn}),
                         [](const testing::TestParamInfo<Driver>& info) { return std::string(info.param.Name); });

// The grid and export suites run on SQLite and PostgreSQL, and the suites that depend on SQLite's
// storage run on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Drivers, ResultGridWindow, testing::ValuesIn(Drivers),
                         [](const testing::TestParamInfo<Driver>& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(SQLite, SQLiteValuesAsStored, testing::Values(Drivers[0]),
                         [](const testing::TestParamInfo<Driver>& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(SQLite, DemoDataSource, testing::Values(Drivers[0]),
                         [](const testing::TestParamInfo<Driver>& info) { return std::string(info.param.Name); });
INSTANTIATE_TEST_SUITE_P(Drivers, ResultExport, testing::ValuesIn(Drivers),
                         [](const testing::TestParamInfo<Driver>& info) { return std::string(info.param.Name); });

} // namespace
