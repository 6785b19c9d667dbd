/*
 * Opens and closes one query window's ODBC connection, sets its commit mode, and detects a lost
 * connection so that the window's transaction state can record it. Open allocates the environment
 * and connection handles and leaves both null on failure, and Close disconnects and frees them.
 * ConnectionLost reads the statement's or the connection's diagnostic states, then the driver's
 * dead-connection attribute. NoteLostConnection and EndTransaction use it to mark an open
 * transaction as lost, and EndTransaction clears the window's transaction flags once the
 * transaction has ended.
 */
#include "QueryWindowConnection.h"

#include "ODBCDiagnostics.h"

#include <algorithm>
#include <string>

namespace QueryWindowConnection {

bool Open(const QString& dsn, const QString& user, const QString& password, SQLHENV& env, SQLHDBC& dbc,
          QString* message, int loginTimeoutSeconds)
{
    env = SQL_NULL_HENV;
    dbc = SQL_NULL_HDBC;
    std::string text;
    // When SQLAllocEnv fails there is no handle to ask, so the error text is read with null
    // handles.
    if (ODBCIntf::SQLAllocEnv(&env) != SQL_SUCCESS) {
        env = SQL_NULL_HENV;
        ODBCIntf::GetODBCErrorText(SQL_NULL_HENV, SQL_NULL_HDBC, SQL_NULL_HSTMT, nullptr, 0, text);
        if (message) *message = QString::fromStdString(text);
        return false;
    }
    if (ODBCIntf::SQLAllocConnect(env, &dbc) != SQL_SUCCESS) {
        U_pub::GetDiagMessage(SQL_HANDLE_ENV, env, text);
        if (message) *message = QString::fromStdString(text);
        dbc = SQL_NULL_HDBC;
        ODBCIntf::SQLFreeEnv(env);
        env = SQL_NULL_HENV;
        return false;
    }
    // A driver that does not know the attribute ignores it; the caller's own limit holds anyway.
    if (loginTimeoutSeconds > 0) ODBCIntf::SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, loginTimeoutSeconds, 0);
    std::string dsnBytes = dsn.toStdString();
    std::string userBytes = user.toStdString();
    std::string passwordBytes = password.toStdString();
    // The DSN's byte length is capped at SQLSMALLINT's maximum of 32767, while the user and
    // password are passed as null-terminated strings.
    const auto dsnLength = static_cast<SQLSMALLINT>(std::min<std::size_t>(dsnBytes.size(), 32767));
    const SQLRETURN rc = ODBCIntf::SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(dsnBytes.data()), dsnLength,
                                              reinterpret_cast<SQLCHAR*>(userBytes.data()), SQL_NTS,
                                              reinterpret_cast<SQLCHAR*>(passwordBytes.data()), SQL_NTS);
    // SQL_SUCCESS_WITH_INFO counts as connected. Any other result frees both handles and nulls
    // them, so the caller never holds a half-open connection.
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        U_pub::GetDiagMessage(SQL_HANDLE_DBC, dbc, text);
        if (message) *message = QString::fromStdString(text);
        ODBCIntf::SQLFreeConnect(dbc);
        ODBCIntf::SQLFreeEnv(env);
        dbc = SQL_NULL_HDBC;
        env = SQL_NULL_HENV;
        return false;
    }
    return true;
}

void ApplyCommitMode(QueryWindowState& w, SQLHDBC dbc, bool autoCommit)
{
    // The supported functions are read on both paths, before the autocommit branch returns.
    ODBCIntf::GetSupportedFunctions(dbc, w.SupportedFunctions);
    if (autoCommit) {
        w.AutoCommit = 1;
        w.TransactionState = TransactionStates::AutoCommit;
        return;
    }
    w.AutoCommit = 0;
    const SQLRETURN off = ODBCIntf::SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    // If the driver refuses to turn autocommit off, the state becomes NotSupported while
    // AutoCommit stays 0.
    w.TransactionState = (off == SQL_SUCCESS || off == SQL_SUCCESS_WITH_INFO) ? TransactionStates::None
                                                                             : TransactionStates::NotSupported;
}

