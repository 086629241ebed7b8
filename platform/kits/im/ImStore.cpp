#include "platform/kits/im/ImStore.h"

#include "platform/foundation/JsonDepth.h"
#include "platform/foundation/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace kits {

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS conversations(
    chatter TEXT PRIMARY KEY,
    type INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS messages(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    chatter TEXT NOT NULL,
    conv_type INTEGER NOT NULL,
    sender TEXT NOT NULL,
    receiver TEXT NOT NULL,
    group_sender TEXT NOT NULL,
    ts INTEGER NOT NULL,
    is_read INTEGER NOT NULL,
    is_acked INTEGER NOT NULL,
    encrypted INTEGER NOT NULL,
    delivery INTEGER NOT NULL,
    bodies TEXT NOT NULL,
    ext TEXT);
CREATE INDEX IF NOT EXISTS messages_by_time ON messages(chatter, ts, seq);
CREATE INDEX IF NOT EXISTS messages_unread ON messages(chatter) WHERE is_read = 0;
)sql";

constexpr const char* kColumns =
    "seq, id, chatter, conv_type, sender, receiver, group_sender, ts, is_read, is_acked, encrypted, delivery, "
    "bodies, ext";

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            fnd::log("message store: {}", sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

void bindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(s, index))) : std::string();
}

// False, binding nothing, for a dictionary nested too deeply to be read back (it is checked
// before it is printed, as printing recurses once per level).
bool bindExt(sqlite3_stmt* s, int index, const ImMessage& message) {
    if (!message.ext || !message.ext->is_object()) {
        sqlite3_bind_null(s, index);
        return true;
    }
    if (!imExtFits(*message.ext)) {
        fnd::log("message store: {} not written: its extension nests deeper than {} levels", message.messageId,
                 kImMaxExtDepth);
        return false;
    }
    bindText(s, index, message.ext->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
}

template <typename T>
T read(const nlohmann::json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return it->is_number() ? it->template get<T>() : fallback;
    }
}

}  // namespace

