// Every value as the database's own client shows it, through the real drivers, in the grid, the
// text display and the result file; the expected texts are read from the client in the test and
// changed only by the display's own rules (text in the qualifier, no fraction of a second).
#include "ClientRows.h"
#include "EngineRunFixture.h"
#include "ResultColumns.h"

#include <gtest/gtest.h>

namespace {

// The rows a statement showed in the grid or the text display.
std::vector<std::vector<std::string>> ShownRows(TestWindow& w, const std::string& sql, std::uint8_t asText,
                                                QString* message = nullptr, RunOptions options = {})
{
    w.DisplayAsText = asText;
    w.DisplayToFile = 0;
    RunRecorder r;
    RunBatch(w, r, QString::fromStdString(sql), options);
    if (r.Statements.size() != 1) {
        ADD_FAILURE() << sql << ": " << r.Statements.size() << " statements shown";
        return {};
    }
    if (message) *message = r.Message(0);
    return r.Statements[0].Rows;
}

// The lines a statement wrote into a result file, fields split at the separator outside qualifiers.
std::vector<std::vector<std::string>> FileRows(TestWindow& w, const std::string& sql)
{
    const std::string path = TestDsn::ScratchDir() + "/client-values.csv";
    w.IntoFile(path);
    RunRecorder r;
    RunBatch(w, r, QString::fromStdString(sql));
    w.DisplayToFile = 0;
    std::vector<std::vector<std::string>> rows;
    const std::string bytes = FileBytes(path);
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == ',') {
            row.push_back(field);
            field.clear();
        } else if (!quoted && c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            row.push_back(field);
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// Compares what the run showed with what the client showed, column by column.
void ExpectClientValues(TestWindow& w, const std::string& sql, const std::vector<ClientRow>& client,
                        const std::vector<ShownAs>& columns, const std::string& where)
{
    ASSERT_FALSE(client.empty()) << where;
    for (int display = 0; display < 3; ++display) {
        const bool file = display == 2;
        const auto rows = file ? FileRows(w, sql) : ShownRows(w, sql, static_cast<std::uint8_t>(display));
        const char* name = display == 0 ? "grid" : display == 1 ? "text" : "file";
        ASSERT_EQ(rows.size(), client.size()) << where << ", " << name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), columns.size()) << where << ", " << name << ", row " << r + 1;
            for (std::size_t c = 0; c < columns.size(); ++c)
                EXPECT_EQ(rows[r][c], ShownText(client[r].at(c), columns[c], file))
                    << where << ", " << name << ", row " << r + 1 << ", column " << c + 1 << ", the client shows "
                    << client[r].at(c).value_or("NULL");
        }
    }
}

class MariaDBValues : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TestConnection setup(TestDsn::MariaDsn());
        ASSERT_TRUE(setup.Ok());
        setup.Exec("drop table if exists vals");
        setup.Exec("create table vals (k int primary key, ti tinyint, tu tinyint unsigned, si smallint, "
                   "su smallint unsigned, i int, iu int unsigned, bi bigint, bu bigint unsigned, tm time, d date, "
                   "dt datetime(3), ts timestamp null, dc decimal(65,30), e enum('a','b'), st set('x','y'), j json, "
                   "t varchar(20), tf time(3)) character set utf8mb4");
        setup.Exec("insert into vals values "
                   "(1, -128, 255, -32768, 65535, -2147483648, 4294967295, -9223372036854775808, "
                   "18446744073709551615, '-838:59:59', '0000-00-00', '0000-00-00 00:00:00.000', null, "
                   "12345678901234567890123456789012345.123456789012345678901234567891, 'a', 'x,y', '{\"a\": 1}', "
                   "'汉字😀', '-838:59:59.000'), "
                   "(2, 127, 0, 32767, 0, 2147483647, 0, 9223372036854775807, 0, '838:59:59', '2024-02-29', "
                   "'2024-01-02 03:04:05.678', '2024-01-01 00:00:00', -0.000000000000000000000000000001, 'b', '', "
                   "'[]', 'x', '12:34:56.789'), "
                   "(3, null, null, null, null, null, null, null, null, '12:34:56', '0985-01-02', "
                   "'1000-01-01 00:00:00', null, null, null, null, null, null, '100:00:00.5'), "
                   "(4, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, "
                   "null, null, null)");
    }
    static constexpr const char* Query = "select ti, tu, si, su, i, iu, bi, bu, tm, d, dt, ts, dc, e, st, j, t, tf "
                                         "from vals order by k";
};

