/*
 * Runs SQL on one SQLite file and carries out the record operations whose templates are in the
 * header. A write arrives as rows of plain values in field order, passes `WriteRows` and `Check`,
 * and goes through `InsertRows`, `UpdateRows` or `DeleteRows` to `ExecuteForEach`, which prepares
 * and executes it per row. These three rely on `Check`: it proves that fields and columns share
 * their positions and that an id exists. Types that pass are remembered in `checkedTypes`. A
 * reader owns its statement and finalizes it when destroyed.
 */
#include "framework/storage/SQLiteHelper.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "framework/extensions/DebugManager.h"

namespace KavriFramework {
namespace {

struct Column {
    std::string name;
    std::string type;
};

// Call it straight after the failure, as another call on the connection can replace the message.
[[noreturn]] void ThrowLastError(sqlite3* connection) {
    throw SQLiteError(sqlite3_errmsg(connection));
}

// Makes a name usable as an SQL identifier, doubling quotes inside it: a"b becomes "a""b".
std::string Quoted(const std::string& identifier) {
    return '"' + Strings::ReplaceAll(identifier, "\"", "\"\"") + '"';
}

std::string Placeholders(size_t count) {
    const std::vector<char> marks(count, '?');
    return fmt::format("{}", fmt::join(marks, ","));
}

// `index` counts from 1, as SQLite does. `SQLITE_TRANSIENT` makes SQLite copy the bytes, so the
// value may go away before the statement is stepped.
int Bind(sqlite3_stmt* statement, int index, const SQLiteValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    // An empty vector may have a null data pointer, which SQLite would bind as NULL; a zeroblob of
    // length 0 keeps it an empty blob.
    if (const auto* blob = std::get_if<std::vector<std::uint8_t>>(&value))
        return blob->empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                             : sqlite3_bind_blob64(statement, index, blob->data(), blob->size(), SQLITE_TRANSIENT);
    return sqlite3_bind_null(statement, index);
}

// The type is put in upper case so that it compares directly with the names from `ColumnTypeFor`.
std::vector<Column> ReadColumns(SQLiteReader tableInfo) {
    std::vector<Column> columns;
    while (tableInfo.Read())
        columns.push_back({tableInfo.GetString(tableInfo.GetOrdinal("name")),
                           Strings::ToUpper(tableInfo.GetString(tableInfo.GetOrdinal("type")))});
    return columns;
}

// A column declared otherwise, such as VARCHAR(20), is not compared and accepts a field of any
// type.
bool IsCheckedColumnType(std::string_view type) {
    return type == "INTEGER" || type == "TEXT" || type == "REAL" || type == "BLOB";
}

bool Refuse(const std::string& reason) {
    DebugManager::LogError(reason);
    return false;
}

}  // namespace

void SQLiteReader::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

bool SQLiteReader::Read() {
    // `ExecuteQuerySql` has already stepped to the first row. With two rows, the first call
    // returns that row without stepping, the second steps to row two, and the third reaches the
    // end.
    if (std::exchange(isRowAhead, false)) return true;
    // The statement is null for SQL that holds only blanks or comments. `isDone` prevents a
    // further step, which would run a finished statement again.
    if (!statement || isDone) return false;
    const int result = sqlite3_step(statement.get());
    isDone = result != SQLITE_ROW;
    if (isDone && result != SQLITE_DONE) ThrowLastError(sqlite3_db_handle(statement.get()));
    return !isDone;
}

// With two columns of the same name, the first one wins.
int SQLiteReader::GetOrdinal(const std::string& name) const {
    for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
        if (Strings::EqualsIgnoringCase(name, sqlite3_column_name(statement.get(), column))) return column;
    throw SQLiteError("the result has no column " + name);
}

SQLiteValue SQLiteReader::GetValue(int column) const {
    // Asks for the type of the stored cell, not the declared column type, and before any getter
    // can convert it. NULL gives the empty alternative.
    switch (sqlite3_column_type(statement.get(), column)) {
        case SQLITE_INTEGER: return GetInteger(column);
        case SQLITE_FLOAT: return GetDouble(column);
        case SQLITE_TEXT: return GetString(column);
        case SQLITE_BLOB: return GetBytes(column);
        default: return {};
    }
}

// SQLite converts where it must: NULL reads as 0, the text "12" as 12.
std::int64_t SQLiteReader::GetInteger(int column) const {
    return sqlite3_column_int64(statement.get(), column);
}

double SQLiteReader::GetDouble(int column) const {
    return sqlite3_column_double(statement.get(), column);
}

std::string SQLiteReader::GetString(int column) const {
    // The text is fetched before its length, because the fetch may convert the cell and change the
    // byte count. Taking the length from SQLite keeps embedded zero bytes, and a NULL cell gives
    // an empty string.
    const unsigned char* text = sqlite3_column_text(statement.get(), column);
    return {text, text + sqlite3_column_bytes(statement.get(), column)};
}

std::vector<std::uint8_t> SQLiteReader::GetBytes(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement.get(), column));
    return {bytes, bytes + sqlite3_column_bytes(statement.get(), column)};
}

