/*
 * Runs the mariadb, psql and sqlite3 command-line clients against the test databases named by
 * TestDsn, and parses what they print into rows of optional strings, where nullopt is NULL. Run
 * starts a client and returns its standard output. MariaClientRows splits the tab-separated batch
 * output itself. The psql and sqlite3 wrappers pass CSV to ParseCsv, each with its own NULL
 * marker. ShownText turns one client value into the text expected for a ShownAs kind.
 */
#include "ClientRows.h"

#include "TestDsn.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A timeout after 60 seconds, a crash or a nonzero exit code adds a non-fatal gtest failure
    // and returns an empty string, which every caller parses as zero rows.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

// Lines of comma-separated fields with double-quoted fields ("" inside); an unquoted field equal to
// nullText is NULL.
std::vector<ClientRow> ParseCsv(const std::string& text, const std::optional<std::string>& nullText)
{
    std::vector<ClientRow> rows;
    ClientRow row;
    std::string field;
    // quoted keeps a quoted field that equals nullText as a string. any makes a last line without
    // a newline still give a row, while a final newline adds no empty row.
    bool quoted = false, inQuotes = false, any = false;
    auto endField = [&] {
        if (!quoted && nullText && field == *nullText)
            row.push_back(std::nullopt);
        else
            row.push_back(field);
        field.clear();
        quoted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (inQuotes) {
            // Inside quotes a doubled quote gives one quote, so "a""b" becomes a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            inQuotes = quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            // A CRLF pair ends only one line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        endField();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::vector<ClientRow> MariaClientRows(const std::string& sql)
{
    const std::string out =
        Run("mariadb", {"--no-defaults", "--default-character-set=utf8mb4", "-h127.0.0.1",
                        "-P" + QString::fromStdString(TestDsn::MariaPort()), "-uroot", "--batch", "--raw",
                        "--skip-column-names", QString::fromStdString(TestDsn::MariaDatabase()), "-e",
                        QString::fromStdString(sql)});
    std::vector<ClientRow> rows;
    std::size_t start = 0;
    // Ending at out.size() means a trailing newline adds no empty row, and empty output gives no
    // rows.
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        ClientRow row;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', from);
            const std::string field = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
            // A stored string that reads NULL also becomes nullopt, because the two look the same
            // in this output.
            if (field == "NULL")
                row.push_back(std::nullopt);
            else
                row.push_back(field);
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

std::vector<ClientRow> PsqlClientRows(const std::string& sql)
{
    // psql's --csv prints NULL as an empty unquoted field, so the empty string is the marker; a
    // quoted "" stays an empty string. -t drops the header and footer.
    return ParseCsv(Run("psql", {"-X", "-q", "-h", "127.0.0.1", "-p", QString::fromStdString(TestDsn::PgPort()), "-U",
                                 "postgres", "-d", QString::fromStdString(TestDsn::PgDatabase()), "--csv", "-t", "-c",
                                 QString::fromStdString(sql)}),
                    std::string());
}

std::vector<ClientRow> Sqlite3ClientRows(const std::string& sql)
{
    // -nullvalue sets the NULL text to the same marker that ParseCsv matches.
    return ParseCsv(Run("sqlite3", {"-csv", "-nullvalue", "<NULL>", QString::fromStdString(TestDsn::SQLiteFile()),
                                    QString::fromStdString(sql)}),
                    std::string("<NULL>"));
}

std::string ShownText(const std::optional<std::string>& client, ShownAs how, bool file)
{
    // Text always gets quotes, and NULL gives "". When file is set, inner quotes are doubled as in
    // CSV, so a"b becomes "a""b".
    if (how == ShownAs::Text) {
        std::string v = client.value_or("");
        if (file) {
            std::string doubled;
            for (char c : v) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
            v = doubled;
        }
        return "\"" + v + "\"";
    }
    if (!client) return "";
    const std::string& v = *client;
    switch (how) {
    case ShownAs::Timestamp:
        // A fraction and a time zone go; an era stays.
        return v.size() > 19 && (v[19] == '.' || v[19] == '+' || v[19] == '-') ? v.substr(0, 19) : v;
    // With no dot, find returns npos and substr keeps the whole value.
    case ShownAs::Time: return v.substr(0, v.find('.'));
    case ShownAs::Money: {
        std::string n;
        for (char c : v)
            if (c != '$' && c != ',') n += c;
        return n;
    }
    case ShownAs::Blob: return "(BLOB)";
    default: return v;
    }
}
