/*
 * Turns ODBC catalog result sets into display texts. Each reader starts one catalog call through
 * ReadCatalogResult and is handed every column of every row as text, together with its column
 * number and the row's column count. It keeps the fields it needs in variables shared across the
 * callback and appends one item when the row's last column arrives. Items are "schema.name";
 * column, parameter and index items add CatalogItemSeparator and a detail built from the type
 * name, precision, length, scale and nullability. Table, procedure and primary key lists are
 * sorted here, while column, parameter and index lists are not.
 */
#include "CatalogReaders.h"

#include "CatalogResult.h"
#include "ODBCIntf.h"

#include <sqlext.h>

#include <cctype>
#include <charconv>

namespace U_pub {

namespace {

// Only ASCII letters change, so bytes of multibyte text in a type name pass through unchanged.
std::string AsciiUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, const char* part) { return s.rfind(part, 0) == 0; }

// NULLABLE is "0" for SQL_NO_NULLS; "1", "2" (unknown) or an empty text all show as Null.
std::string NullText(const std::string& nullable) { return nullable == "0" ? "Not Null" : "Null"; }

enum class TypeClass { Numeric, Character, Other };

TypeClass ClassOf(const std::string& lowerType, bool textIsCharacter)
{
    // Numeric is tested first, so a name containing "numeric" or "decimal" is never taken as
    // character.
    if (Contains(lowerType, "numeric") || Contains(lowerType, "decimal")) return TypeClass::Numeric;
    for (const char* c : {"char", "blob", "clob", "binary", "graphic"})
        if (Contains(lowerType, c)) return TypeClass::Character;
    // "text" counts as character only when asked: procedure parameters ask for it, table columns
    // do not.
    if (textIsCharacter && Contains(lowerType, "text")) return TypeClass::Character;
    return TypeClass::Other;
}

// A type name that already ends in its size, as "varchar(40)" or "decimal(10,2)".
bool CarriesItsSize(const std::string& typeName)
{
    // "varchar(40)" and "decimal(10,2)" qualify; "varchar" does not.
    return !typeName.empty() && typeName.back() == ')' && typeName.find('(') != std::string::npos;
}

std::string Detail(TypeClass c, const ColumnTypeFields& f, const std::string& length)
{
    // The driver's own size stands; a second one from the length fields would repeat or contradict it.
    if (CarriesItsSize(f.TypeName)) c = TypeClass::Other;
    // Example: Numeric with Precision "10", Scale "2" and Nullable "1" gives "(10,2), Null".
    // Character with length "30" and Nullable "0" gives "(30), Not Null". Other gives only ",
    // Null".
    switch (c) {
    case TypeClass::Numeric: return "(" + f.Precision + "," + f.Scale + "), " + NullText(f.Nullable);
    case TypeClass::Character: return "(" + length + "), " + NullText(f.Nullable);
    default: return ", " + NullText(f.Nullable);
    }
}

// The catalog, schema and table arguments of the per-table readers, as the three forms want them.
struct TableArguments {
    SQLCHAR* catalog = nullptr;
    SQLCHAR* schema = nullptr;
    SQLCHAR* table = nullptr;
    TableArguments(const std::string& c, const std::string& s, const std::string& t)
    {
        // The table is always passed. A schema goes with any given catalog, even when the schema
        // is empty, and goes alone only when it is not empty, so both stay null when both are
        // empty. The pointers point into the caller's strings, which must outlive the catalog
        // call.
        table = Text(t);
        if (!c.empty()) {
            catalog = Text(c);
            schema = Text(s);
        } else if (!s.empty()) {
            schema = Text(s);
        }
    }
    static SQLCHAR* Text(const std::string& s) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str())); }
    // Null arguments get length 0 and present ones SQL_NTS, since std::string data is zero
    // terminated.
    SQLSMALLINT Length(SQLCHAR* p) const { return p ? SQL_NTS : 0; }
};