SQLiteDateTime SQLiteReader::GetDateTime(int column) const {
    const std::string text = GetString(column);
    std::tm parts{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &parts);
    if (!rest) throw SQLiteError("not a date and time: " + text);
    // The padding makes the fraction three digits long: ".5" becomes "500" and ".1234" becomes
    // "123". Text without a fraction counts as 0 milliseconds.
    const int milliseconds = *rest == '.' ? std::stoi((std::string(rest + 1) + "000").substr(0, 3)) : 0;
    return SQLiteDateTime(std::chrono::seconds(timegm(&parts)) + std::chrono::milliseconds(milliseconds));
}

std::string SQLiteHelper::Table::Name() const {
    return ShortTypeName(*type);
}

// The write operations use the result untested, since `Check` refuses a type without an id.
std::optional<size_t> SQLiteHelper::Table::IdIndex() const {
    const auto id =
        std::ranges::find_if(fields, [](const Field& field) { return Strings::EqualsIgnoringCase(field.name, "id"); });
    return id == fields.end() ? std::nullopt : std::optional<size_t>(id - fields.begin());
}

void SQLiteHelper::CloseConnection::operator()(sqlite3* connection) const {
    // Unlike `sqlite3_close`, this defers the closing until the last statement is finalized, so a
    // reader may outlive the helper's connection.
    sqlite3_close_v2(connection);
}

SQLiteHelper::SQLiteHelper(std::string sqlitePath, bool isOpen) : path(std::move(sqlitePath)) {
    DebugManager::Log(fmt::format("SqliteConnection:data source={0} connectionString:data source={0}", path));
    if (isOpen) Open();
}

SQLiteHelper& SQLiteHelper::Open() {
    if (connection) return *this;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(path.c_str(), &opened);
    // SQLite usually hands out a handle even when opening fails, and it must be closed too; so it
    // is owned before the result is looked at.
    connection.reset(opened);
    if (result != SQLITE_OK) {
        DebugManager::LogError(fmt::format("Cannot open {}: {}", path, sqlite3_errstr(result)));
        connection.reset();
    }
    return *this;
}

SQLiteHelper& SQLiteHelper::Close() {
    connection.reset();
    return *this;
}

// Takes the first step at once and leaves the row to the first `Read`. Only the first statement of
// the text is run.
SQLiteReader SQLiteHelper::ExecuteQuerySql(const std::string& sql) {
    SQLiteReader reader = Prepare(sql.c_str(), {});
    reader.isRowAhead = reader.Read();
    return reader;
}

int SQLiteHelper::ExecuteNonQuerySql(const std::string& sql) {
    int changed = 0;
    const char* rest = sql.c_str();
    do {
        // `rest` moves behind the statement just prepared: for "A;B;" it points to "B;" and then
        // to the end. Trailing blanks yield a null statement that adds 0.
        changed += Execute(Prepare(rest, {}, &rest));
    } while (*rest != '\0');
    return changed;
}

