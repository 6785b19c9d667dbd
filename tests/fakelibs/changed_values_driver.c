/* A driver that changes bound values to fit their C types and says so with success with
   information, as a driver may do where the real ones here change them silently or not at all.
   Every execution has one result set of two rows: a time column holding 07:05:09.5 and
   07:05:10, and an integer column holding 42 and 4294967296. Bound as SQL_C_TIME and SQL_C_LONG,
   the first row's time loses its fraction (01S07, column not told) and the second row's integer
   is out of range (22003, column 2). A statement that holds the text no getdata refuses SQLGetData. */
#include <sql.h>
#include <sqlext.h>

#define FAKE_DBMS_NAME "Changer"
#include "fake_driver_common.h"

#include <stdio.h>
#include <string.h>

/* Set by SQLFetch: 0 after each execution, then 1 and 2; SQLFetch never moves it past 2, and
   SQLGetData refuses reads while it is 0. */
static int row;          /* the row fetched last, 1 or 2 */
/* Nonzero when the last executed text contains "no getdata"; SQLGetData then fails every call
   until the next execution. */
static int noGetData;
/* SQLSTATE of the one diagnostic record the last fetch left, or NULL when it left none; both
   diagnostic functions answer SQL_NO_DATA while it is NULL. */
static const char* pendingState;
/* Column reported for the pending record through SQL_DIAG_COLUMN_NUMBER; it has meaning only while
   pendingState is set. */
static int pendingColumn;
/* Bindings indexed by column number: entry 0 stays unused, and entries 1 and 2 hold the time and
   integer columns. */
static struct {
    SQLSMALLINT type;
    SQLPOINTER value;
    SQLLEN length;
    SQLLEN* indicator;
} bound[3];

/* Texts SQLGetData hands out, indexed by row - 1. They are the values before the bound conversions
   change them: the time keeps its fraction and the integer is not range-checked. */
static const char* const times[] = {"07:05:09.5", "07:05:10"};
static const char* const integers[] = {"42", "4294967296"};

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    (void)stmt;
    /* Unbinding clears every entry, so a later SQLFetch sees null value pointers and writes
       nothing. */
    if (option == SQL_UNBIND) memset(bound, 0, sizeof bound);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT stmt)
{
    (void)stmt;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    (void)stmt; (void)attribute; (void)value; (void)length;
    return SQL_SUCCESS;
}

/* Each execution restarts the result set before row 1 and drops any diagnostic; apart from the no
   getdata check, the text plays no part. */
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length)
{
    (void)stmt; (void)length;
    /* The text is searched as a NUL-terminated string, and length is not used. */
    noGetData = strstr((const char*)text, "no getdata") != NULL;
    row = 0;
    pendingState = NULL;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT stmt, SQLLEN* count)
{
    (void)stmt;
    *count = -1;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count)
{
    (void)stmt;
    *count = 2;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT nameMax,
                                 SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                 SQLSMALLINT* nullable)
{
    (void)stmt;
    /* Any column number other than 1 is described as the integer column "i"; column 1 is the time
       column "t". */
    const char* text = column == 1 ? "t" : "i";
    if (name && nameMax > 1) snprintf((char*)name, (size_t)nameMax, "%s", text);
    if (nameLength) *nameLength = 1;
    if (type) *type = column == 1 ? SQL_TYPE_TIME : SQL_INTEGER;
    if (size) *size = column == 1 ? 8 : 10;
    if (digits) *digits = 0;
    if (nullable) *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLBindCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value, SQLLEN length,
                             SQLLEN* indicator)
{
    (void)stmt;
    /* Only columns 1 and 2 can be bound, and rebinding overwrites the slot. A null value pointer
       leaves the column unwritten by SQLFetch. */
    if (column < 1 || column > 2) return SQL_ERROR;
    bound[column].type = type;
    bound[column].value = value;
    bound[column].length = length;
    bound[column].indicator = indicator;
    return SQL_SUCCESS;
}

/* Each call moves one row on and fills the bound columns with converted values. Row 1 gives
   07:05:09 with 01S07 and no column number, and 42. Row 2 gives 07:05:10, and 0 for the integer
   with 22003 on column 2. A condition is raised only when its column is bound with the C type
   checked here; otherwise the row returns SQL_SUCCESS with no record. */
