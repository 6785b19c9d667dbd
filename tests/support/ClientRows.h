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
