/* A driver that loses its connection in the ways no real driver here shows: every execution fails
   with SQLSTATE 08003 ("connection does not exist") while the connection is not said to be dead,
   and a commit or rollback succeeds, after which the connection is said to be dead. */
#include <sql.h>
#include <sqlext.h>

#include "fake_driver_common.h"

#include <string.h>

static int dead; /* set by a transaction's end */
static int executionFailed;

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    (void)stmt; (void)option;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length,
                                    SQLINTEGER* outLength)
{
    (void)dbc; (void)length;
    if (attribute != SQL_ATTR_CONNECTION_DEAD) return SQL_ERROR;
    *(SQLUINTEGER*)value = dead ? SQL_CD_TRUE : SQL_CD_FALSE;
    if (outLength) *outLength = sizeof(SQLUINTEGER);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    (void)stmt; (void)text; (void)length;
    executionFailed = 1;
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion)
{
    (void)type; (void)handle; (void)completion;
    dead = 1;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                                SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT length, SQLSMALLINT* outLength)
{
    (void)handle;
    if (type != SQL_HANDLE_STMT || record != 1 || !executionFailed) return SQL_NO_DATA;
    if (state) strcpy((char*)state, "08003");
    if (native) *native = 0;
    PutText("Connection does not exist", message, length, outLength);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT length, SQLSMALLINT* outLength)
{
    (void)handle; (void)length; (void)outLength;
    if (type != SQL_HANDLE_STMT || record != 0 || !executionFailed) return SQL_NO_DATA;
    if (field == SQL_DIAG_NUMBER) {
        *(SQLINTEGER*)value = 1;
        return SQL_SUCCESS;
    }
    if (field == SQL_DIAG_RETURNCODE) {
        *(SQLRETURN*)value = SQL_ERROR;
        return SQL_SUCCESS;
    }
    return SQL_NO_DATA;
}