// A catalog argument of the listing readers: none when empty.
struct CatalogArgument {
    SQLCHAR* Name = nullptr;
    SQLSMALLINT Length = 0;
    explicit CatalogArgument(const std::string& catalog)
    {
        // An empty catalog keeps the null pointer and zero length, so the driver gets no catalog
        // filter.
        if (catalog.empty()) return;
        Name = reinterpret_cast<SQLCHAR*>(const_cast<char*>(catalog.c_str()));
        Length = SQL_NTS;
    }
};

} // namespace

std::string ObjectName(const std::string& schema, const std::string& name)
{
    // ("dbo", "orders") gives "dbo.orders"; ("", "orders") gives "orders".
    return schema.empty() ? name : schema + "." + name;
}

TableListKind ClassifyTableType(const std::string& tableType)
{
    // Compared in upper case, so "table" matches TABLE. "SYSTEM TABLE" needs its own test because
    // it does not start with TABLE. Any type containing VIEW, such as "SYSTEM VIEW", becomes View
    // before the temporary test. "LOCAL TEMPORARY" becomes Temporary, and "SYNONYM" becomes Other.
    const std::string t = AsciiUpper(tableType);
    if (StartsWith(t, "SYSTEM TABLE")) return TableListKind::System;
    if (StartsWith(t, "TABLE")) return TableListKind::Table;
    if (Contains(t, "VIEW")) return TableListKind::View;
    if (StartsWith(t, "ALIAS")) return TableListKind::Alias;
    if (StartsWith(t, "GLOBAL TEMPORARY") || Contains(t, "TEMPORARY")) return TableListKind::Temporary;
    return TableListKind::Other;
}

std::string TableColumnDetail(TDbmsKind kind, const ColumnTypeFields& f)
{
    const std::string lower = AsciiLower(f.TypeName);
    TypeClass c = ClassOf(lower, false);
    // Paradox's "alphanumeric" contains "numeric" and would be shown with precision and scale;
    // forcing it to character shows its length instead.
    if (kind == DbmsKind::Paradox && StartsWith(lower, "alphanumeric")) c = TypeClass::Character;
    std::string length = f.Length;
    // Example: nvarchar with length "80" shows "40". "80x" is not consumed whole by from_chars and
    // so stays "80".
    if (kind == DbmsKind::MicrosoftSqlServer && (Contains(lower, "nchar") || Contains(lower, "nvarchar"))) {
        // The driver counts bytes of a national character column; show characters. A length that
        // is no number stays as the driver gave it.
        long long v = 0;
        auto r = std::from_chars(length.data(), length.data() + length.size(), v);
        if (r.ec == std::errc() && r.ptr == length.data() + length.size()) length = std::to_string(v / 2);
    }
    return "(" + f.TypeName + Detail(c, f, length) + ")";
}

std::string ProcedureColumnDetail(const ColumnTypeFields& f)
{
    // Parameters use the plain length, with no national-character halving.
    return f.TypeName + Detail(ClassOf(AsciiLower(f.TypeName), true), f, f.Length);
}

const char* ProcedureColumnDirection(const std::string& columnType)
{
    // These are the ODBC COLUMN_TYPE codes from SQL_PARAM_INPUT (1) to SQL_RETURN_VALUE (5); 0
    // (unknown) or any other text gives an empty word.
    if (columnType == "1") return "IN";
    if (columnType == "2") return "INOUT";
    if (columnType == "3") return "RESULT_COL";
    if (columnType == "4") return "OUT";
    if (columnType == "5") return "RETURN_VALUE";
    return "";
}

std::string CurrentCatalog(SQLHDBC dbc)
{
    // The driver writes at most this many bytes for a string option.
    char name[SQL_MAX_OPTION_STRING_LENGTH + 1] = {};
    // A failed call gives an empty catalog, the same as a driver that has none.
    if (!ODBCIntf::SQLSucceeded(ODBCIntf::SQLGetConnectOption(dbc, SQL_CURRENT_QUALIFIER, name), false)) return {};
    // Forces a terminator even if the driver filled every byte.
    name[SQL_MAX_OPTION_STRING_LENGTH] = 0;
    return name;
}

