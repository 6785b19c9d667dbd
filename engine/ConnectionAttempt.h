// Opens an ODBC connection on a thread of its own while the calling thread's event loop goes on:
// a driver that waits for a silent server or for another program's lock never freezes a window.
// The caller may give the attempt up at any moment, and one that gets no answer is given up after
// a time limit; a connection made after that is closed and freed quietly on the attempt's thread.
#pragma once

#include "ODBCIntf.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class ConnectionAttempt {
public:
    enum class Outcome {
        Connected,  // the handles are the caller's
        Failed,     // Message holds the driver manager's or the driver's text
        GivenUp,    // the caller gave the attempt up
        TimedOut    // no answer within the time limit; Message says so
    };
    struct Result {
        Outcome Status = Outcome::Failed;
        SQLHENV Env = SQL_NULL_HENV;
        SQLHDBC Dbc = SQL_NULL_HDBC;
        QString Message;
    };
    // Work done on the attempt's thread once connected, before the handles are handed over (a
    // test login reads what it needs and disconnects there): it may close and clear the handles.
    using AfterConnect = std::function<void(SQLHENV& env, SQLHDBC& dbc)>;

    // Starts connecting at once.
    ConnectionAttempt(const QString& dsn, const QString& user, const QString& password, AfterConnect after = {});
    // An attempt still under way is given up.
    ~ConnectionAttempt();
    ConnectionAttempt(const ConnectionAttempt&) = delete;
    ConnectionAttempt& operator=(const ConnectionAttempt&) = delete;

    // Waits for the attempt's end while the calling thread's event loop runs; returns at once
    // after GiveUp().
    Result Wait();
    // The way out: Wait returns GivenUp at once; a late connection is closed on its own thread.
    void GiveUp();
    bool Waiting() const { return waiting_; }

    // How long an attempt waits for an answer; the driver's own login timeout is set a little
    // shorter, so that its text is what the user reads where the driver keeps to it.
    static std::chrono::milliseconds TimeLimit();
    static void SetTimeLimit(std::chrono::milliseconds limit);
    // Attempts whose thread is still at work, given up or not, and closes under way.
    static int Running();
    // Disconnects and frees handles that nobody wants any more on a thread of their own: a
    // disconnect may wait for the server.
    static void CloseElsewhere(SQLHENV env, SQLHDBC dbc);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    QString dsn_;
    bool waiting_ = false;
    bool givenUp_ = false;
    bool finished_ = false;
};
