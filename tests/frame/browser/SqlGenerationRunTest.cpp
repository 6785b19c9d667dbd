// The generated statements run on real databases: the catalog readers give the item texts, the
// generator writes the statement, the run's own comment removal and split cut it, and the driver
// executes it. Each kind runs where its text is valid SQL for the database.
#include "CatalogItem.h"
#include "CatalogReaders.h"
#include "ODBCIntf.h"
#include "SqlGeneration.h"
#include "SqlTextRoutines.h"
#include "TestConnection.h"
#include "TestDsn.h"

#include "BrowserTestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using K = BrowserNodeKind;
using C = SqlGenerationCommand;

// An empty kind makes the generator take each rule's default; on SQLite its first-100 form returns
// all 150 rows.
const OptionalDbmsKind NoKind = std::nullopt;
// The number of rows each fixture fill inserts: the recursive query starts at 1 and stops once i
// reaches 150, so the first column holds 1 to 150, and both the all-rows and the row-count checks
// compare against this.
constexpr int kRows = 150;

// Three table shapes whose names need different quoting: plain identifiers, names that hold a
// double quote, and names that hold a back quote.
enum class Fixture { Plain, DoubleQuoted, BackQuoted };

// Each table's first column holds 1 to 150.
struct FixtureTable {
    // MakeTables runs drop, create and fill in that order, so every test starts from a freshly
    // filled table.
    const char* drop;
    const char* create;
    const char* fill;
    const char* name;         // as the catalog reports it
    const char* firstColumn;  // likewise
};

// The DDL escapes an embedded double quote by doubling it ("q""t" names the table q"t), while a
// back quote stands unescaped inside double quotes; name and firstColumn hold the unquoted forms,
// which are compared against the catalog lists.
FixtureTable TableOf(Fixture f)
{
    switch (f) {
    case Fixture::Plain:
        return {"DROP TABLE IF EXISTS items", R"(CREATE TABLE items (id INTEGER, label VARCHAR(20)))",
                R"(INSERT INTO items WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) SELECT i, 'r' || i FROM n)",
                "items", "id"};
    case Fixture::DoubleQuoted:
        return {R"(DROP TABLE IF EXISTS "q""t")", R"(CREATE TABLE "q""t" ("c""1" INTEGER, "a b" VARCHAR(20)))",
                R"(INSERT INTO "q""t" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) SELECT i, 'r' || i FROM n)",
                R"(q"t)", R"(c"1)"};
    case Fixture::BackQuoted:
        return {R"(DROP TABLE IF EXISTS "b`t")", R"(CREATE TABLE "b`t" ("c`1" INTEGER, "a b" VARCHAR(20)))",
                R"(INSERT INTO "b`t" WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) SELECT i, 'r' || i FROM n)",
                "b`t", "c`1"};
    }
    // Reached only for a value outside the enum; the result holds null pointers.
    return {};
}

// Label for SCOPED_TRACE, so a failing assertion shows which kind ran, e.g. "kind 7" or "no kind".
std::string KindName(OptionalDbmsKind k) { return k ? "kind " + std::to_string(*k) : "no kind"; }