SQLiteReader SQLiteHelper::Prepare(const char* sql, std::span<const SQLiteValue> parameters, const char** rest) {
    if (!connection) throw SQLiteError("请检查数据库连接的状态...");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.get(), sql, -1, &statement, rest) != SQLITE_OK) ThrowLastError(connection.get());
    // Owned by the reader before binding, so that a failed bind still finalizes the statement.
    SQLiteReader reader(statement);
    int index = 0;
    for (const SQLiteValue& value : parameters)
        if (Bind(statement, ++index, value) != SQLITE_OK) ThrowLastError(connection.get());
    return reader;
}

int SQLiteHelper::Execute(SQLiteReader reader) {
    // sqlite3_changes repeats its last answer after a statement that is no insert, update or delete.
    const int totalBefore = sqlite3_total_changes(connection.get());
    while (reader.Read()) continue;
    // The total serves only for comparison, because it also counts rows changed by triggers; the
    // result counts those the statement changed directly. A CREATE TABLE after an insert of 3 rows
    // gives 0, not 3.
    return sqlite3_total_changes(connection.get()) == totalBefore ? 0 : sqlite3_changes(connection.get());
}

int SQLiteHelper::ExecuteForEach(const std::string& sql, std::span<const Row> parameterSets) {
    DebugManager::Log(sql);
    if (parameterSets.size() == 1) return Execute(Prepare(sql.c_str(), parameterSets.front()));
    // Stands outside the `try`: if a transaction is already open, this throws without rolling that
    // one back. A single row needs no transaction, as one statement is atomic by itself.
    ExecuteNonQuerySql("BEGIN TRANSACTION;");
    try {
        int changed = 0;
        for (const Row& parameters : parameterSets) changed += Execute(Prepare(sql.c_str(), parameters));
        ExecuteNonQuerySql("COMMIT;");
        return changed;
    } catch (...) {
        // Fails harmlessly after those errors on which SQLite has rolled back by itself.
        sqlite3_exec(connection.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string SQLiteHelper::DateTimeText(SQLiteDateTime time) {
    // Rounds down rather than towards zero, so times before 1970 keep a positive fraction: -1 ms
    // becomes second -1 and 999 ms, written as "1969-12-31 23:59:59.999".
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}.{:03}", fmt::gmtime(std::time_t{seconds.time_since_epoch().count()}),
                       (time - seconds).count());
}

bool SQLiteHelper::RefuseNonRecord() {
    return Refuse("该类型不是SQLiteData数据类型 !");
}

int SQLiteHelper::RefuseNullRecord() {
    DebugManager::LogError("数据不能为null !");
    return 0;
}

bool SQLiteHelper::CheckQuery(const Table& table, const std::string& sql) {
    return sql.empty() ? Refuse("sql语句不能为空 !") : Check(table);
}

bool SQLiteHelper::Check(const Table& table) {
    // Only success is remembered, and for the life of the helper. A type that failed is checked
    // anew, so a table created later is found.
    if (checkedTypes.contains(*table.type)) return true;
    // Lower case matters here, because the comparison with the name in `sqlite_master` is
    // case-sensitive, while table names within SQL are not.
    const std::string name = Strings::ToLower(table.Name());
    if (!Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name=?;", Row{name}).Read())
        return Refuse("请检查是否存在该表，tableName：" + name);

    const std::vector<Column> columns = ReadColumns(ExecuteQuerySql("PRAGMA table_info(" + Quoted(name) + ");"));
    if (columns.size() != table.fields.size())
        return Refuse("插入数据的字段与数据库字段数量不匹配,请检查是否与数据库匹配! tableName：" + name);

    // The loop goes on after a mismatch, so that one call logs them all. Equal counts let one
    // position index both lists.
    bool fits = true;
    for (size_t position = 0; position < columns.size(); ++position) {
        const Field& field = table.fields[position];
        const auto column = std::ranges::find(columns, field.name, &Column::name);
        if (column == columns.end()) {
            fits = Refuse("数据字段未找到或者没有与数据库对应，请检查!  fieldInfoName：" + field.name);
            continue;
        }
        // The position counts because the INSERT names no columns. Fields id, name against columns
        // name, id are both found, yet both refused.
        if (&*column != &columns[position])
            fits = Refuse("数据字段顺序没有与数据库字段顺序对应，请检查!  fieldInfoName：" + field.name);
        // A `bool` or date field has an empty `columnType`, so it is refused by the four checked
        // types but fits a column declared BOOLEAN or DATETIME.
        if (IsCheckedColumnType(column->type) && column->type != field.columnType)
            fits = Refuse("数据字段类型与数据库字段类型有差异，请检查!  data field type：" +
                          ShortTypeName(*field.type) + ", sqlite field type：" + column->type);
    }
    if (!fits) return false;
    if (!table.IdIndex()) return Refuse("数据不包含Id字段，请检查数据结构");
    checkedTypes.insert(*table.type);
    return true;
}

int SQLiteHelper::WriteRows(Operation operation, const Table& table, std::span<const Row> rows) {
    if (rows.empty()) {
        DebugManager::LogError("数据数组不能为null或者empty !");
        return 0;
    }
    // The operation runs only after the check, and always with at least one row.
    return Check(table) ? (this->*operation)(table, rows) : 0;
}

int SQLiteHelper::InsertRows(const Table& table, std::span<const Row> rows) {
    const std::string name = Quoted(table.Name());
    const std::string findSql = "SELECT * FROM " + name + " WHERE id = ?;";
    std::vector<Row> fresh;
    std::vector<std::int64_t> takenIds;
    // Sorts out the rows whose id is already stored before anything is written. For ids 1, 2 and 3
    // with 2 present, it inserts 1 and 3, logs 2 and returns 2.
    for (const Row& row : rows) {
        const SQLiteValue& id = row[*table.IdIndex()];
        if (Prepare(findSql.c_str(), {&id, 1}).Read())
            takenIds.push_back(std::get<std::int64_t>(id));
        else
            fresh.push_back(row);
    }
    if (fresh.empty()) {
        // With nothing fresh and at least one row given, `takenIds` cannot be empty here.
        DebugManager::LogError(rows.size() == 1 ? fmt::format("插入数据的Id已存在！数据Id：{}", takenIds.front())
                                                : "插入数据的Id全部已存在！");
        return 0;
    }
    for (const std::int64_t id : takenIds) DebugManager::LogError(fmt::format("数据的Id已存在！id：{}", id));
    return ExecuteForEach(fmt::format("INSERT INTO {} VALUES ({});", name, Placeholders(table.fields.size())), fresh);
}

int SQLiteHelper::UpdateRows(const Table& table, std::span<const Row> rows) {
    std::vector<std::string> assignments;
    for (const Field& field : table.fields)
        assignments.push_back(fmt::format("{} = ?{}", Quoted(field.name), assignments.size() + 1));
    // Numbered parameters let the condition reuse the id's value, so a row is bound unchanged.
    // Fields id and name give SET "id" = ?1, "name" = ?2 WHERE id = ?1. An id that is not stored
    // changes 0 rows.
    return ExecuteForEach(fmt::format("UPDATE {} SET {} WHERE id = ?{};", Quoted(table.Name()),
                                      fmt::join(assignments, ", "), *table.IdIndex() + 1),
                          rows);
}

int SQLiteHelper::DeleteRows(const Table& table, std::span<const Row> rows) {
    std::vector<Row> ids;
    // Only the id decides which row goes; the record's other fields are not compared.
    for (const Row& row : rows) ids.push_back({row[*table.IdIndex()]});
    return ExecuteForEach("DELETE FROM " + Quoted(table.Name()) + " WHERE id = ?;", ids);
}

}  // namespace KavriFramework