bool ListTables(SQLHDBC dbc, StringList& systemTables, StringList& tables, StringList& views, StringList& aliases,
                StringList& otherTables, StringList& temporaryTables, std::string& errorText,
                const std::string& catalog, ObjectItemParts* parts)
{
    std::string schema, name;
    const CatalogArgument c(catalog);
    ReadCatalogResult(
        dbc,
        [&](SQLHSTMT s) { return ODBCIntf::SQLTables(s, c.Name, c.Length, nullptr, 0, nullptr, 0, nullptr, 0); },
        [&](int column, int, const std::string& text) {
            // SQLTables columns 2 and 3 are TABLE_SCHEM and TABLE_NAME. They must arrive before
            // column 4, TABLE_TYPE, which completes the item; later columns such as REMARKS are
            // ignored.
            if (column == 2) schema = text;
            else if (column == 3) name = text;
            else if (column == 4) {
                std::string item = ObjectName(schema, name);
                // A repeated item text overwrites its map entry, keeping the last schema and name.
                if (parts) (*parts)[item] = {schema, name};
                switch (ClassifyTableType(text)) {
                case TableListKind::System: systemTables.push_back(item); break;
                case TableListKind::Table: tables.push_back(item); break;
                case TableListKind::View: views.push_back(item); break;
                case TableListKind::Alias: aliases.push_back(item); break;
                case TableListKind::Temporary: temporaryTables.push_back(item); break;
                case TableListKind::Other: otherTables.push_back(item); break;
                }
            }
            return true;
        },
        errorText);
    // Each of the six lists is sorted once, after all rows.
    for (StringList* l : {&systemTables, &tables, &views, &aliases, &otherTables, &temporaryTables}) SortStringList(*l);
    return true;
}

bool ListProcedures(SQLHDBC dbc, StringList& list, std::string& errorText, const std::string& catalog,
                    ObjectItemParts* parts)
{
    std::string schema, name;
    const CatalogArgument c(catalog);
    ReadCatalogResult(
        dbc, [&](SQLHSTMT s) { return ODBCIntf::SQLProcedures(s, c.Name, c.Length, nullptr, 0, nullptr, 0); },
        [&](int column, int count, const std::string& text) {
            if (column == 2) schema = text;
            else if (column == 3) name = text;
            // The item is appended at the row's last column, whatever its number, using columns 2
            // and 3 (PROCEDURE_SCHEM, PROCEDURE_NAME) of that row.
            if (column == count) {
                list.push_back(ObjectName(schema, name));
                if (parts) (*parts)[list.back()] = {schema, name};
            }
            return true;
        },
        errorText);
    SortStringList(list);
    return true;
}

bool ListProcedureColumns(SQLHDBC dbc, StringList& list, std::string& errorText, const std::string& catalog)
{
    std::string schema, procedure, column, direction, ordinal;
    ColumnTypeFields f;
    const CatalogArgument c(catalog);
    ReadCatalogResult(
        dbc,
        [&](SQLHSTMT s) {
            return ODBCIntf::SQLProcedureColumns(s, c.Name, c.Length, nullptr, 0, nullptr, 0, nullptr, 0);
        },
        [&](int j, int count, const std::string& text) {
            // ORDINAL_POSITION is column 18, which exists only in the ODBC 3 result. It is cleared
            // at each row's first column, so a driver returning fewer columns shows no ordinal
            // rather than the previous row's.
            if (j == 1) ordinal.clear();
            switch (j) {
            case 2: schema = text; break;
            case 3: procedure = text; break;
            case 4: column = text; break;
            case 5: direction = ProcedureColumnDirection(text); break;
            case 7: f.TypeName = text; break;
            case 8: f.Precision = text; break;
            // Column 8, COLUMN_SIZE, goes into Precision, and column 9, BUFFER_LENGTH, is the
            // length shown for character types.
            case 9: f.Length = text; break;
            case 10: f.Scale = text; break;
            case 12: f.Nullable = text; break;
            case 18: ordinal = text; break;
            default: break;
            }
            if (j == count)
                list.push_back(ObjectName(schema, procedure) + CatalogItemSeparator + ordinal + " " + column + " (" +
                               direction + " " + ProcedureColumnDetail(f) + ")");
            return true;
        },
        errorText);
    return true;
}

