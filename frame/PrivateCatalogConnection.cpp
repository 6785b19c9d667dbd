/*
 * Owns an ODBC environment handle and a connection handle opened through ConnectingWait for one
 * short catalog or detail read. Close releases them and runs at each Open and in the destructor,
 * so the object can be opened repeatedly without keeping old handles.
 */
#include "PrivateCatalogConnection.h"

#include "ConnectingWait.h"
#include "ODBCIntf.h"
#include "connection_rec.h"

PrivateCatalogConnection::~PrivateCatalogConnection() { Close(); }

bool PrivateCatalogConnection::Open(const connection_rec& rec, QString& error, QWidget* noteOver)
{
    // Releases any earlier connection before the handles are overwritten.
    Close();
    if (!ODBCIntf::LoadODBC(ODBCIntf::DefaultLibraryName)) return false;
    ConnectionAttempt attempt(rec.DSN, rec.User, rec.Password);
    const ConnectionAttempt::Result r = ConnectingWait::Wait(attempt, noteOver, rec.DSN);
    switch (r.Status) {
    case ConnectionAttempt::Outcome::Connected:
        // Handles are taken only on Connected. For the other outcomes the object stays empty and
        // Close has nothing to free.
        env_ = r.Env;
        dbc_ = r.Dbc;
        connected_ = true;
        error.clear();
        return true;
    case ConnectionAttempt::Outcome::GivenUp:
        // A message built from the DSN replaces the attempt's own message when the user gave up.
        error = QStringLiteral("已放弃连接数据源“%1”。").arg(rec.DSN);
        return false;
    case ConnectionAttempt::Outcome::Failed:
    case ConnectionAttempt::Outcome::TimedOut:
        break;
    }
    error = r.Message;
    return false;
}

void PrivateCatalogConnection::Close()
{
    // ODBC requires a disconnect before the connection handle is freed, and the connection handle
    // to be freed before its environment.
    if (connected_) ODBCIntf::SQLDisconnect(dbc_);
    if (dbc_ != SQL_NULL_HDBC) ODBCIntf::SQLFreeConnect(dbc_);
    if (env_ != SQL_NULL_HENV) ODBCIntf::SQLFreeEnv(env_);
    connected_ = false;
    dbc_ = SQL_NULL_HDBC;
    env_ = SQL_NULL_HENV;
}

bool PrivateCatalogConnection::Offers(SQLUSMALLINT function) const
{
    // Starts as SQL_TRUE so that a driver that fails the query counts as offering the function.
    SQLUSMALLINT supported = SQL_TRUE;
    const SQLRETURN rc = ODBCIntf::SQLGetFunctions(dbc_, function, &supported);
    return !ODBCIntf::SQLSucceeded(rc, false) || supported != SQL_FALSE;
}
