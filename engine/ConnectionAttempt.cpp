#include "ConnectionAttempt.h"

#include "QueryWindowConnection.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::atomic<long long> g_limitMs{20000};
std::atomic<int> g_running{0};

// Closes handles that nobody wants any more: a disconnect may wait for the server, so never on
// the window's thread.
void CloseAway(SQLHENV env, SQLHDBC dbc)
{
    if (env == SQL_NULL_HENV && dbc == SQL_NULL_HDBC) return;
    ++g_running;
    std::thread([env, dbc]() mutable {
        QueryWindowConnection::Close(env, dbc);
        --g_running;
    }).detach();
}

} // namespace

struct ConnectionAttempt::Shared {
    std::mutex Lock;
    bool Done = false;
    bool Unwanted = false; // given up or timed out: the thread closes what it made
    ConnectionAttempt::Result Result;
};

ConnectionAttempt::ConnectionAttempt(const QString& dsn, const QString& user, const QString& password,
                                     AfterConnect after)
    : shared_(std::make_shared<Shared>()), dsn_(dsn)
{
    // Whole seconds, at least one, a little short of our own limit.
    const int loginSeconds = static_cast<int>(std::max<long long>(1, (g_limitMs.load() - 1000) / 1000));
    ++g_running;
    std::thread([shared = shared_, dsn, user, password, after = std::move(after), loginSeconds] {
        Result r;
        const bool ok = QueryWindowConnection::Open(dsn, user, password, r.Env, r.Dbc, &r.Message, loginSeconds);
        if (ok && after) after(r.Env, r.Dbc);
        r.Status = ok ? Outcome::Connected : Outcome::Failed;
        bool unwanted = false;
        {
            std::lock_guard lock(shared->Lock);
            unwanted = shared->Unwanted;
            if (!unwanted) shared->Result = r;
            shared->Done = true;
        }
        if (unwanted) QueryWindowConnection::Close(r.Env, r.Dbc);
        --g_running;
    }).detach();
}

ConnectionAttempt::~ConnectionAttempt()
{
    if (!finished_) GiveUp();
    if (!waiting_) {
        // Handles made but never taken by Wait go the same way as a late answer.
        std::lock_guard lock(shared_->Lock);
        if (shared_->Done && !finished_ && shared_->Result.Status == Outcome::Connected)
            CloseAway(shared_->Result.Env, shared_->Result.Dbc);
        shared_->Result = {};
    }
}

void ConnectionAttempt::GiveUp()
{
    givenUp_ = true;
    std::lock_guard lock(shared_->Lock);
    shared_->Unwanted = true;
}

ConnectionAttempt::Result ConnectionAttempt::Wait()
{
    QElapsedTimer since;
    since.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    Result result;
    bool ended = false;
    auto check = [&] {
        std::lock_guard lock(shared_->Lock);
        if (shared_->Done && !shared_->Unwanted) {
            result = shared_->Result;
            shared_->Result = {};
            ended = true;
        } else if (givenUp_ || shared_->Unwanted) {
            // A connection that came just before the way out was taken goes unused.
            if (shared_->Done && shared_->Result.Status == Outcome::Connected)
                CloseAway(shared_->Result.Env, shared_->Result.Dbc);
            shared_->Result = {};
            shared_->Unwanted = true;
            result.Status = Outcome::GivenUp;
            ended = true;
        } else if (since.elapsed() >= g_limitMs.load()) {
            shared_->Unwanted = true;
            result.Status = Outcome::TimedOut;
            result.Message = QStringLiteral("连接数据源“%1”在 %2 秒内没有得到应答，已放弃连接。")
                                 .arg(dsn_)
                                 .arg((g_limitMs.load() + 999) / 1000);
            ended = true;
        }
        if (ended) loop.quit();
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    check();
    if (!ended) {
        waiting_ = true;
        poll.start();
        loop.exec();
        waiting_ = false;
    }
    finished_ = true;
    return result;
}

std::chrono::milliseconds ConnectionAttempt::TimeLimit() { return std::chrono::milliseconds(g_limitMs.load()); }

void ConnectionAttempt::SetTimeLimit(std::chrono::milliseconds limit) { g_limitMs = limit.count(); }

int ConnectionAttempt::Running() { return g_running.load(); }

void ConnectionAttempt::CloseElsewhere(SQLHENV env, SQLHDBC dbc) { CloseAway(env, dbc); }