namespace {

bool HoldsLostConnectionState(SQLSMALLINT type, SQLHANDLE handle)
{
    if (!handle) return false;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Walks the diagnostic records from 1 until SQLGetDiagRec stops succeeding. The five-character
    // SQLSTATE fits the six-byte buffer with its terminator, and 08S01 or 08003 means the link
    // failed or the connection is not open.
    for (SQLSMALLINT record = 1;; ++record) {
        const SQLRETURN rc = ::SQLGetDiagRec(type, handle, record, state, &native, nullptr, 0, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return false;
        const std::string s(reinterpret_cast<const char*>(state));
        if (s == "08S01" || s == "08003") return true;
    }
}

bool ConnectionDead(SQLHDBC dbc)
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver without the attribute says nothing about it.
    return dbc != SQL_NULL_HDBC && SQL_SUCCEEDED(::SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

} // namespace

bool ConnectionLost(SQLHDBC dbc, SQLHSTMT stmt)
{
    // The statement's records are read when a statement is given, otherwise the connection's; the
    // dead attribute is checked in either case.
    const bool stated = stmt != SQL_NULL_HSTMT ? HoldsLostConnectionState(SQL_HANDLE_STMT, stmt)
                                               : HoldsLostConnectionState(SQL_HANDLE_DBC, dbc);
    return stated || ConnectionDead(dbc);
}

void MarkTransactionLost(QueryWindowState& w)
{
    // Only a transaction that may be open is marked; a None or AutoCommit state is left alone.
    if (w.TransactionState == TransactionStates::MayBeOpen) w.TransactionLost = true;
}

bool NoteLostConnection(QueryWindowState& w, SQLHSTMT stmt)
{
    if (!ConnectionLost(w.hDbc, stmt)) return false;
    MarkTransactionLost(w);
    return true;
}

const QString& LostConnectionText()
{
    static const QString text =
        QStringLiteral("与数据库的连接已经断开。请用“新建查询”或“文件 > 连接”打开新的窗口重新连接。");
    return text;
}

TransactionEnd EndTransaction(QueryWindowState& w, bool commit, QString* message)
{
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, w.hDbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    // The driver's text first: any other call on the connection clears it.
    std::string text;
    if (!SQL_SUCCEEDED(rc) && w.hDbc != SQL_NULL_HDBC) U_pub::GetDiagMessage(SQL_HANDLE_DBC, w.hDbc, text);
    // A failed end still counts as ended when the transaction was already marked lost and the
    // connection is dead. For example, a commit fails with TransactionLost true and the connection
    // dead: the flags are cleared, the state becomes None, and the result is Lost.
    if (SQL_SUCCEEDED(rc) || (w.TransactionLost && ConnectionDead(w.hDbc))) {
        const bool lost = w.TransactionLost || ConnectionDead(w.hDbc);
        const bool earlierLost = w.EarlierTransactionLost;
        w.TransactionLost = false;
        w.EarlierTransactionLost = false;
        w.TransactionState = TransactionStates::None;
        // Lost takes precedence over EarlierLost; Ended is returned only when neither is set.
        return lost ? TransactionEnd::Lost : earlierLost ? TransactionEnd::EarlierLost : TransactionEnd::Ended;
    }
    if (message) *message = QString::fromStdString(text);
    // Whether this call reached the server is not known; the next one is not trusted.
    NoteLostConnection(w, SQL_NULL_HSTMT);
    return TransactionEnd::Failed;
}

SQLRETURN Close(SQLHENV& env, SQLHDBC& dbc)
{
    SQLRETURN rc = SQL_SUCCESS;
    if (dbc != SQL_NULL_HDBC) {
        rc = ODBCIntf::SQLDisconnect(dbc);
        if (!SQL_SUCCEEDED(rc)) {
            // A transaction left open keeps the driver from disconnecting: end it so the handles can go.
            SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            rc = ODBCIntf::SQLDisconnect(dbc);
        }
        // The connection is freed even if the second disconnect fails. The value returned is the
        // last free call's result, not the disconnect's.
        rc = ODBCIntf::SQLFreeConnect(dbc);
        dbc = SQL_NULL_HDBC;
    }
    if (env != SQL_NULL_HENV) {
        rc = ODBCIntf::SQLFreeEnv(env);
        env = SQL_NULL_HENV;
    }
    return rc;
}

} // namespace QueryWindowConnection
