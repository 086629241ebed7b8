#pragma once
// A thin SQLite connection. Every statement binds its values; no SQL text is ever assembled from
// data. Failures throw DatabaseError.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters by name, as the SQL writes them (":project_id"), so that a statement reads as
    // what it binds; an unknown name throws DatabaseError. Numbered ones (from 1) remain for SQL
    // made elsewhere.
    template <typename Value>
    Statement& bind(std::string_view name, const Value& value) {
        return bind(parameterIndex(name), value);
    }
    Statement& bindBlob(std::string_view name, const std::vector<unsigned char>& bytes) {
        return bindBlob(parameterIndex(name), bytes);
    }
    Statement& bindNull(std::string_view name) { return bindNull(parameterIndex(name)); }
    int parameterIndex(std::string_view name) const;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bindBlob(int index, const std::vector<unsigned char>& bytes);
    Statement& bindNull(int index);
    Statement& bind(int index, const std::optional<std::string>& text);

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Back to before the first step, with no values bound, to run again.
    Statement& reset();

    // Columns by position, from 0.
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::vector<unsigned char> blob(int column) const;
    bool isNull(int column) const;

    // Columns by the name the statement gives them (a column's name or its "AS" alias), so that a
    // record reads row.text("name") and survives columns being added or moved. An unknown name
    // throws DatabaseError.
    std::string text(std::string_view column) const { return text(columnIndex(column)); }
    std::optional<std::string> optionalText(std::string_view column) const {
        return optionalText(columnIndex(column));
    }
    std::int64_t integer(std::string_view column) const { return integer(columnIndex(column)); }
    double real(std::string_view column) const { return real(columnIndex(column)); }
    std::vector<unsigned char> blob(std::string_view column) const { return blob(columnIndex(column)); }
    bool isNull(std::string_view column) const { return isNull(columnIndex(column)); }
    int columnIndex(std::string_view name) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // The columns' names, copied at the first lookup by name: a row read field by field then costs a
    // short scan of lengths and bytes, not one sqlite3_column_name and strlen per column and field.
    mutable std::vector<std::string> columnNames_;
};

class Database {
public:
    struct Options {
        bool create = true;         // make the file when it is missing
        bool sharedByThreads = false;  // SQLite serialises calls from several threads
        bool followLinks = true;    // false: a symbolic link in the file's place is refused
        int busyTimeoutMs = 2000;
    };

    // path is a file name or ":memory:". Foreign keys are enforced.
    explicit Database(const std::string& path) : Database(path, Options{}) {}
    Database(const std::string& path, const Options& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    // Runs fixed SQL (schema, transactions): never text that holds request data.
    void execute(const char* fixedSql);
    std::int64_t lastInsertId() const;
    int changes() const;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Begins a transaction and rolls it back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace fnd