// Unsigned integers at their limits, durations, zero dates, and the types that showed right
// before; kind 7 (MariaDB is the MySQL server here) and kind 20 alike.
TEST_F(MariaDBValues, EveryValueAsTheClientShowsIt)
{
    TestWindow w(TestDsn::MariaDsn());
    ASSERT_TRUE(w.connected);
    const auto client = MariaClientRows(Query);
    for (TDbmsKind kind : {DbmsKind::MySql, DbmsKind::Other}) {
        w.DbmsKind = kind;
        // Kind 7 binds a bigint as text, which carries the qualifier.
        const ShownAs bigint = kind == DbmsKind::MySql ? ShownAs::Text : ShownAs::Plain;
        ExpectClientValues(w, Query, client,
                           {ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, ShownAs::Plain, bigint,
                            bigint, ShownAs::Plain, ShownAs::Plain, ShownAs::Timestamp, ShownAs::Timestamp, ShownAs::Text,
                            ShownAs::Text, ShownAs::Text, ShownAs::Text, ShownAs::Text, ShownAs::Time},
                           "kind " + std::to_string(kind));
    }
}

// A value the driver cannot convert to its binding never ends the result: the rows after it are
// read, the column is read as text from then on, and the messages say which row was lost.
TEST_F(MariaDBValues, AValueTheDriverCannotConvertEndsNoResult)
{
    TestWindow w(TestDsn::MariaDsn());
    ASSERT_TRUE(w.connected);
    RunOptions byType;
    byType.BindDatesByType = true;
    QString message;
    const auto rows = ShownRows(w, "select k, tm from vals order by k", 0, &message, byType);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"2", "838:59:59"}, {"3", "12:34:56"}, {"4", ""}}));
    EXPECT_TRUE(message.startsWith("（所影响的行数为 3 行）\n第 1 行有驱动程序不能转换的值，该行未能读出")) << message.toStdString();
    // Read as the driver's text from the start, no row is lost.
    const auto whole = ShownRows(w, "select k, tm from vals order by k", 0, &message);
    EXPECT_EQ(whole, (std::vector<std::vector<std::string>>{
                         {"1", "-838:59:59"}, {"2", "838:59:59"}, {"3", "12:34:56"}, {"4", ""}}));
    EXPECT_EQ(message, "（所影响的行数为 4 行）");
}