// Loads the ODBC interface before each test and unloads it afterwards; the connections are locals
// of the test bodies and close before TearDown runs.
class GeneratedSqlRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ODBCIntf::LoadODBC(nullptr)); }
    void TearDown() override { ODBCIntf::UnloadODBC(); }

    // The statements of a generated text as a run cuts them; exactly one is expected.
    static std::string OnlyStatement(const QString& generated, const QString& separator)
    {
        // Comment removal comes before the split, in the same order as a run, so the statements
        // counted here are the ones a run would send.
        const std::vector<std::string> statements =
            SplitStatements(StripSQLComments(generated.toStdString()), separator.toStdString());
        EXPECT_EQ(statements.size(), 1u) << generated.toStdString();
        // Falls back to an empty string when the split gives nothing, so front() is never called
        // on an empty vector.
        return statements.empty() ? std::string() : statements.front();
    }

    // Returns the first column of every result row as strings. An empty generated text is flagged,
    // because the callers pass only nodes the command applies to.
    static std::vector<std::string> Run(TestConnection& db, const GeneratedSql& generated, const QString& separator = ";")
    {
        EXPECT_FALSE(generated.Text.isEmpty());
        return db.Column(OnlyStatement(generated.Text, separator));
    }

    // Sorting makes the comparison independent of the order the database returns rows in;
    // std::stoi throws on a value that is not a number.
    static std::vector<int> Numbers(const std::vector<std::string>& values)
    {
        std::vector<int> n;
        for (const std::string& v : values) n.push_back(std::stoi(v));
        std::sort(n.begin(), n.end());
        return n;
    }

    // The object item and column node texts the tree would show for a fixture table.
    struct TreeTexts {
        QString object;
        QStringList columns;
        QString firstColumn;
    };
    // Builds the object text as the tree shows it: the schema prefix plus the catalog name, e.g.
    // "public." and "items" give "public.items", and an empty prefix gives "items". It checks that
    // the tables list holds this text, takes the object's column node texts through
    // DetailsOfObject (two per fixture), and keeps the one whose bare name equals the fixture's
    // first column.
    static TreeTexts ReadTree(TestConnection& db, Fixture f, OptionalDbmsKind kind, const QString& schemaPrefix)
    {
        StringList system, tables, views, aliases, others, temporary, columns;
        std::string error;
        U_pub::ListTables(db.dbc, system, tables, views, aliases, others, temporary, error);
        EXPECT_EQ(error, "");
        // Column listing needs a concrete kind; an empty kind is read as DbmsKind::Other.
        U_pub::ListTableColumns(kind.value_or(DbmsKind::Other), db.dbc, columns, error);
        EXPECT_EQ(error, "");

        TreeTexts t;
        t.object = schemaPrefix + QString::fromUtf8(TableOf(f).name);
        EXPECT_NE(std::find(tables.begin(), tables.end(), t.object.toStdString()), tables.end()) << t.object.toStdString();
        QStringList items;
        for (const std::string& c : columns) items.append(QString::fromStdString(c));
        t.columns = DetailsOfObject(items, t.object);
        EXPECT_EQ(t.columns.size(), 2) << t.object.toStdString();
        // Column node texts carry type details, e.g. "A (int, Null)", so the match is made on the
        // name that ColumnNameOfNode extracts, not on the whole text.
        for (const QString& c : t.columns)
            if (ColumnNameOfNode(c) == QString::fromUtf8(TableOf(f).firstColumn)) t.firstColumn = c;
        EXPECT_FALSE(t.firstColumn.isEmpty());
        return t;
    }

    // Each table is dropped before it is created, so a table left behind by an earlier run cannot
    // make CREATE fail.
    static void MakeTables(TestConnection& db)
    {
        for (Fixture f : {Fixture::Plain, Fixture::DoubleQuoted, Fixture::BackQuoted}) {
            ASSERT_TRUE(db.Exec(TableOf(f).drop));
            ASSERT_TRUE(db.Exec(TableOf(f).create));
            ASSERT_TRUE(db.Exec(TableOf(f).fill));
        }
    }

    // A kind whose statements are valid on the database for one of the fixture tables.
    struct KindOnTable {
        OptionalDbmsKind kind;
        Fixture table;
        // kRows where the kind's first-100 form sets no limit (kind 20 and no kind); 100 where the
        // limit holds.
        int first100Rows;  // rows of the first-100 form; 0 where that form is not valid here
    };

    // Builds a table node and a node for the first column from the tree texts. For each node,
    // all-rows must give 1 to 150 and row-count must give "150". Where the first-100 form is
    // valid, it must give first100Rows distinct values, all within 1 to 150. The column node
    // selects only the first column, so its values compare the same way.
    static void RunSelects(TestConnection& db, const KindOnTable& k, const QString& schemaPrefix)
    {
        SCOPED_TRACE(KindName(k.kind) + " on " + TableOf(k.table).name);
        const TreeTexts tree = ReadTree(db, k.table, k.kind, schemaPrefix);
        const BrowserSqlNode table{.Kind = K::TableObject, .ObjectText = tree.object, .ObjectColumnTexts = tree.columns,
                                   .ColumnText = {}, .DbmsKind = k.kind};
        const BrowserSqlNode column{.Kind = K::Column, .ObjectText = tree.object, .ObjectColumnTexts = {},
                                    .ColumnText = tree.firstColumn, .DbmsKind = k.kind};
        // The expected values, already ascending, to match the sorted output of Numbers.
        std::vector<int> all(kRows);
        for (int i = 0; i < kRows; ++i) all[i] = i + 1;

        for (const BrowserSqlNode& node : {table, column}) {
            EXPECT_EQ(Numbers(Run(db, GenerateBrowserSql(C::AllRows, node, ";"))), all);
            EXPECT_EQ(Run(db, GenerateBrowserSql(C::RowCount, node, ";")), std::vector<std::string>{"150"});
            if (k.first100Rows == 0) continue;
            const std::vector<int> first = Numbers(Run(db, GenerateBrowserSql(C::First100Rows, node, ";")));
            EXPECT_EQ(first.size(), static_cast<size_t>(k.first100Rows));
            // Numbers sorts, so adjacent_find finds any repeated value; std::includes needs both
            // ranges sorted, and both are.
            EXPECT_TRUE(std::adjacent_find(first.begin(), first.end()) == first.end());
            EXPECT_TRUE(std::includes(all.begin(), all.end(), first.begin(), first.end()));
        }
    }

    // Source lines come back in database order; sorting the results makes them comparable to the
    // expected lines, which are listed in sorted order.
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    // A procedure node with no columns, whose text is the owner and name as the tree would show
    // them.
    static BrowserSqlNode Procedure(const char* text, OptionalDbmsKind kind)
    {
        return {.Kind = K::Procedure, .ObjectText = QString::fromUtf8(text), .ObjectColumnTexts = {}, .ColumnText = {},
                .DbmsKind = kind};
    }
};

