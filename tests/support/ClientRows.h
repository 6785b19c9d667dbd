// What a database's own command-line client shows for a query, read in the test: the expected
// values of the program's displays come from there, not from text typed into the test.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One row: a field per column, none for NULL.
using ClientRow = std::vector<std::optional<std::string>>;

// `mariadb --batch --raw` on this process's MariaDB database (NULL shows as NULL there).
std::vector<ClientRow> MariaClientRows(const std::string& sql);
// `psql --csv` on this process's PostgreSQL database (NULL is an unquoted empty field).
std::vector<ClientRow> PsqlClientRows(const std::string& sql);
// `sqlite3 -csv` on this process's SQLite database, with `-nullvalue` telling NULL apart.
std::vector<ClientRow> Sqlite3ClientRows(const std::string& sql);

// How the program's displays show a value the client shows.
enum class ShownAs {
    Plain,      // as the client shows it; NULL empty
    Text,       // in the run's qualifier (the double quote); NULL as two qualifiers
    Timestamp,  // without its fraction of a second or time zone
    Time,       // without its fraction of a second
    Money,      // a number without the currency sign
    Blob,       // bytes and types the binding does not know
};

// The text a display shows for the client's value; in a file (or an export) a qualifier inside a
// text is doubled.
std::string ShownText(const std::optional<std::string>& client, ShownAs how, bool file);