std::unique_ptr<ImStore> ImStore::open(const std::filesystem::path& file, ImAttachmentFolder folder) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    ::chmod(file.parent_path().c_str(), 0700);
    // The file is made with mode 0600 before SQLite sees it; its journal files take the same mode.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        fnd::log("message store could not be created");
        return nullptr;
    }
    ::fchmod(fd, 0600);
    ::close(fd);

    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK) {
        fnd::log("message store could not be opened: {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    std::unique_ptr<ImStore> store(new ImStore(db, std::move(folder)));
    if (!store->exec("PRAGMA journal_mode=WAL") || !store->exec("PRAGMA synchronous=FULL") ||
        !store->exec("PRAGMA foreign_keys=ON") || !store->exec(kSchema))
        return nullptr;
    int version = 0;
    {
        Statement s(db, "PRAGMA user_version");
        if (s && sqlite3_step(s.stmt) == SQLITE_ROW) version = sqlite3_column_int(s.stmt, 0);
    }
    if (version > kSchemaVersion) {
        fnd::log("message store is of a newer version ({})", version);
        return nullptr;
    }
    if (version < kSchemaVersion && !store->exec("PRAGMA user_version=1")) return nullptr;
    return store;
}

ImStore::ImStore(sqlite3* db, ImAttachmentFolder folder) : db_(db), folder_(std::move(folder)) {}

ImStore::~ImStore() { sqlite3_close_v2(db_); }

bool ImStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fnd::log("message store: {}", error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

std::string ImStore::encodeBodies(const std::vector<ImMessageBody>& bodies) const {
    auto list = nlohmann::json::array();
    for (const auto& body : bodies) {
        nlohmann::json b = {{"type", body.type}};
        if (!body.text.empty()) b["text"] = body.text;
        if (!body.displayName.empty()) b["name"] = body.displayName;
        if (const auto file = folder_.nameOfPath(body.localPath); !file.empty()) b["file"] = file;
        if (!body.remotePath.empty()) b["remote"] = body.remotePath;
        if (const auto thumb = folder_.nameOfPath(body.thumbnailLocalPath); !thumb.empty()) b["thumbFile"] = thumb;
        if (!body.thumbnailRemotePath.empty()) b["thumbRemote"] = body.thumbnailRemotePath;
        b["state"] = body.attachmentDownloadState;
        b["thumbState"] = body.thumbnailDownloadState;
        if (body.size.width != 0 || body.size.height != 0) b["size"] = {body.size.width, body.size.height};
        if (body.thumbnailSize.width != 0 || body.thumbnailSize.height != 0)
            b["thumbSize"] = {body.thumbnailSize.width, body.thumbnailSize.height};
        if (body.duration != 0) b["duration"] = body.duration;
        if (body.type == ImBodyType::location) {
            b["lat"] = body.latitude;
            b["lon"] = body.longitude;
            b["address"] = body.address;
        }
        list.push_back(std::move(b));
    }
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<ImMessageBody> ImStore::decodeBodies(const std::string& text) const {
    std::vector<ImMessageBody> bodies;
    const auto list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return bodies;
    for (const auto& b : list) {
        if (!b.is_object()) continue;
        ImMessageBody body;
        body.type = read<int>(b, "type", 0);
        body.text = read<std::string>(b, "text", {});
        body.displayName = read<std::string>(b, "name", {});
        body.localPath = folder_.pathOfName(read<std::string>(b, "file", {}));
        body.remotePath = read<std::string>(b, "remote", {});
        body.thumbnailLocalPath = folder_.pathOfName(read<std::string>(b, "thumbFile", {}));
        body.thumbnailRemotePath = read<std::string>(b, "thumbRemote", {});
        body.attachmentDownloadState = read<int>(b, "state", ImDownloadState::notStarted);
        body.thumbnailDownloadState = read<int>(b, "thumbState", ImDownloadState::notStarted);
        const auto size = [&](const char* key) {
            const auto it = b.find(key);
            if (it == b.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
                return ImSize{};
            return ImSize{(*it)[0].get<double>(), (*it)[1].get<double>()};
        };
        body.size = size("size");
        body.thumbnailSize = size("thumbSize");
        body.duration = read<int>(b, "duration", 0);
        body.latitude = read<double>(b, "lat", 0);
        body.longitude = read<double>(b, "lon", 0);
        body.address = read<std::string>(b, "address", {});
        bodies.push_back(std::move(body));
    }
    return bodies;
}

bool ImStore::insertMessages(const std::vector<ImMessageRef>& messages) {
    std::lock_guard lock(mutex_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    Statement conversation(db_, "INSERT OR IGNORE INTO conversations(chatter, type) VALUES(?, ?)");
    Statement insert(db_,
                     "INSERT OR IGNORE INTO messages(id, chatter, conv_type, sender, receiver, group_sender, ts, "
                     "is_read, is_acked, encrypted, delivery, bodies, ext) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    bool ok = bool(conversation) && bool(insert);
    std::vector<std::pair<ImMessage*, std::int64_t>> sequences;
    std::size_t written = 0;
    for (const auto& message : messages) {
        if (!ok) break;
        if (!message) continue;
        const auto& m = *message;
        bindText(conversation.stmt, 1, m.conversationChatter);
        sqlite3_bind_int64(conversation.stmt, 2, m.conversationType);
        ok = sqlite3_step(conversation.stmt) == SQLITE_DONE;
        sqlite3_reset(conversation.stmt);
        if (!ok) break;

        bindText(insert.stmt, 1, m.messageId);
        bindText(insert.stmt, 2, m.conversationChatter);
        sqlite3_bind_int64(insert.stmt, 3, m.conversationType);
        bindText(insert.stmt, 4, m.from);
        bindText(insert.stmt, 5, m.to);
        bindText(insert.stmt, 6, m.groupSenderName);
        sqlite3_bind_int64(insert.stmt, 7, m.timestamp);
        sqlite3_bind_int(insert.stmt, 8, m.isRead ? 1 : 0);
        sqlite3_bind_int(insert.stmt, 9, m.isReadAcked ? 1 : 0);
        sqlite3_bind_int(insert.stmt, 10, m.requireEncryption ? 1 : 0);
        sqlite3_bind_int(insert.stmt, 11, m.deliveryState);
        bindText(insert.stmt, 12, encodeBodies(m.bodies));
        if (!bindExt(insert.stmt, 13, m)) {
            sqlite3_reset(insert.stmt);
            exec("ROLLBACK");
            return false;
        }
        ok = sqlite3_step(insert.stmt) == SQLITE_DONE;
        sqlite3_reset(insert.stmt);
        if (ok && sqlite3_changes(db_) == 1) sequences.emplace_back(message.get(), sqlite3_last_insert_rowid(db_));
        ++written;
        if (ok && rowWrittenHookForTesting) rowWrittenHookForTesting(written);
    }
    if (!ok) {
        fnd::log("message store: {}", sqlite3_errmsg(db_));
        exec("ROLLBACK");
        return false;
    }
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    for (auto& [message, sequence] : sequences) message->sequence = sequence;
    return true;
}

bool ImStore::updateMessage(const ImMessage& m) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "UPDATE messages SET is_read=?, is_acked=?, delivery=?, bodies=?, ext=?, ts=? WHERE id=?");
    if (!s) return false;
    sqlite3_bind_int(s.stmt, 1, m.isRead ? 1 : 0);
    sqlite3_bind_int(s.stmt, 2, m.isReadAcked ? 1 : 0);
    sqlite3_bind_int(s.stmt, 3, m.deliveryState);
    bindText(s.stmt, 4, encodeBodies(m.bodies));
    if (!bindExt(s.stmt, 5, m)) return false;
    sqlite3_bind_int64(s.stmt, 6, m.timestamp);
    bindText(s.stmt, 7, m.messageId);
    return sqlite3_step(s.stmt) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool ImStore::updateMessageExt(const ImMessage& m) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE messages SET ext=? WHERE id=?");
    if (!s || !bindExt(s.stmt, 1, m)) return false;
    bindText(s.stmt, 2, m.messageId);
    return sqlite3_step(s.stmt) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool ImStore::removeMessage(const std::string& messageId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "DELETE FROM messages WHERE id=?");
    if (!s) return false;
    bindText(s.stmt, 1, messageId);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

bool ImStore::removeMessagesOfConversation(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "DELETE FROM messages WHERE chatter=?");
    if (!s) return false;
    bindText(s.stmt, 1, chatter);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

void ImStore::ensureConversation(const std::string& chatter, std::int64_t type) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR IGNORE INTO conversations(chatter, type) VALUES(?, ?)");
    if (!s) return;
    bindText(s.stmt, 1, chatter);
    sqlite3_bind_int64(s.stmt, 2, type);
    sqlite3_step(s.stmt);
}

std::vector<ImConversationRecord> ImStore::conversations() {
    std::lock_guard lock(mutex_);
    std::vector<ImConversationRecord> list;
    Statement s(db_, "SELECT chatter, type FROM conversations ORDER BY rowid");
    while (s && sqlite3_step(s.stmt) == SQLITE_ROW)
        list.push_back({columnText(s.stmt, 0), sqlite3_column_int64(s.stmt, 1)});
    return list;
}

std::optional<ImConversationRecord> ImStore::conversation(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT chatter, type FROM conversations WHERE chatter=?");
    if (!s) return std::nullopt;
    bindText(s.stmt, 1, chatter);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
    return ImConversationRecord{columnText(s.stmt, 0), sqlite3_column_int64(s.stmt, 1)};
}

bool ImStore::removeConversation(const std::string& chatter, bool deleteMessages) {
    std::lock_guard lock(mutex_);
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    {
        Statement s(db_, "DELETE FROM conversations WHERE chatter=?");
        ok = bool(s);
        if (ok) {
            bindText(s.stmt, 1, chatter);
            ok = sqlite3_step(s.stmt) == SQLITE_DONE;
        }
    }
    if (ok && deleteMessages) {
        Statement s(db_, "DELETE FROM messages WHERE chatter=?");
        ok = bool(s);
        if (ok) {
            bindText(s.stmt, 1, chatter);
            ok = sqlite3_step(s.stmt) == SQLITE_DONE;
        }
    }
    exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

std::vector<ImMessageRef> ImStore::query(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
    std::lock_guard lock(mutex_);
    std::vector<ImMessageRef> list;
    Statement s(db_, sql);
    if (!s) return list;
    bind(s.stmt);
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        auto m = std::make_shared<ImMessage>();
        m->sequence = sqlite3_column_int64(s.stmt, 0);
        m->messageId = columnText(s.stmt, 1);
        m->conversationChatter = columnText(s.stmt, 2);
        m->conversationType = sqlite3_column_int64(s.stmt, 3);
        m->from = columnText(s.stmt, 4);
        m->to = columnText(s.stmt, 5);
        m->groupSenderName = columnText(s.stmt, 6);
        m->timestamp = sqlite3_column_int64(s.stmt, 7);
        m->isRead = sqlite3_column_int(s.stmt, 8) != 0;
        m->isReadAcked = sqlite3_column_int(s.stmt, 9) != 0;
        m->requireEncryption = sqlite3_column_int(s.stmt, 10) != 0;
        m->deliveryState = sqlite3_column_int(s.stmt, 11);
        m->bodies = decodeBodies(columnText(s.stmt, 12));
        if (sqlite3_column_type(s.stmt, 13) != SQLITE_NULL) {
            // A store written before the depth was bounded may hold a deeper one: the message comes
            // back without it rather than overflowing the stack of whoever copies it.
            auto ext = fnd::parseJsonWithin(columnText(s.stmt, 13), kImMaxExtDepth);
            if (ext.is_object())
                m->ext = std::move(ext);
            else if (ext.is_discarded())
                fnd::log("message store: the extension of {} is unreadable or nests too deeply; left out", m->messageId);
        }
        list.push_back(std::move(m));
    }
    return list;
}

std::optional<ImMessageRef> ImStore::message(const std::string& messageId) {
    const auto sql = std::string("SELECT ") + kColumns + " FROM messages WHERE id=?";
    auto list = query(sql.c_str(), [&](sqlite3_stmt* s) { bindText(s, 1, messageId); });
    if (list.empty()) return std::nullopt;
    return list.front();
}

ImMessageRef ImStore::latestMessage(const std::string& chatter) {
    const auto sql = std::string("SELECT ") + kColumns +
                     " FROM messages WHERE chatter=? ORDER BY ts DESC, seq DESC LIMIT 1";
    auto list = query(sql.c_str(), [&](sqlite3_stmt* s) { bindText(s, 1, chatter); });
    return list.empty() ? nullptr : list.front();
}

std::int64_t ImStore::unreadCount(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT count(*) FROM messages WHERE chatter=? AND is_read=0");
    if (!s) return 0;
    bindText(s.stmt, 1, chatter);
    return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : 0;
}

std::int64_t ImStore::messageCount(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT count(*) FROM messages WHERE chatter=?");
    if (!s) return 0;
    bindText(s.stmt, 1, chatter);
    return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : 0;
}

std::vector<ImMessageRef> ImStore::messagesBefore(const std::string& chatter, std::int64_t timestamp,
                                                  std::int64_t sequence, std::size_t count) {
    if (count == 0) return {};
    const auto limit = std::int64_t(std::min<std::size_t>(count, std::size_t(std::numeric_limits<int>::max())));
    const auto sql = std::string("SELECT ") + kColumns +
                     " FROM messages WHERE chatter=?1 AND (ts < ?2 OR (ts = ?2 AND seq < ?3)) "
                     "ORDER BY ts DESC, seq DESC LIMIT ?4";
    auto list = query(sql.c_str(), [&](sqlite3_stmt* s) {
        bindText(s, 1, chatter);
        sqlite3_bind_int64(s, 2, timestamp);
        sqlite3_bind_int64(s, 3, sequence);
        sqlite3_bind_int64(s, 4, limit);
    });
    std::reverse(list.begin(), list.end());
    return list;
}

std::int64_t ImStore::failUnsentMessages() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE messages SET delivery=?1 WHERE delivery IN (?2, ?3)");
    if (!s) return 0;
    sqlite3_bind_int(s.stmt, 1, ImDeliveryState::failed);
    sqlite3_bind_int(s.stmt, 2, ImDeliveryState::pending);
    sqlite3_bind_int(s.stmt, 3, ImDeliveryState::delivering);
    return sqlite3_step(s.stmt) == SQLITE_DONE ? sqlite3_changes(db_) : 0;
}

bool ImStore::markAllRead(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE messages SET is_read=1 WHERE chatter=? AND is_read=0");
    if (!s) return false;
    bindText(s.stmt, 1, chatter);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

bool ImStore::markRead(const std::string& messageId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE messages SET is_read=1 WHERE id=?");
    if (!s) return false;
    bindText(s.stmt, 1, messageId);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

bool ImStore::markReadAcked(const std::string& messageId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "UPDATE messages SET is_acked=1 WHERE id=?");
    if (!s) return false;
    bindText(s.stmt, 1, messageId);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

}  // namespace kits
