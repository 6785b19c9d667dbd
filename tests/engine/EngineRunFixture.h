// A query window's run as the engine tests drive it: a connection made as the program makes it,
// a display that records every statement, and a run waited for while the event loop turns.
#pragma once

#include "MuliThread.h"
#include "ODBCIntf.h"
#include "TestConnection.h"
#include "TestDsn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif


inline QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "engine_run_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// What a run showed, statement by statement.
class RunRecorder : public QObject, public RunDisplay {
public:
    struct Statement {
        QStringList Messages;
        std::vector<std::string> Header;
        std::vector<std::vector<std::string>> Rows;
        bool HadStatementHandle = false;
        // A fetch at the hand-off: SQL_ERROR once the worker has closed the cursor.
        SQLRETURN FetchAtHandOff = SQL_SUCCESS;
        // The bytes of freed small blocks that malloc has not yet merged, in every arena.
        std::size_t UnmergedFreeBytes = 0;
        TQryResult_Tesk Result{0};
        std::int32_t Index = -1;
    };
    std::vector<Statement> Statements;
    RunEndTexts End;
    QStringList FileReport;
    int TransactionNotes = 0;
    int Prepared = 0;
    bool ProbeCursor = false;
    bool FileOpenAtRunEnd = false;
    // Every FrameDueEvery-th statement asks for the event loop's turn; every SlowEvery-th takes
    // SlowMs to show, so that the worker waits asleep.
    int FrameDueEvery = 0;
    int SlowEvery = 0;
    int SlowMs = 0;

    QObject* DisplayContext() override { return this; }
    void PrepareForRun() override { ++Prepared; }
    void ShowStatementResult(MuliThread& run) override
    {
        EXPECT_EQ(QThread::currentThread(), thread());
        QueryWindowState& w = run.Window();
        Statement s;
        s.Messages = w.MessageLines;
        s.HadStatementHandle = w.hStmt != SQL_NULL_HSTMT;
        if (ProbeCursor && s.HadStatementHandle) s.FetchAtHandOff = SQLFetch(w.hStmt);
#ifdef __GLIBC__
        s.UnmergedFreeBytes = mallinfo2().fsmblks;
#endif
        s.Header = w.ResultLines->Header();
        for (std::size_t r = 0; r < w.ResultLines->RowCount(); ++r) {
            std::vector<std::string> row;
            for (std::size_t c = 0; c < w.ResultLines->ColumnCount(); ++c)
                row.emplace_back(w.ResultLines->Field(r, c));
            s.Rows.push_back(std::move(row));
        }
        s.Result = *w.Results[static_cast<std::size_t>(run.StatementIndex)];
        s.Index = run.StatementIndex;
        Statements.push_back(std::move(s));
        if (SlowEvery && Statements.size() % static_cast<std::size_t>(SlowEvery) == 0) QThread::msleep(SlowMs);
    }
    bool FrameDue() const override
    {
        return FrameDueEvery && Statements.size() % static_cast<std::size_t>(FrameDueEvery) == 0;
    }
    void ShowTransactionNote() override { ++TransactionNotes; }
    void ShowRunEnd(MuliThread& run, const RunEndTexts& texts) override
    {
        End = texts;
        FileOpenAtRunEnd = run.Window().ResultFile != nullptr;
    }
    void ShowFileReport(MuliThread&, const QStringList& lines) override { FileReport = lines; }
    void ShowStopWaitsForLock(MuliThread&) override { StopWaitsForLock = true; }
    bool StopWaitsForLock = false;

    QString Message(std::size_t i) const { return Statements.at(i).Messages.value(1); }
};

// A query window's connection, made with the binding as the program makes it.
class TestWindow : public QueryWindowState {
public:
    explicit TestWindow(const char* dsn)
    {
        EXPECT_TRUE(ODBCIntf::LoadODBC(nullptr));
        ODBCIntf::SQLAllocEnv(&hEnv);
        ODBCIntf::SQLAllocConnect(hEnv, &hDbc);
        SQLRETURN rc = ODBCIntf::SQLConnect(hDbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(dsn)), SQL_NTS,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>("")), SQL_NTS,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>("")), SQL_NTS);
        connected = ODBCIntf::SQLSucceeded(rc, false);
        EXPECT_TRUE(connected) << TestConnection::Diagnostics(SQL_HANDLE_DBC, hDbc);
        ODBCIntf::GetSupportedFunctions(hDbc, SupportedFunctions);
        StatementSeparator = ";";
        AutoCommit = 1;
        DbmsKind = 20;
        DSN = dsn;
    }
    ~TestWindow()
    {
        if (connected) ODBCIntf::SQLDisconnect(hDbc);
        ODBCIntf::SQLFreeConnect(hDbc);
        ODBCIntf::SQLFreeEnv(hEnv);
    }
    // The next run goes into a result file at path, as the save-to-file mode's run does.
    void IntoFile(const std::string& path)
    {
        DisplayAsText = 1;
        DisplayToFile = 1;
        ResultFile = std::fopen(path.c_str(), "wb");
        ResultFileName = QString::fromStdString(path);
    }
    bool connected = false;
};

// Serves hand-offs until the condition holds; fails the test, naming what it waited for, when it
// gives up after the time allowed.
inline bool WaitFor(const std::function<bool()>& condition, const char* what, qint64 allowedMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= allowedMs) {
            ADD_FAILURE() << "gave up after " << allowedMs << " ms waiting for " << what;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Starts a run and waits for its end while the event loop serves the hand-offs; `during` runs on
// this thread once the run has started. A run that does not end within allowedMs fails the test
// and is stopped, so that it never outlives the window and recorder it works on; the result says
// whether it ended in time.
inline bool RunBatch(TestWindow& w, RunRecorder& r, const QString& sql, RunOptions options = {},
         const std::function<void(MuliThread*)>& during = {}, qint64 allowedMs = 120000)
{
    App();
    options.SqlText = sql;
    QPointer<MuliThread> t = new MuliThread(w, r, options, "", "", w.DSN);
    if (during) during(t);
    auto ended = [&] { return w.RunCounter == 0 && !t; };
    if (WaitFor(ended, "the end of the run", allowedMs)) return true;
    MuliThread::StopRun(w, t);
    if (!WaitFor(ended, "the end of the run after a stop", 120000)) std::abort();
    return false;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

