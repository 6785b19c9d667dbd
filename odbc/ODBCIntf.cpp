/*
 * Loads an ODBC driver manager library at run time with dlopen and calls it through wrappers that
 * have the same names. LoadODBC resolves each named entry point into a Binding and publishes it
 * through an atomic pointer, so wrappers on any thread read one complete table without a lock;
 * only loading and unloading take g_loadMutex. Each wrapper names its slot. A slot with no entry,
 * or no binding at all, makes the call return SQL_ERROR and leaves a per-thread status, which
 * GetODBCErrorText reports as "not implemented" instead of asking the driver. Besides the slot
 * table, every binding files its entries by function index, and that index equals the ODBC API
 * function number; GetSupportedFunctions and ODBCFunctionIndex rely on this.
 */
#include "ODBCIntf.h"

#include "ODBCDebug.h"
#include "Utf8Text.h"

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ODBCIntf {

// The name at slot n is the symbol looked up for slot n, and each wrapper passes the same number,
// e.g. SQLTables is 38. Slot 0 has no name because it holds the library handle.
const char* const ODBCEntryNames[EntrySlotCount] = {
    nullptr,
    "SQLAllocConnect", "SQLAllocEnv", "SQLAllocStmt", "SQLBindCol", "SQLCancel",
    "SQLColAttributes", "SQLConnect", "SQLDescribeCol", "SQLDisconnect", "SQLError",
    "SQLExecDirect", "SQLExecute", "SQLFetch", "SQLFreeConnect", "SQLFreeEnv",
    "SQLFreeStmt", "SQLGetCursorName", "SQLNumResultCols", "SQLPrepare", "SQLRowCount",
    "SQLSetCursorName", "SQLSetParam", "SQLTransact", "SQLColumns", "SQLDriverConnect",
    "SQLGetConnectOption", "SQLGetData", "SQLGetFunctions", "SQLGetInfo", "SQLGetStmtOption",
    "SQLGetTypeInfo", "SQLParamData", "SQLPutData", "SQLSetConnectOption", "SQLSetStmtOption",
    "SQLSpecialColumns", "SQLStatistics", "SQLTables", "SQLBrowseConnect", "SQLColumnPrivileges",
    "SQLDataSources", "SQLDescribeParam", "SQLExtendedFetch", "SQLForeignKeys", "SQLMoreResults",
    "SQLNativeSql", "SQLNumParams", "SQLParamOptions", "SQLPrimaryKeys", "SQLProcedureColumns",
    "SQLProcedures", "SQLSetPos", "SQLSetScrollOptions", "SQLTablePrivileges", "SQLDrivers",
    "SQLBindParameter", "SQLOpenTable", "SQLSetConnectAttr", "SQLSetEnvAttr",
};

namespace {

// One complete binding. A published binding is never changed or freed while the process runs,
// so a wrapper on another thread that has read the pointer can always finish its call.
struct Binding {
    void* ODBCEntryTable[EntrySlotCount] = {};   // slot 0: the library handle
    // Maps a function index to its ODBC API number; 0 where the entry is missing or the index is
    // never used.
    std::uint16_t ODBCFunctionIds[FunctionIndexCount] = {};
    // The entry of slot s is stored here at IndexOfSlot(s).
    void* ODBCFunctionEntries[FunctionIndexCount] = {};
    bool ODBCFunctionPresent[FunctionIndexCount] = {};
};

// Written only under g_loadMutex; read with acquire by each wrapper and query without the lock.
std::atomic<const Binding*> g_binding{nullptr};
std::mutex g_loadMutex;
// Every binding ever published stays here, so the list grows by one with each successful new load.
std::vector<std::unique_ptr<Binding>> g_retired; // kept alive for wrappers still inside a call

// Set to -1 after a wrapper found no entry and to 0 after one that reached the library. It is kept
// per thread so that each thread's error text concerns its own last call.
thread_local int t_lastCallStatus = 0;
thread_local std::string t_lastCallName;

// Maps a slot to the index equal to its ODBC API number. Slots 1 to 23 keep their number and 24 to
// 57 move up by 16, e.g. slot 38 (SQLTables) becomes 54, SQL_API_SQLTABLES. The two attribute
// setters go to 74 and 75. Indices 0 and 24 to 39 never receive an entry.
int IndexOfSlot(int slot)
{
    if (slot >= 1 && slot <= 23) return slot;
    if (slot >= 24 && slot <= 57) return slot + 16;
    if (slot == 58) return 74;
    if (slot == 59) return 75;
    return -1;
}

std::unique_ptr<Binding> Resolve(void* library)
{
    auto b = std::make_unique<Binding>();
    b->ODBCEntryTable[0] = library;
    // Ids start out filled for each index that can hold an entry; the loop below zeroes the absent
    // ones.
    for (int i = 1; i <= 23; ++i) b->ODBCFunctionIds[i] = static_cast<std::uint16_t>(i);
    for (int i = 40; i <= 73; ++i) b->ODBCFunctionIds[i] = static_cast<std::uint16_t>(i);
    // The attribute setters' API numbers lie far beyond the table, so indices 74 and 75 carry them
    // instead of equalling them.
    b->ODBCFunctionIds[74] = SQL_API_SQLSETCONNECTATTR;
    b->ODBCFunctionIds[75] = SQL_API_SQLSETENVATTR;
    for (int slot = 1; slot < EntrySlotCount; ++slot) {
        // dlsym gives null for a symbol the library lacks; that slot then stays empty and its
        // wrapper fails with status -1.
        b->ODBCEntryTable[slot] = dlsym(library, ODBCEntryNames[slot]);
        b->ODBCFunctionEntries[IndexOfSlot(slot)] = b->ODBCEntryTable[slot];
    }
    for (int i = 0; i < FunctionIndexCount; ++i) {
        b->ODBCFunctionPresent[i] = b->ODBCFunctionEntries[i] != nullptr;
        // A zero id keeps ODBCFunctionIndex from matching a missing function.
        if (!b->ODBCFunctionPresent[i]) b->ODBCFunctionIds[i] = 0;
    }
    return b;
}

bool AnyPresent(const Binding& b)
{
    // A library that exports none of the names is not taken as an ODBC library.
    for (bool p : b.ODBCFunctionPresent)
        if (p) return true;
    return false;
}

// Publishes a binding and keeps the one it replaces alive; the caller holds g_loadMutex.
void Publish(std::unique_ptr<Binding> next)
{
    // The new table is swapped in first, so wrappers that start afterwards see it before the old
    // library is closed.
    const Binding* old = g_binding.exchange(next.get(), std::memory_order_acq_rel);
    if (next) g_retired.push_back(std::move(next));
    if (!old) return;
    // Only the old binding's library handle is closed and cleared; the Binding object itself stays
    // in g_retired.
    for (auto& r : g_retired) {
        if (r.get() == old && r->ODBCEntryTable[0]) {
            dlclose(r->ODBCEntryTable[0]);
            r->ODBCEntryTable[0] = nullptr;
        }
    }
}

template <typename Fn, typename... Args>
SQLRETURN Call(int slot, const char* name, Args... args)
{
    // Reset on every call, so a later call that reaches the library clears an earlier
    // missing-entry status.
    t_lastCallStatus = 0;
    t_lastCallName = name;
    const Binding* b = g_binding.load(std::memory_order_acquire);
    void* entry = b ? b->ODBCEntryTable[slot] : nullptr;
    if (!entry) {
        t_lastCallStatus = -1;
        return SQL_ERROR;
    }
    // The entry is cast to the sql.h prototype given as Fn and called with the wrapper's
    // arguments, which are handles, pointers and integers passed by value.
    return reinterpret_cast<Fn>(entry)(args...);
}

} // namespace

int LastCallStatus() { return t_lastCallStatus; }
const std::string& LastCallName() { return t_lastCallName; }
void ResetLastCall()
{
    t_lastCallStatus = 0;
    t_lastCallName.clear();
}

bool LoadODBC(const char* libraryName)
{
    std::lock_guard lock(g_loadMutex);
    // A null or empty name falls back to DefaultLibraryName.
    const char* name = (libraryName && *libraryName) ? libraryName : DefaultLibraryName;
    // RTLD_NOW resolves every symbol at open time; RTLD_LOCAL keeps the library's symbols out of
    // the global namespace for later loads.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // A failed open also withdraws the binding published before, so after false IsLoaded is
        // false.
        Publish(nullptr);
        return false;
    }
    const Binding* current = g_binding.load(std::memory_order_acquire);
    // dlopen of an already open library returns the same handle and raises its reference count;
    // dlclose drops that extra reference again.
    if (current && current->ODBCEntryTable[0] == library) {
        // The same library again resolves to the same entry points: keep the published table.
        dlclose(library);
        return true;
    }
    auto next = Resolve(library);
    if (!AnyPresent(*next)) {
        dlclose(library);
        Publish(nullptr);
        return false;
    }
    Publish(std::move(next));
    return true;
}

