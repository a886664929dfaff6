#pragma once

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace KavriFramework {

/// Marks a row record. Its described members are the columns, in order; one is a 32-bit "id" (in any letter case).
/// The table has the type's short name, in lower case.
struct SQLiteData {};

class SQLiteError : public std::runtime_error {
    using runtime_error::runtime_error;
};

/// What a column stores. A field of this type receives the stored value unconverted.
using SQLiteValue = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;
/// Stored as "yyyy-MM-dd HH:mm:ss.fff", in UTC.
using SQLiteDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

/// The rows of one query. Errors are thrown as SQLiteError.
class SQLiteReader {
public:
    /// Moves to the next row; false after the last.
    bool Read();
    /// The position of the result column of that name, in any letter case.
    int GetOrdinal(const std::string& name) const;

    SQLiteValue GetValue(int column) const;
    std::int64_t GetInteger(int column) const;
    double GetDouble(int column) const;
    std::string GetString(int column) const;
    std::vector<std::uint8_t> GetBytes(int column) const;
    SQLiteDateTime GetDateTime(int column) const;

    template <class T>
    T Get(int column) const {
        if constexpr (std::is_same_v<T, char>)
            return GetString(column)[0];
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<T>(GetInteger(column));
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(GetDouble(column));
        else if constexpr (std::is_same_v<T, std::string>)
            return GetString(column);
        else if constexpr (std::is_same_v<T, SQLiteDateTime>)
            return GetDateTime(column);
        else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
            return GetBytes(column);
        else
            return GetValue(column);
    }

private:
    friend class SQLiteHelper;
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };

    explicit SQLiteReader(sqlite3_stmt* prepared) : statement(prepared) {}

    std::unique_ptr<sqlite3_stmt, Finalize> statement;
    bool isDone = false;
    /// The statement stands on a row that `Read` has not announced yet.
    bool isRowAhead = false;
};

/// Maps row records onto the tables of one database file. One thread at a time.
///
/// A record that does not fit its table is logged and gives 0, false or nothing. A closed connection and errors of
/// SQLite itself are thrown as SQLiteError; a write of several records then changes nothing.
class SQLiteHelper {
public:
    explicit SQLiteHelper(std::string sqlitePath, bool isOpen = true);

    /// A failure is logged, and leaves the connection closed.
    SQLiteHelper& Open();
    SQLiteHelper& Close();

    /// Whether T's table exists, with columns that match its fields in name, position and type.
    template <class T>
    bool IsExistTable() {
        if constexpr (std::is_base_of_v<SQLiteData, T>)
            return Check(TableOf<T>());
        else
            return RefuseNonRecord();
    }

    template <class T>
    std::optional<std::vector<T>> Query(const std::string& querySql) {
        if (!CheckQuery(TableOf<T>(), querySql)) return std::nullopt;
        std::vector<T> records;
        for (SQLiteReader reader = ExecuteQuerySql(querySql); reader.Read();) {
            T& record = records.emplace_back();
            ForEachField<T>([&](auto field) {
                auto& member = record.*field.pointer;
                member = reader.Get<std::remove_reference_t<decltype(member)>>(reader.GetOrdinal(field.name));
            });
        }
        return records;
    }

    /// Each takes a record, a pointer to one or a vector of them, and returns the number of rows changed.
    /// `Insert` leaves out, and logs, records whose id exists.
    template <class Records>
    int Insert(const Records& data) {
        return Write(&SQLiteHelper::InsertRows, data);
    }
    template <class Records>
    int Update(const Records& data) {
        return Write(&SQLiteHelper::UpdateRows, data);
    }
    template <class Records>
    int Delete(const Records& data) {
        return Write(&SQLiteHelper::DeleteRows, data);
    }

    /// Runs the statement, whether or not its reader is ever read.
    SQLiteReader ExecuteQuerySql(const std::string& sql);
    /// Runs every statement of the text, and returns the number of rows changed.
    int ExecuteNonQuerySql(const std::string& sql);

private:
    struct Field {
        std::string name;
        const std::type_info* type;
        /// The one checked column type that takes this field; empty when none does.
        std::string_view columnType;
    };
    struct Table {
        const std::type_info* type;
        std::vector<Field> fields;

        std::string Name() const;
        std::optional<size_t> IdIndex() const;
    };
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    using Row = std::vector<SQLiteValue>;
    using Operation = int (SQLiteHelper::*)(const Table&, std::span<const Row>);

    template <class T, class F>
    static void ForEachField(F&& visit) {
        using namespace boost::describe;
        boost::mp11::mp_for_each<describe_members<T, mod_public | mod_inherited>>(visit);
    }

    template <class V>
    static constexpr std::string_view ColumnTypeFor() {
        if (std::is_integral_v<V> && !std::is_same_v<V, bool> && !std::is_same_v<V, char>) return "INTEGER";
        if (std::is_floating_point_v<V>) return "REAL";
        if (std::is_same_v<V, std::string>) return "TEXT";
        return std::is_same_v<V, std::vector<std::uint8_t>> ? "BLOB" : "";
    }

    template <class T>
    static Table TableOf() {
        Table table{&typeid(T), {}};
        ForEachField<T>([&](auto field) {
            using V = std::remove_cvref_t<decltype(std::declval<T>().*field.pointer)>;
            table.fields.push_back({field.name, &typeid(V), ColumnTypeFor<V>()});
        });
        return table;
    }

    template <class V>
    static SQLiteValue ToValue(const V& value) {
        if constexpr (std::is_same_v<V, char>)
            return std::string(1, value);
        else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
            return static_cast<std::int64_t>(value);
        else if constexpr (std::is_floating_point_v<V>)
            return static_cast<double>(value);
        else if constexpr (std::is_same_v<V, SQLiteDateTime>)
            return DateTimeText(value);
        else
            return value;
    }

    template <class T>
    int Write(Operation operation, std::span<const T> records) {
        std::vector<Row> rows;
        for (const T& record : records) {
            Row& row = rows.emplace_back();
            ForEachField<T>([&](auto field) { row.push_back(ToValue(record.*field.pointer)); });
        }
        return WriteRows(operation, TableOf<T>(), rows);
    }
    template <class T>
    int Write(Operation operation, const std::vector<T>& records) {
        return Write(operation, std::span<const T>(records));
    }
    template <class T>
    int Write(Operation operation, const T& record) {
        return Write(operation, std::span<const T>(&record, 1));
    }
    template <class T>
    int Write(Operation operation, T* record) {
        return record ? Write(operation, *record) : RefuseNullRecord();
    }

    static std::string DateTimeText(SQLiteDateTime time);
    static bool RefuseNonRecord();
    static int RefuseNullRecord();

    bool Check(const Table& table);
    bool CheckQuery(const Table& table, const std::string& sql);
    int WriteRows(Operation operation, const Table& table, std::span<const Row> rows);
    int InsertRows(const Table& table, std::span<const Row> rows);
    int UpdateRows(const Table& table, std::span<const Row> rows);
    int DeleteRows(const Table& table, std::span<const Row> rows);
    int ExecuteForEach(const std::string& sql, std::span<const Row> parameterSets);
    SQLiteReader Prepare(const char* sql, std::span<const SQLiteValue> parameters, const char** rest = nullptr);
    int Execute(SQLiteReader reader);

    std::string path;
    std::unique_ptr<sqlite3, CloseConnection> connection;
    std::set<std::type_index> checkedTypes;
};

}  // namespace KavriFramework
