#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/Messages.h"

struct sqlite3;

namespace KilnSandbox {

/// The sandbox's SQLite file. Values travel as JSON: numbers, texts and nulls as themselves, booleans as 0 and 1,
/// arrays and objects as their text. Every failure throws `std::runtime_error`.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs any number of statements that take no values, such as a service's `CREATE TABLE IF NOT EXISTS`.
    void Script(const std::string& sql);

    /// Runs one statement with a value for each `?` and gives the number of rows it changed.
    template <class... Values>
    int Run(const std::string& sql, const Values&... values) {
        Execute(sql, {Json(values)...});
        return Changes();
    }

    /// One object for each row, keyed by column name.
    template <class... Values>
    std::vector<Json> Rows(const std::string& sql, const Values&... values) {
        return Execute(sql, {Json(values)...});
    }

    template <class... Values>
    std::optional<Json> Row(const std::string& sql, const Values&... values) {
        std::vector<Json> rows = Rows(sql, values...);
        return rows.empty() ? std::nullopt : std::optional<Json>(std::in_place, std::move(rows.front()));
    }

    std::int64_t LastInsertId() const;

    /// Keeps all of the changes or, when `work` throws, none. May be nested.
    void Transaction(const std::function<void()>& work);

private:
    std::vector<Json> Execute(const std::string& sql, std::initializer_list<Json> values);
    int Changes() const;

    sqlite3* handle = nullptr;
};

}  // namespace KilnSandbox