// PostgreSQL's values that the date structures cannot hold, an oid above the signed range, and
// the types that showed right before.
TEST(PostgreSQLValues, EveryValueAsTheClientShowsItOrNamedWhereTheDriverCannotReadIt)
{
    TestConnection setup(TestDsn::PgDsn());
    ASSERT_TRUE(setup.Ok());
    setup.Exec("drop table if exists vals");
    setup.Exec("create table vals (k int, ts timestamp, tz timestamptz, o oid, m money, u uuid, iv interval, j json, "
               "a int[], ip inet, n numeric, ttz timetz, d date)");
    setup.Exec("insert into vals values "
               "(1, '4713-01-01 00:00:00 BC', '2024-03-05 07:08:09.5+00', 4294967295, 12.34, "
               "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '1 day 02:03:04', '{\"a\": 1}', '{1,2}', '10.0.0.1', 'NaN', "
               "'10:00:00+02', '2024-02-29'), "
               "(2, '2024-03-05 07:08:09.123456', '2024-03-05 07:08:09+05:30', 2147483648, -1.25, null, null, null, "
               "null, null, 1.5, null, '0985-01-02'), "
               "(3, null, null, 0, null, null, null, null, null, null, null, null, null)");
    TestWindow w(TestDsn::PgDsn());
    ASSERT_TRUE(w.connected);
    const std::string query = "select ts, tz, o, m, u, iv, j, a, ip, n, ttz, d from vals order by k";
    ExpectClientValues(w, query, PsqlClientRows(query),
                       {ShownAs::Timestamp, ShownAs::Timestamp, ShownAs::Plain, ShownAs::Money, ShownAs::Blob, ShownAs::Text,
                        ShownAs::Text, ShownAs::Text, ShownAs::Text, ShownAs::Text, ShownAs::Text, ShownAs::Plain},
                       "PostgreSQL");

    // infinity, -infinity and years past 9999 reach no C type of the driver as they stand: the
    // cell shows that it could not be read, never a date, and the messages say where.
    setup.Exec("drop table if exists special");
    setup.Exec("create table special (k int, d date, ts timestamp, tz timestamptz)");
    setup.Exec("insert into special values (1, 'infinity', '-infinity', 'infinity'), "
               "(2, '-infinity', 'infinity', '-infinity'), (3, '5874897-12-31', '294276-12-31 23:59:59', null), "
               "(4, '2024-05-06', '2024-05-06 07:08:09', null), "
               "(5, current_date, current_date + time '10:11:12', current_date - interval '3 year')");
    // Today's date, which the driver also puts where it read nothing, shows as the date it is.
    const auto today = PsqlClientRows("select d, ts, tz from special where k = 5");
    ASSERT_EQ(today.size(), 1u);
    const std::string unreadable(UnreadableValueText);
    for (std::uint8_t asText : {0, 1}) {
        QString message;
        const auto rows = ShownRows(w, "select d, ts, tz from special order by k", asText, &message);
        EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{unreadable, unreadable, unreadable},
                                                                {unreadable, unreadable, unreadable},
                                                                {unreadable, unreadable, ""},
                                                                {"2024-05-06", "2024-05-06 07:08:09", ""},
                                                                {ShownText(today[0][0], ShownAs::Plain, false),
                                                                 ShownText(today[0][1], ShownAs::Timestamp, false),
                                                                 ShownText(today[0][2], ShownAs::Timestamp, false)}}));
        EXPECT_TRUE(message.startsWith("（所影响的行数为 5 行）\n第 1 行第 1 列的值驱动程序不能如实读出（它给出的是 "
                                       "0000-00-00）"))
            << message.toStdString();
        EXPECT_TRUE(message.contains("第 1 行第 2 列的值驱动程序不能如实读出（它给出的是 9999-01-01 00:00:00 BC）"))
            << message.toStdString();
        EXPECT_TRUE(message.contains("第 1 行第 3 列的值驱动程序不能如实读出（它给出的是 9999-12-31 23:59:59）"))
            << message.toStdString();
    }
}

// SQLite's own client beside the display: integers at their limits, text, NULL.
TEST(SQLiteValues, EveryValueAsTheClientShowsIt)
{
    TestConnection setup(TestDsn::SQLiteDsn());
    ASSERT_TRUE(setup.Ok());
    setup.Exec("drop table if exists vals");
    setup.Exec("create table vals (k integer, i integer, b bigint, t text, d date)");
    setup.Exec("insert into vals values (1, -9223372036854775808, 9223372036854775807, '汉字😀', '2024-02-29'), "
               "(2, 4294967295, -1, 'a,\"b\"', 'not a date'), (3, null, null, null, null)");
    TestWindow w(TestDsn::SQLiteDsn());
    ASSERT_TRUE(w.connected);
    const std::string query = "select i, b, t, d from vals order by k";
    ExpectClientValues(w, query, Sqlite3ClientRows(query), {ShownAs::Plain, ShownAs::Plain, ShownAs::Text, ShownAs::Plain},
                       "SQLite");
}

} // namespace