void UnloadODBC()
{
    std::lock_guard lock(g_loadMutex);
    // After this every wrapper returns SQL_ERROR with status -1, and IsLoaded is false.
    Publish(nullptr);
}

bool IsLoaded() { return g_binding.load(std::memory_order_acquire) != nullptr; }

void* ODBCEntryTable(int slot)
{
    const Binding* b = g_binding.load(std::memory_order_acquire);
    // A slot out of range gives null instead of reading outside the table.
    return (b && slot >= 0 && slot < EntrySlotCount) ? b->ODBCEntryTable[slot] : nullptr;
}

std::uint16_t ODBCFunctionIds(int index)
{
    const Binding* b = g_binding.load(std::memory_order_acquire);
    return (b && index >= 0 && index < FunctionIndexCount) ? b->ODBCFunctionIds[index] : 0;
}

bool ODBCFunctionPresent(int index)
{
    const Binding* b = g_binding.load(std::memory_order_acquire);
    return b && index >= 0 && index < FunctionIndexCount && b->ODBCFunctionPresent[index];
}

void* ODBCFunctionEntries(int index)
{
    const Binding* b = g_binding.load(std::memory_order_acquire);
    return (b && index >= 0 && index < FunctionIndexCount) ? b->ODBCFunctionEntries[index] : nullptr;
}