TEST_F(GeneratedSqlRun, SelectsOnSQLite)
{
    // Each kind below is paired with the fixture whose quoting SQLite accepts for it. first100Rows
    // is 0 wherever SQLite rejects the limit syntax that kind uses.
    TestConnection db(TestDsn::SQLiteDsn());
    ASSERT_TRUE(db.Ok());
    MakeTables(db);
    // SQLite reads double quotes, back quotes and square brackets, and LIMIT; not TOP, FIRST,
    // ROWNUM or FETCH FIRST.
    const KindOnTable kinds[] = {
        {20, Fixture::Plain, kRows},      {4, Fixture::Plain, 0},         {5, Fixture::Plain, 0},
        {1, Fixture::DoubleQuoted, 0},    {2, Fixture::DoubleQuoted, 0},  {3, Fixture::DoubleQuoted, 0},
        {6, Fixture::DoubleQuoted, 0},    {10, Fixture::DoubleQuoted, 0}, {11, Fixture::DoubleQuoted, 0},
        {NoKind, Fixture::DoubleQuoted, kRows},
        {7, Fixture::BackQuoted, 100},    {8, Fixture::BackQuoted, 0},    {9, Fixture::BackQuoted, 0},
    };
    // An empty prefix, because SQLite catalog names carry no schema.
    for (const KindOnTable& k : kinds) RunSelects(db, k, "");
}

TEST_F(GeneratedSqlRun, SelectsOnPostgreSQL)
{
    TestConnection db(TestDsn::PgDsn());
    ASSERT_TRUE(db.Ok());
    MakeTables(db);
    // PostgreSQL reads double quotes and FETCH FIRST; not back quotes, square brackets, TOP, FIRST
    // or ROWNUM.
    const KindOnTable kinds[] = {
        {20, Fixture::Plain, kRows},    {4, Fixture::Plain, 0},        {5, Fixture::Plain, 0},
        {1, Fixture::DoubleQuoted, 100}, {2, Fixture::DoubleQuoted, 0}, {3, Fixture::DoubleQuoted, 0},
        {6, Fixture::DoubleQuoted, 0},   {NoKind, Fixture::DoubleQuoted, kRows},
    };
    // The PostgreSQL tables sit in schema public, and the tree text includes the schema.
    for (const KindOnTable& k : kinds) RunSelects(db, k, "public.");
}

