/*
 * Checks whether an ODBC connection still responds, and installs a new connection into a query
 * window's state. Answers runs a table listing on a statement it drops again afterwards. Replace
 * applies the window's commit mode to the new connection and records that a possibly open
 * transaction was lost. Only then does it close the old handles.
 */
#include "ScheduleConnection.h"

#include "QueryWindowConnection.h"

namespace ScheduleConnection {

bool Answers(SQLHDBC dbc)
{
    if (dbc == SQL_NULL_HDBC) return false;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (ODBCIntf::SQLAllocStmt(dbc, &stmt) != SQL_SUCCESS) return false;
    ODBCIntf::SQLSetStmtOption(stmt, SQL_CONCURRENCY, SQL_CONCUR_READ_ONLY);
    ODBCIntf::SQLFreeStmt(stmt, SQL_CLOSE);
    // With every argument null, the call asks for a listing of all tables. Success or success with
    // info counts as an answer, and any other code counts as no answer.
    const SQLRETURN rc = ODBCIntf::SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    const bool answers = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
    // The statement is reset and dropped whatever the listing returned, so no handle is left
    // behind.
    ODBCIntf::SQLFreeStmt(stmt, SQL_RESET_PARAMS);
    ODBCIntf::SQLFreeStmt(stmt, SQL_UNBIND);
    ODBCIntf::SQLFreeStmt(stmt, SQL_DROP);
    return answers;
}

void Replace(QueryWindowState& w, SQLHENV env, SQLHDBC dbc)
{
    // The replaced connection takes its transaction with it.
    const bool mayBeOpen = w.TransactionState == TransactionStates::MayBeOpen;
    // Applied to the new connection before the old one is closed. If this leaves the state at None
    // while a transaction may have been open, the state goes back to MayBeOpen and the loss is
    // recorded in EarlierTransactionLost.
    QueryWindowConnection::ApplyCommitMode(w, dbc, w.AutoCommit == 1);
    if (mayBeOpen && w.TransactionState == TransactionStates::None) {
        w.TransactionState = TransactionStates::MayBeOpen;
        w.EarlierTransactionLost = true;
    }
    // What is lost went with the old connection; the new one starts clean.
    w.TransactionLost = false;
    QueryWindowConnection::Close(w.hEnv, w.hDbc);
    w.hEnv = env;
    w.hDbc = dbc;
}

} // namespace ScheduleConnection