bool SQLSucceeded(SQLRETURN rc, bool strict)
{
    // Strict accepts only SQL_SUCCESS; otherwise SQL_SUCCESS_WITH_INFO also counts.
    return strict ? rc == SQL_SUCCESS : (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO);
}

std::uint8_t ODBCFunctionIndex(std::uint16_t apiId)
{
    const Binding* b = g_binding.load(std::memory_order_acquire);
    if (!b) return 0;
    // The search starts at 1, so 0 means no binding or no match; with SQLTables resolved, apiId 54
    // gives 54.
    for (int i = 1; i < FunctionIndexCount; ++i)
        if (b->ODBCFunctionIds[i] == apiId) return static_cast<std::uint8_t>(i);
    return 0;
}

void GetSupportedFunctions(SQLHDBC connection, SupportedFunctionFlags& flags)
{
    flags.fill(false);
    const Binding* b = g_binding.load(std::memory_order_acquire);
    // Without SQLGetFunctions nothing can be asked, so every flag stays false.
    // SQL_API_SQLGETFUNCTIONS (44) works directly as an index because indices equal API numbers in
    // that range.
    if (!b || !b->ODBCFunctionPresent[SQL_API_SQLGETFUNCTIONS]) return;
    for (int i = 0; i < FunctionIndexCount; ++i) {
        if (!b->ODBCFunctionPresent[i]) continue;
        SQLUSMALLINT supported = 0;
        // Each present function is asked for separately through the wrapper; a failed answer
        // leaves its flag false.
        if (SQLSucceeded(SQLGetFunctions(connection, b->ODBCFunctionIds[i], &supported), false)) flags[i] = supported != 0;
    }
}