SQLRETURN SQL_API SQLFetch(SQLHSTMT stmt)
{
    (void)stmt;
    /* After the second row every call returns SQL_NO_DATA, and row stays at 2. */
    if (row >= 2) return SQL_NO_DATA;
    ++row;
    pendingState = NULL;
    if (bound[1].value && (bound[1].type == SQL_C_TIME || bound[1].type == SQL_C_TYPE_TIME)) {
        /* Hour 7, minute 5, and second 9 on row 1, where the .5 fraction has no field, or 10 on
           row 2. */
        SQL_TIME_STRUCT t = {7, 5, (SQLUSMALLINT)(row == 1 ? 9 : 10)};
        memcpy(bound[1].value, &t, sizeof t);
        if (bound[1].indicator) *bound[1].indicator = sizeof t;
        if (row == 1) {
            pendingState = "01S07";
            pendingColumn = SQL_COLUMN_NUMBER_UNKNOWN;
        }
    }
    /* The integer is written only for an SQL_C_LONG binding; a column bound as any other C type is
       left untouched. */
    if (bound[2].value && bound[2].type == SQL_C_LONG) {
        /* 4294967296 does not fit a 32-bit SQLINTEGER, so row 2 stores 0 and raises 22003 instead. */
        SQLINTEGER v = row == 1 ? 42 : 0;
        memcpy(bound[2].value, &v, sizeof v);
        if (bound[2].indicator) *bound[2].indicator = sizeof v;
        if (row == 2) {
            pendingState = "22003";
            pendingColumn = 2;
        }
    }
    /* Success with information tells the caller that a diagnostic record is waiting. */
    return pendingState ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

/* Hands out the current row's unconverted text as SQL_C_CHAR, the only type accepted. snprintf
   cuts the text to length - 1 characters, while the indicator gives the full length. With length
   5, column 2 on row 2 receives "4294" and an indicator of 10. */
SQLRETURN SQL_API SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value, SQLLEN length,
                             SQLLEN* indicator)
{
    (void)stmt;
    if (noGetData || type != SQL_C_CHAR || column < 1 || column > 2 || row < 1) return SQL_ERROR;
    const char* text = column == 1 ? times[row - 1] : integers[row - 1];
    snprintf((char*)value, (size_t)length, "%s", text);
    if (indicator) *indicator = (SQLLEN)strlen(text);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                                SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT length, SQLSMALLINT* outLength)
{
    (void)handle;
    /* Only statement record 1 exists, and only while the last fetch left a state. */
    if (type != SQL_HANDLE_STMT || record != 1 || !pendingState) return SQL_NO_DATA;
    /* The message follows the state: 01S07 gives the truncation text, and any other state gives
       the out-of-range text. */
    const char* text = strcmp(pendingState, "01S07") == 0 ? "Fractional truncation" : "Numeric value out of range";
    if (state) strcpy((char*)state, pendingState);
    if (native) *native = 0;
    PutText(text, message, length, outLength);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT length, SQLSMALLINT* outLength)
{
    (void)handle; (void)length; (void)outLength;
    /* Every field is refused unless the last fetch left a diagnostic. */
    if (type != SQL_HANDLE_STMT || !pendingState) return SQL_NO_DATA;
    if (record == 0 && field == SQL_DIAG_NUMBER) {
        *(SQLINTEGER*)value = 1;
        return SQL_SUCCESS;
    }
    /* The header gives success with information, matching what SQLFetch returned. */
    if (record == 0 && field == SQL_DIAG_RETURNCODE) {
        *(SQLRETURN*)value = SQL_SUCCESS_WITH_INFO;
        return SQL_SUCCESS;
    }
    /* Row 1's truncation reports SQL_COLUMN_NUMBER_UNKNOWN here, and row 2's range error reports
       column 2. */
    if (record == 1 && field == SQL_DIAG_COLUMN_NUMBER) {
        *(SQLINTEGER*)value = pendingColumn;
        return SQL_SUCCESS;
    }
    return SQL_NO_DATA;
}