bool ListTableColumns(TDbmsKind kind, SQLHDBC dbc, StringList& list, std::string& errorText,
                      const std::string& catalog)
{
    std::string schema, table, column;
    ColumnTypeFields f;
    const CatalogArgument c(catalog);
    ReadCatalogResult(
        dbc,
        [&](SQLHSTMT s) { return ODBCIntf::SQLColumns(s, c.Name, c.Length, nullptr, 0, nullptr, 0, nullptr, 0); },
        [&](int j, int count, const std::string& text) {
            // SQLColumns result: 6 TYPE_NAME, 7 COLUMN_SIZE, 8 BUFFER_LENGTH, 9 DECIMAL_DIGITS, 11
            // NULLABLE. A row for an int column gives an item such as "dbo.orders||id (int, Not
            // Null)".
            switch (j) {
            case 2: schema = text; break;
            case 3: table = text; break;
            case 4: column = text; break;
            case 6: f.TypeName = text; break;
            case 7: f.Precision = text; break;
            case 8: f.Length = text; break;
            case 9: f.Scale = text; break;
            case 11: f.Nullable = text; break;
            default: break;
            }
            if (j == count)
                list.push_back(ObjectName(schema, table) + CatalogItemSeparator + column + " " +
                               TableColumnDetail(kind, f));
            return true;
        },
        errorText);
    return true;
}

bool ListIndexColumns(SQLHDBC dbc, const std::string& catalog, const std::string& schema, const std::string& table,
                      StringList& list, std::string& errorText)
{
    TableArguments a(catalog, schema, table);
    std::string index, ordinal, column, order;
    ReadCatalogResult(
        dbc,
        [&](SQLHSTMT s) {
            // SQL_INDEX_ALL asks for unique and non-unique indexes; SQL_QUICK takes cardinality
            // and page counts only where the driver has them at hand.
            return ODBCIntf::SQLStatistics(s, a.catalog, a.Length(a.catalog), a.schema, a.Length(a.schema), a.table,
                                           SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
        },
        [&](int j, int count, const std::string& text) {
            // SQLStatistics result: 6 INDEX_NAME, 8 ORDINAL_POSITION, 9 COLUMN_NAME, 10
            // ASC_OR_DESC. A row gives an item such as "ix_orders||1  id, ASC".
            switch (j) {
            case 6: index = text; break;
            case 8: ordinal = text; break;
            case 9: column = text; break;
            case 10:
                order = text == "A" ? "ASC" : "DEC";
                if (index.empty() || column.empty()) return false; // the table-statistics row has no index
                break;
            default: break;
            }
            if (j == count) list.push_back(index + CatalogItemSeparator + ordinal + "  " + column + ", " + order);
            return true;
        },
        errorText);
    return true;
}

bool ListPrimaryKeyColumns(SQLHDBC dbc, const std::string& catalog, const std::string& schema,
                           const std::string& table, StringList& list, std::string& errorText)
{
    TableArguments a(catalog, schema, table);
    std::string column;
    ReadCatalogResult(
        dbc,
        [&](SQLHSTMT s) {
            return ODBCIntf::SQLPrimaryKeys(s, a.catalog, a.Length(a.catalog), a.schema, a.Length(a.schema), a.table,
                                            SQL_NTS);
        },
        [&](int j, int count, const std::string& text) {
            // Column 4 of SQLPrimaryKeys is COLUMN_NAME.
            if (j == 4) column = text;
            if (j == count) list.push_back(column);
            return true;
        },
        errorText);
    // Sorted by column name, so a compound key's columns appear alphabetically, not in KEY_SEQ
    // order.
    SortStringList(list);
    return true;
}

} // namespace U_pub