// A name that is no plain identifier, or is a keyword, is quoted with the driver's quote on the
// kinds that leave names as they stand, schema and name apart: each statement returns the rows of
// the very object it was generated from, never those of another.
TEST_F(GeneratedSqlRun, NamesThatAreNoPlainIdentifiersNameTheirOwnObject)
{
    struct Object {
        const char* create;  // holds one row whose first column tells the object
        std::string item;    // as the tree shows it
        // The value in the object's only row; all-rows and first-100 must return exactly this.
        std::string mark;
    };
    struct Database {
        const char* dsn;
        std::vector<const char*> setUp;
        std::vector<Object> objects;
    };
    // The setUp statements create decoys with different marks. An unquoted v base would read table
    // v, an unquoted a.b would read table b, and public.x.y cut at every dot would read x.y. A
    // statement that names the wrong object therefore returns the wrong mark.
    const Database databases[] = {
        {TestDsn::SQLiteDsn(),
         {"DROP VIEW IF EXISTS \"v base\"", "DROP TABLE IF EXISTS v", "DROP TABLE IF EXISTS \"it's a table\"",
          "DROP TABLE IF EXISTS \"select\"", "DROP TABLE IF EXISTS \"a.b\"", "DROP TABLE IF EXISTS b",
          "CREATE TABLE v (\"select\" VARCHAR(10))", "INSERT INTO v VALUES ('table v')"},
         {{"CREATE VIEW \"v base\" AS SELECT 'view v base' AS \"select\"", "v base", "view v base"},
          {"CREATE TABLE \"it's a table\" (\"select\" VARCHAR(20)); INSERT INTO \"it's a table\" VALUES ('quoted')",
           "it's a table", "quoted"},
          {"CREATE TABLE \"select\" (\"select\" VARCHAR(20)); INSERT INTO \"select\" VALUES ('keyword')", "select",
           "keyword"},
          {"CREATE TABLE \"a.b\" (\"select\" VARCHAR(20)); INSERT INTO \"a.b\" VALUES ('dotted')", "a.b", "dotted"}}},
        {TestDsn::PgDsn(),
         {"DROP TABLE IF EXISTS public.\"My Table\"", "DROP TABLE IF EXISTS public.\"x.y\"",
          "DROP SCHEMA IF EXISTS x CASCADE", "CREATE SCHEMA x", "CREATE TABLE x.y (\"select\" VARCHAR(20))",
          "INSERT INTO x.y VALUES ('schema x')"},
         {{"CREATE TABLE public.\"My Table\" (\"select\" VARCHAR(20)); INSERT INTO public.\"My Table\" VALUES ('mixed')",
           "public.My Table", "mixed"},
          {"CREATE TABLE public.\"x.y\" (\"select\" VARCHAR(20)); INSERT INTO public.\"x.y\" VALUES ('dotted')",
           "public.x.y", "dotted"}}},
    };
    for (const Database& d : databases) {
        TestConnection db(d.dsn);
        ASSERT_TRUE(db.Ok());
        for (const char* sql : d.setUp) ASSERT_TRUE(db.Exec(sql)) << sql;
        for (const Object& o : d.objects) {
            // A create text may hold several statements joined by "; ". Each piece runs on its
            // own, e.g. a CREATE and then an INSERT. Adding 2 skips the "; ", and after the last
            // piece, semicolon equals the text's size, so at passes the end and the loop stops.
            std::string statements = o.create;
            for (std::size_t at = 0, semicolon; at < statements.size(); at = semicolon + 2) {
                semicolon = statements.find("; ", at);
                if (semicolon == std::string::npos) semicolon = statements.size();
                ASSERT_TRUE(db.Exec(statements.substr(at, semicolon - at)));
            }
        }
        StringList system, tables, views, aliases, others, temporary, columns;
        std::string error;
        // Filled by ListTables with each tree item's schema and name as separate parts, which is
        // what tells "public.x.y" apart from schema x and table y.
        U_pub::ObjectItemParts parts;
        U_pub::ListTables(db.dbc, system, tables, views, aliases, others, temporary, error,
                          U_pub::CurrentCatalog(db.dbc), &parts);
        U_pub::ListTableColumns(DbmsKind::Other, db.dbc, columns, error);
        // Zero-filled, so the buffer reads as an empty string if nothing is written to it.
        char quote[8] = {};
        SQLSMALLINT length = 0;
        SQLGetInfo(db.dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length);
        QStringList items;
        for (const std::string& c : columns) items.append(QString::fromStdString(c));
        for (const Object& o : d.objects) {
            SCOPED_TRACE(o.item);
            const auto at = parts.find(o.item);
            ASSERT_NE(at, parts.end());
            const QString text = QString::fromStdString(o.item);
            // Each of these kinds, given ObjectParts and Quoting, must quote schema and name
            // separately with the driver's quote.
            for (TDbmsKind kind : {DbmsKind::Other, DbmsKind::Sybase, DbmsKind::Informix}) {
                BrowserSqlNode node{.Kind = K::TableObject, .ObjectText = text,
                                    .ObjectColumnTexts = DetailsOfObject(items, text), .ColumnText = {},
                                    .DbmsKind = kind};
                node.ObjectParts =
                    SchemaAndName{QString::fromStdString(at->second.first), QString::fromStdString(at->second.second)};
                node.Quoting.Quote = QString::fromUtf8(quote);
                // Only "select" counts as a keyword here; it is the one keyword that the fixture
                // names use.
                node.Quoting.IsKeyword = [](const QString& w) { return w.compare("select", Qt::CaseInsensitive) == 0; };
                // Each object has one column, named select, so exactly one column text is
                // expected.
                ASSERT_EQ(node.ObjectColumnTexts.size(), 1);
                EXPECT_EQ(Run(db, GenerateBrowserSql(C::AllRows, node, ";")), std::vector<std::string>{o.mark});
                EXPECT_EQ(Run(db, GenerateBrowserSql(C::RowCount, node, ";")), std::vector<std::string>{"1"});
                // The same node is switched to a column node, keeping the object, so the column
                // form is checked against the same object.
                node.Kind = K::Column;
                node.ColumnText = node.ObjectColumnTexts.front();
                // The first-100 form is checked only under Other; the single row it holds is
                // expected back.
                if (kind == DbmsKind::Other) {
                    EXPECT_EQ(Run(db, GenerateBrowserSql(C::First100Rows, node, ";")), std::vector<std::string>{o.mark});
                }
            }
        }
    }
}

