/*
 * Runs SQL on one SQLite connection and carries values in and out as JSON. Run, Rows and Row all
 * pass through Execute, which prepares a statement, binds the values in the order of the question
 * marks and steps through the rows. Changes reads a counter of the connection, so Run must ask for
 * it straight after its own statement. Script bypasses all this and gives no rows.
 */
#include "sandbox/Database.h"

#include <sqlite3.h>

#include "sandbox/RequestParsing.h"

namespace KilnSandbox {
namespace {

constexpr int kBusyWaitMs = 2000;

// The message is that of the latest call on the handle, so a code must be checked before the next
// call.
void Check(sqlite3* handle, int code) {
    if (code != SQLITE_OK) throw std::runtime_error(std::string("sandbox database: ") + sqlite3_errmsg(handle));
}

int Bind(sqlite3_stmt* statement, int index, const Json& value) {
    if (value.is_null()) return sqlite3_bind_null(statement, index);
    if (value.is_boolean()) return sqlite3_bind_int(statement, index, value.get<bool>() ? 1 : 0);
    // Tested before is_number, which integers pass as well: as doubles, those above 2^53 would
    // lose digits.
    if (value.is_number_integer()) return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    if (value.is_number()) return sqlite3_bind_double(statement, index, value.get<double>());
    const std::string text = value.is_string() ? value.get<std::string>() : WriteJson(value);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is gone when this function returns.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Json ReadColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return nullptr;
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default: break;
    }
    // Fetched before its size, since this call may convert the value, and the size must be that of
    // the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text, text + sqlite3_column_bytes(statement, column));
}

}  // namespace

Database::Database(const std::filesystem::path& file) {
    try {
        const int opened = sqlite3_open(file.c_str(), &handle);
        Check(handle, opened);
        sqlite3_busy_timeout(handle, kBusyWaitMs);
        // Play data: it must survive the program's end, not a power cut, and tests make many databases. The sandbox
        // often shares the host's process, whose resident memory is measured, so the page cache stays small.
        Script("PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL; PRAGMA cache_size = -256");
    } catch (...) {
        // A failed sqlite3_open can still leave a handle to close, and the destructor does not run
        // for a constructor that throws.
        sqlite3_close(handle);
        throw;
    }
}

Database::~Database() {
    sqlite3_close(handle);
}

void Database::Script(const std::string& sql) {
    Check(handle, sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr));
}

std::vector<Json> Database::Execute(const std::string& sql, std::initializer_list<Json> values) {
    sqlite3_stmt* statement = nullptr;
    Check(handle, sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr));
    // Held from here on, so that a failed bind or step still finalizes the statement.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalizer(statement, sqlite3_finalize);
    int index = 0;
    for (const Json& value : values) Check(handle, Bind(statement, ++index, value));

    std::vector<Json> rows;
    int step = SQLITE_OK;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        Json& row = rows.emplace_back(Json::object());
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            row[sqlite3_column_name(statement, column)] = ReadColumn(statement, column);
        }
    }
    if (step != SQLITE_DONE) Check(handle, step);
    return rows;
}

int Database::Changes() const {
    return sqlite3_changes(handle);
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(handle);
}

void Database::Transaction(const std::function<void()>& work) {
    // Savepoints nest where BEGIN would fail. With equal names, the innermost one is meant, so an
    // inner failure undoes only the inner work. ROLLBACK TO leaves its savepoint open, hence the
    // RELEASE after it.
    Script("SAVEPOINT work");
    try {
        work();
    } catch (...) {
        Script("ROLLBACK TO work; RELEASE work");
        throw;
    }
    Script("RELEASE work");
}

}  // namespace KilnSandbox
