/*
 * Builds this process's scratch folder and an ODBC DSN file describing SQLite, PostgreSQL and
 * MariaDB data sources, then points ODBCINI at it. Prepare must run first: it fixes the scratch
 * path and the database names from the process id, and the DSN file and every accessor read them.
 * PostgreSQL and MariaDB sections are written only when their port variables are set. Their
 * databases are dropped and recreated once, on the first PgDsn or MariaDsn call, through the admin
 * sources. Problems are reported as gtest failures rather than thrown.
 */
#include "TestDsn.h"

#include "TestConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace TestDsn {

namespace {

std::string g_scratch;
std::string g_dsnFile;
std::string g_pgDatabase;
std::string g_mariaDatabase;

std::string EnvOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // An unset variable and an empty one both yield the fallback, so an empty port counts as no
    // server.
    return (v && *v) ? v : fallback;
}

void WriteDsnFile()
{
    std::ofstream f(g_dsnFile, std::ios::trunc);
    // Both SQLite sources name the same file; only StepAPI=1 tells them apart.
    f << "[" << SQLite << "]\nDriver=SQLite3\nDatabase=" << g_scratch << "/test.db\nTimeout=5000\n\n";
    f << "[" << SQLiteStep << "]\nDriver=SQLite3\nDatabase=" << g_scratch << "/test.db\nTimeout=5000\nStepAPI=1\n\n";
    const std::string port = EnvOr("TARNVALE_TEST_PGPORT", "");
    if (!port.empty()) {
        struct Entry {
            std::string dsn, database, extra;
        };
        // PgAdmin connects to the postgres database, so the test database can be dropped and
        // created from outside it.
        for (const Entry& e : {Entry{PostgreSQL, g_pgDatabase, ""}, Entry{PgAdmin, "postgres", ""},
                               Entry{PostgreSQLCursor, g_pgDatabase, "UseDeclareFetch=1\nFetch=1\n"},
                               Entry{PostgreSQLBatches, g_pgDatabase, "UseDeclareFetch=1\nFetch=100\n"}}) {
            f << "[" << e.dsn << "]\nDriver=PostgreSQL ANSI\nServername=127.0.0.1\nPort=" << port
              << "\nDatabase=" << e.database << "\nUsername=postgres\nPassword=\nSSLmode=disable\n"
              << e.extra << "\n";
        }
    }
    const std::string mariaPort = EnvOr("TARNVALE_TEST_MARIAPORT", "");
    if (!mariaPort.empty()) {
        for (const auto& [dsn, database] : {std::pair<std::string, std::string>{MariaDB, g_mariaDatabase},
                                            {MariaAdmin, ""}}) {
            // MariaAdmin has an empty database, so no Database= line is written and it reaches the
            // server alone.
            f << "[" << dsn << "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" << mariaPort
              << "\nUser=root\nPassword=\n" << (database.empty() ? "" : "Database=" + database + "\n") << "\n";
        }
    }
}

} // namespace

void Prepare()
{
    const std::string base = EnvOr("TARNVALE_TEST_DIR", "/tmp");
    // With pid 4242 and no TARNVALE_TEST_DIR this gives /tmp/proc-4242 and database tv_4242;
    // remove_all clears what an earlier process with the same pid left.
    g_scratch = base + "/proc-" + std::to_string(getpid());
    std::filesystem::remove_all(g_scratch);
    std::filesystem::create_directories(g_scratch);
    g_dsnFile = g_scratch + "/odbc.ini";
    g_pgDatabase = "tv_" + std::to_string(getpid());
    g_mariaDatabase = g_pgDatabase;
    WriteDsnFile();
    setenv("ODBCINI", g_dsnFile.c_str(), 1);
}

const char* SQLiteDsn() { return SQLite; }

const char* PgDsn()
{
    static std::once_flag once;
    static bool ready = false;
    // Creation runs once per process; after a failed attempt every later call reports another
    // failure from the stored flag.
    std::call_once(once, [] {
        if (EnvOr("TARNVALE_TEST_PGPORT", "").empty()) {
            ADD_FAILURE() << "TARNVALE_TEST_PGPORT is not set: the PostgreSQL server of the test run is missing";
            return;
        }
        TestConnection admin(PgAdmin);
        if (!admin.Ok()) return;
        admin.Exec("DROP DATABASE IF EXISTS " + g_pgDatabase);
        // template0 lets the UTF8 encoding be chosen whatever template1's encoding is.
        ready = admin.Exec("CREATE DATABASE " + g_pgDatabase + " TEMPLATE template0 ENCODING 'UTF8'");
    });
    if (!ready) ADD_FAILURE() << "the PostgreSQL test database could not be made";
    // The name is returned even when the database could not be made.
    return PostgreSQL;
}

const char* MariaDsn()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        if (EnvOr("TARNVALE_TEST_MARIAPORT", "").empty()) {
            ADD_FAILURE() << "TARNVALE_TEST_MARIAPORT is not set: the MariaDB server of the test run is missing";
            return;
        }
        TestConnection admin(MariaAdmin);
        if (!admin.Ok()) return;
        admin.Exec("DROP DATABASE IF EXISTS " + g_mariaDatabase);
        ready = admin.Exec("CREATE DATABASE " + g_mariaDatabase + " CHARACTER SET utf8mb4");
    });
    if (!ready) ADD_FAILURE() << "the MariaDB test database could not be made";
    return MariaDB;
}

const std::string& PgDatabase() { return g_pgDatabase; }
const std::string& MariaDatabase() { return g_mariaDatabase; }
std::string PgPort() { return EnvOr("TARNVALE_TEST_PGPORT", ""); }
std::string MariaPort() { return EnvOr("TARNVALE_TEST_MARIAPORT", ""); }
// Matches the Database= path written for both SQLite sources.
std::string SQLiteFile() { return g_scratch + "/test.db"; }

const std::string& ScratchDir() { return g_scratch; }
const std::string& DsnFile() { return g_dsnFile; }

} // namespace TestDsn