std::string NotImplementedText(int lastCallStatus, const std::string& lastCallName)
{
    // Status -1 with name "SQLTables" gives "(-1)", a line break, "SQLTables is not implemented !"
    // and another line break.
    return "(" + std::to_string(lastCallStatus) + ")" + ODBCDebug::ErrorTextLineBreak + lastCallName +
           " is not implemented !" + ODBCDebug::ErrorTextLineBreak;
}

void GetODBCErrorText(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, char* buffer, std::uint16_t bufferLength,
                      std::string& text)
{
    text.clear();
    // A nonzero status means this thread's last wrapper never reached the library, so SQLError
    // would describe some older call.
    if (t_lastCallStatus != 0) {
        text = NotImplementedText(t_lastCallStatus, t_lastCallName);
    } else {
        // A large message buffer keeps long driver messages whole.
        constexpr SQLSMALLINT MessageBufferSize = 32767;
        std::vector<SQLCHAR> message(MessageBufferSize + 1);
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Each diagnostic becomes its own line-framed block; the loop ends once SQLError no longer
        // succeeds, which includes SQLError itself having no entry.
        while (SQLSucceeded(SQLError(env, dbc, stmt, state, &native, message.data(), MessageBufferSize, &length),
                            false)) {
            // Forces a terminator at the last byte in case the driver filled the whole buffer.
            message[MessageBufferSize] = 0;
            // Each message goes through Utf8Text::CutToBytes with a limit one below the buffer
            // size.
            std::string one = Utf8Text::CutToBytes(reinterpret_cast<const char*>(message.data()), MessageBufferSize - 1);
            text += ODBCDebug::ErrorTextLineBreak;
            text += one;
            text += ODBCDebug::ErrorTextLineBreak;
        }
    }
    // The caller's buffer is optional; text is filled either way.
    if (buffer) {
        std::string copy = Utf8Text::CutToBytes(text, bufferLength);
        copy.copy(buffer, copy.size());
        buffer[copy.size()] = 0;
    }
    // Reset at the end so the next error text does not repeat a stale "not implemented".
    ResetLastCall();
}

// ---- wrappers ----