// With "$$" as the separator, the split must cut the text at the "$$" into exactly one statement,
// and the count of 150 shows that the whole statement reached the database.
TEST_F(GeneratedSqlRun, DollarSeparatorCutsOneStatement)
{
    TestConnection db(TestDsn::SQLiteDsn());
    ASSERT_TRUE(db.Ok());
    MakeTables(db);
    const BrowserSqlNode node{.Kind = K::TableObject, .ObjectText = "items", .ObjectColumnTexts = {},
                              .ColumnText = {}, .DbmsKind = 20};
    EXPECT_EQ(Run(db, GenerateBrowserSql(C::RowCount, node, "$$"), "$$"), std::vector<std::string>{"150"});
}

// A procedure-source query on a database: the procedure node, the kind, the source lines found.
struct SourceQuery {
    const char* procedure;
    int kind;
    // The expected source lines, in sorted order, because Sorted is applied to the results before
    // comparing.
    std::vector<std::string> lines;
};

// A database with tables in the places the source queries read, holding names with single quotes.
struct SourceDatabase {
    const char* name;
    // A function, called when the test runs, that gives the connection string.
    const char* (*dsn)();
    std::vector<std::string> setUp;
    std::vector<SourceQuery> queries;
};

// Lets gtest print a parameter by its name rather than by its bytes.
void PrintTo(const SourceDatabase& d, std::ostream* os) { *os << d.name; }

