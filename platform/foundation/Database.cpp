/*
 * Wraps a SQLite connection and its prepared statements, turning every non-OK result into a
 * DatabaseError that carries SQLite's message. Database owns the connection handle, and each
 * Statement owns its prepared statement; the Statement uses its copy of the connection pointer
 * only to fetch error messages. A statement is used as bind, then step until false, then reset to
 * run again. Transaction begins an immediate transaction when built and rolls it back in its
 * destructor unless commit succeeded.
 */
#include "platform/foundation/Database.h"

#include <fmt/format.h>

namespace fnd {

namespace {
// db may be null, so the message falls back to fixed text instead of calling sqlite3_errmsg.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : "no connection"));
}
}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // The exact byte length is passed, so the view need not be NUL-terminated. A failed prepare
    // throws from the constructor, so the destructor never runs for it.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        fail(db_, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before
    // step.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, const std::vector<unsigned char>& bytes) {
    if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& text) {
    // An empty optional binds SQL NULL, not an empty string.
    return text ? bind(index, std::string_view(*text)) : bindNull(index);
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other result, such as a constraint failure or a busy time-out, throws; fail does not
    // return, so no value follows.
    fail(db_, "step");
}

Statement& Statement::reset() {
    sqlite3_reset(stmt_);  // repeats the last step's error, which that step has thrown already
    // Bindings are cleared as well, so a rerun that binds nothing sends NULL for every parameter.
    sqlite3_clear_bindings(stmt_);
    return *this;
}

void Statement::run() {
    // Steps until SQLITE_DONE and discards any rows.
    while (step()) {
    }
}

std::string Statement::text(int column) const {
    auto* p = sqlite3_column_text(stmt_, column);
    // A NULL column gives an empty string; optionalText tells the two apart. The length is read
    // after the text, so both describe the same UTF-8 conversion.
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::vector<unsigned char> Statement::blob(int column) const {
    auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    int n = sqlite3_column_bytes(stmt_, column);
    // A NULL blob and a zero-length blob both give an empty vector.
    if (!p || n <= 0) return {};
    return std::vector<unsigned char>(p, p + n);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::parameterIndex(std::string_view name) const {
    // The name includes its prefix, as in ":project_id". SQLite answers 0 for an unknown name,
    // which becomes an error that names it.
    const int index = sqlite3_bind_parameter_index(stmt_, std::string(name).c_str());
    if (index == 0) throw DatabaseError(fmt::format("no parameter named {}", name));
    return index;
}

int Statement::columnIndex(std::string_view name) const {
    // The names are filled at the first lookup and then reused. A statement with no columns keeps
    // the list empty, so each lookup checks again and throws.
    if (columnNames_.empty()) {
        const int count = sqlite3_column_count(stmt_);
        columnNames_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const char* columnName = sqlite3_column_name(stmt_, i);
            columnNames_.emplace_back(columnName ? columnName : "");
        }
    }
    // A handful of columns per statement: a scan is as quick as any index.
    for (std::size_t i = 0; i < columnNames_.size(); ++i) {
        // The first match wins, so with two columns of one name the earlier position is returned.
        if (columnNames_[i] == name) return static_cast<int>(i);
    }
    throw DatabaseError(fmt::format("no column named {}", name));
}

Database::Database(const std::string& path, const Options& options) {
    // NOMUTEX leaves thread safety to the caller; FULLMUTEX has SQLite serialise every call.
    const int flags = SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0) |
                      (options.sharedByThreads ? SQLITE_OPEN_FULLMUTEX : SQLITE_OPEN_NOMUTEX) |
                      (options.followLinks ? 0 : SQLITE_OPEN_NOFOLLOW);
    if (const int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); result != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and that handle must still be
        // closed. Without a handle, the message comes from the result code.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(fmt::format("open {}: {}", path, message));
    }
    // Waits up to busyTimeoutMs while another connection holds a lock, instead of failing at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    try {
        execute("PRAGMA foreign_keys = ON");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::execute(const char* fixedSql) {
    char* error = nullptr;
    // SQLite allocates the error text; it is copied and then freed before the throw.
    if (sqlite3_exec(db_, fixedSql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(fmt::format("execute: {}", message));
    }
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

Transaction::Transaction(Database& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a busy database fails here rather than at the
    // first write.
    db_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // Errors from ROLLBACK are swallowed so that the destructor never throws.
    if (!done_) {
        try {
            db_.execute("ROLLBACK");
        } catch (const DatabaseError&) {
        }
    }
}

void Transaction::commit() {
    // done_ is set only after COMMIT succeeds, so a commit that throws still leads to a rollback
    // in the destructor.
    db_.execute("COMMIT");
    done_ = true;
}

}  // namespace fnd