SQLRETURN SQLAllocConnect(SQLHENV env, SQLHDBC* dbc)
{
    return Call<decltype(&::SQLAllocConnect)>(1, "SQLAllocConnect", env, dbc);
}
SQLRETURN SQLAllocEnv(SQLHENV* env) { return Call<decltype(&::SQLAllocEnv)>(2, "SQLAllocEnv", env); }
SQLRETURN SQLAllocStmt(SQLHDBC dbc, SQLHSTMT* stmt)
{
    return Call<decltype(&::SQLAllocStmt)>(3, "SQLAllocStmt", dbc, stmt);
}
SQLRETURN SQLBindCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER value, SQLLEN bufferLength,
                     SQLLEN* indicator)
{
    return Call<decltype(&::SQLBindCol)>(4, "SQLBindCol", stmt, column, cType, value, bufferLength, indicator);
}
SQLRETURN SQLCancel(SQLHSTMT stmt)
{
    // Of all the wrappers, only SQLCancel turns an exception from the call into SQL_ERROR.
    try {
        return Call<decltype(&::SQLCancel)>(5, "SQLCancel", stmt);
    } catch (...) {
        return SQL_ERROR;
    }
}
SQLRETURN SQLConnect(SQLHDBC dbc, SQLCHAR* dsn, SQLSMALLINT dsnLength, SQLCHAR* user, SQLSMALLINT userLength,
                     SQLCHAR* password, SQLSMALLINT passwordLength)
{
    return Call<decltype(&::SQLConnect)>(7, "SQLConnect", dbc, dsn, dsnLength, user, userLength, password,
                                         passwordLength);
}
SQLRETURN SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name, SQLSMALLINT bufferLength,
                         SQLSMALLINT* nameLength, SQLSMALLINT* sqlType, SQLULEN* columnSize,
                         SQLSMALLINT* decimalDigits, SQLSMALLINT* nullable)
{
    return Call<decltype(&::SQLDescribeCol)>(8, "SQLDescribeCol", stmt, column, name, bufferLength, nameLength,
                                             sqlType, columnSize, decimalDigits, nullable);
}
SQLRETURN SQLColAttributes(SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field, SQLPOINTER text,
                           SQLSMALLINT bufferLength, SQLSMALLINT* textLength, SQLLEN* number)
{
    return Call<decltype(&::SQLColAttributes)>(6, "SQLColAttributes", stmt, column, field, text, bufferLength,
                                               textLength, number);
}
SQLRETURN SQLDisconnect(SQLHDBC dbc) { return Call<decltype(&::SQLDisconnect)>(9, "SQLDisconnect", dbc); }
SQLRETURN SQLGetConnectOption(SQLHDBC dbc, SQLUSMALLINT option, SQLPOINTER value)
{
    return Call<decltype(&::SQLGetConnectOption)>(26, "SQLGetConnectOption", dbc, option, value);
}
SQLRETURN SQLError(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, SQLCHAR* sqlState, SQLINTEGER* nativeError,
                   SQLCHAR* message, SQLSMALLINT bufferLength, SQLSMALLINT* messageLength)
{
    return Call<decltype(&::SQLError)>(10, "SQLError", env, dbc, stmt, sqlState, nativeError, message, bufferLength,
                                       messageLength);
}
SQLRETURN SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER textLength)
{
    return Call<decltype(&::SQLExecDirect)>(11, "SQLExecDirect", stmt, text, textLength);
}
SQLRETURN SQLExecute(SQLHSTMT stmt) { return Call<decltype(&::SQLExecute)>(12, "SQLExecute", stmt); }
SQLRETURN SQLFetch(SQLHSTMT stmt) { return Call<decltype(&::SQLFetch)>(13, "SQLFetch", stmt); }
SQLRETURN SQLFreeConnect(SQLHDBC dbc) { return Call<decltype(&::SQLFreeConnect)>(14, "SQLFreeConnect", dbc); }
SQLRETURN SQLFreeEnv(SQLHENV env) { return Call<decltype(&::SQLFreeEnv)>(15, "SQLFreeEnv", env); }
SQLRETURN SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option)
{
    return Call<decltype(&::SQLFreeStmt)>(16, "SQLFreeStmt", stmt, option);
}
SQLRETURN SQLGetData(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER value, SQLLEN bufferLength,
                     SQLLEN* indicator)
{
    return Call<decltype(&::SQLGetData)>(27, "SQLGetData", stmt, column, cType, value, bufferLength, indicator);
}
SQLRETURN SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* columnCount)
{
    return Call<decltype(&::SQLNumResultCols)>(18, "SQLNumResultCols", stmt, columnCount);
}
SQLRETURN SQLPrepare(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER textLength)
{
    return Call<decltype(&::SQLPrepare)>(19, "SQLPrepare", stmt, text, textLength);
}
SQLRETURN SQLRowCount(SQLHSTMT stmt, SQLLEN* rowCount)
{
    return Call<decltype(&::SQLRowCount)>(20, "SQLRowCount", stmt, rowCount);
}
SQLRETURN SQLColumns(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                     SQLSMALLINT schemaLength, SQLCHAR* table, SQLSMALLINT tableLength, SQLCHAR* column,
                     SQLSMALLINT columnLength)
{
    return Call<decltype(&::SQLColumns)>(24, "SQLColumns", stmt, catalog, catalogLength, schema, schemaLength, table,
                                         tableLength, column, columnLength);
}
SQLRETURN SQLGetFunctions(SQLHDBC dbc, SQLUSMALLINT functionId, SQLUSMALLINT* supported)
{
    return Call<decltype(&::SQLGetFunctions)>(28, "SQLGetFunctions", dbc, functionId, supported);
}
SQLRETURN SQLGetInfo(SQLHDBC dbc, SQLUSMALLINT infoType, SQLPOINTER value, SQLSMALLINT bufferLength,
                     SQLSMALLINT* length)
{
    return Call<decltype(&::SQLGetInfo)>(29, "SQLGetInfo", dbc, infoType, value, bufferLength, length);
}
SQLRETURN SQLSetConnectOption(SQLHDBC dbc, SQLUSMALLINT option, SQLULEN value)
{
    return Call<decltype(&::SQLSetConnectOption)>(34, "SQLSetConnectOption", dbc, option, value);
}
SQLRETURN SQLSetStmtOption(SQLHSTMT stmt, SQLUSMALLINT option, SQLULEN value)
{
    return Call<decltype(&::SQLSetStmtOption)>(35, "SQLSetStmtOption", stmt, option, value);
}
SQLRETURN SQLStatistics(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                        SQLSMALLINT schemaLength, SQLCHAR* table, SQLSMALLINT tableLength, SQLUSMALLINT unique,
                        SQLUSMALLINT reserved)
{
    return Call<decltype(&::SQLStatistics)>(37, "SQLStatistics", stmt, catalog, catalogLength, schema, schemaLength,
                                            table, tableLength, unique, reserved);
}
SQLRETURN SQLTables(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                    SQLSMALLINT schemaLength, SQLCHAR* table, SQLSMALLINT tableLength, SQLCHAR* type,
                    SQLSMALLINT typeLength)
{
    return Call<decltype(&::SQLTables)>(38, "SQLTables", stmt, catalog, catalogLength, schema, schemaLength, table,
                                        tableLength, type, typeLength);
}
SQLRETURN SQLDataSources(SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name, SQLSMALLINT nameBufferLength,
                         SQLSMALLINT* nameLength, SQLCHAR* description, SQLSMALLINT descriptionBufferLength,
                         SQLSMALLINT* descriptionLength)
{
    return Call<decltype(&::SQLDataSources)>(41, "SQLDataSources", env, direction, name, nameBufferLength,
                                             nameLength, description, descriptionBufferLength, descriptionLength);
}
SQLRETURN SQLPrimaryKeys(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                         SQLSMALLINT schemaLength, SQLCHAR* table, SQLSMALLINT tableLength)
{
    return Call<decltype(&::SQLPrimaryKeys)>(49, "SQLPrimaryKeys", stmt, catalog, catalogLength, schema,
                                             schemaLength, table, tableLength);
}
SQLRETURN SQLProcedureColumns(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                              SQLSMALLINT schemaLength, SQLCHAR* procedure, SQLSMALLINT procedureLength,
                              SQLCHAR* column, SQLSMALLINT columnLength)
{
    return Call<decltype(&::SQLProcedureColumns)>(50, "SQLProcedureColumns", stmt, catalog, catalogLength, schema,
                                                  schemaLength, procedure, procedureLength, column, columnLength);
}
SQLRETURN SQLProcedures(SQLHSTMT stmt, SQLCHAR* catalog, SQLSMALLINT catalogLength, SQLCHAR* schema,
                        SQLSMALLINT schemaLength, SQLCHAR* procedure, SQLSMALLINT procedureLength)
{
    return Call<decltype(&::SQLProcedures)>(51, "SQLProcedures", stmt, catalog, catalogLength, schema, schemaLength,
                                            procedure, procedureLength);
}
SQLRETURN SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLINTEGER value, SQLINTEGER stringLength)
{
    // ODBC takes an integer attribute value in the pointer argument, so the value is widened
    // through intptr_t and passed as the pointer itself, not as an address.
    return Call<decltype(&::SQLSetConnectAttr)>(58, "SQLSetConnectAttr", dbc, attribute,
                                                reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(value)),
                                                stringLength);
}
SQLRETURN SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLINTEGER value, SQLINTEGER stringLength)
{
    return Call<decltype(&::SQLSetEnvAttr)>(59, "SQLSetEnvAttr", env, attribute,
                                            reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(value)), stringLength);
}

} // namespace ODBCIntf