// A table with the columns the kind 3 source query reads. Owner o'k and name it's exercise the
// doubling of single quotes in literals: owner 'o''k' with name 'it''s' matches only body A, and
// the row named its must never match.
const std::vector<std::string> kAllSource = {
    "DROP TABLE IF EXISTS ALL_SOURCE",
    "CREATE TABLE ALL_SOURCE (TEXT VARCHAR(40), OWNER VARCHAR(40), name VARCHAR(40))",
    "INSERT INTO ALL_SOURCE VALUES ('body A', 'o''k', 'it''s'), ('body B', 'other', 'it''s'), ('body C', 'o''k', 'its')",
};

// Appends more to a copy of first and returns that copy.
std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// With an owner, only body A matches. The name alone matches body A and body B, which share the
// name it's under different owners.
const SourceQuery kOracleQueries[] = {
    {"o'k.it's", 3, {"body A"}},
    {"it's", 3, {"body A", "body B"}},
};

// Each database holds rows that a wrong query would match. On MariaDB these are a procedure named
// its and one named it's in tv_other_db, so only 'mysql body' may come back. On PostgreSQL,
// SYSIBM.SYSPROCEDURES holds it's under both o'k and x, for kind 1.
const SourceDatabase kSourceDatabases[] = {
    {"SQLite", TestDsn::SQLiteDsn, kAllSource, {kOracleQueries[0], kOracleQueries[1]}},
    // The routine's own text, from the connected database only: another database holds one of
    // the same name.
    {"MariaDB", TestDsn::MariaDsn,
     {"DROP PROCEDURE IF EXISTS `it's`", "CREATE PROCEDURE `it's`() SELECT 'mysql body'",
      "DROP PROCEDURE IF EXISTS its", "CREATE PROCEDURE its() SELECT 'other body'",
      "CREATE DATABASE IF NOT EXISTS tv_other_db", "DROP PROCEDURE IF EXISTS tv_other_db.`it's`",
      "CREATE PROCEDURE tv_other_db.`it's`() SELECT 'elsewhere'"},
     {{"it's", 7, {"SELECT 'mysql body'"}}}},
    {"PostgreSQL", TestDsn::PgDsn,
     With(kAllSource,
          {"DROP SCHEMA IF EXISTS SYSIBM CASCADE", "CREATE SCHEMA SYSIBM",
           "CREATE TABLE SYSIBM.SYSPROCEDURES (TEXT VARCHAR(40), PROCNAME VARCHAR(40), PROCSCHEMA VARCHAR(40))",
           "INSERT INTO SYSIBM.SYSPROCEDURES VALUES ('db2 body', 'it''s', 'o''k'), ('db2 other', 'it''s', 'x')"}),
     {kOracleQueries[0], kOracleQueries[1], {"o'k.it's", 1, {"db2 body"}}, {"it's", 1, {"db2 body", "db2 other"}}}},
};

// Reuses the ODBC load and unload of GeneratedSqlRun, with the database as the parameter.
class ProcedureSourceRun : public GeneratedSqlRun, public ::testing::WithParamInterface<SourceDatabase> {};

TEST_P(ProcedureSourceRun, FindsTheProcedureByOwnerAndName)
{
    const SourceDatabase& d = GetParam();
    TestConnection db(d.dsn());
    ASSERT_TRUE(db.Ok());
    for (const std::string& sql : d.setUp) ASSERT_TRUE(db.Exec(sql)) << sql;
    for (const SourceQuery& q : d.queries)
        EXPECT_EQ(Sorted(Run(db, GenerateBrowserSql(C::ProcedureSource, Procedure(q.procedure, q.kind), ";"))), q.lines)
            << q.procedure << " with kind " << q.kind;
}

// Names each instance after its database, e.g.
// Databases/ProcedureSourceRun.FindsTheProcedureByOwnerAndName/SQLite.
INSTANTIATE_TEST_SUITE_P(Databases, ProcedureSourceRun, ::testing::ValuesIn(kSourceDatabases),
                         [](const ::testing::TestParamInfo<SourceDatabase>& info) { return std::string(info.param.name); });

} // namespace
