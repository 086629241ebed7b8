/*
 * Keeps the messaging kit's conversations and messages in one SQLite file and answers the kit's
 * reads and writes on it; each public call takes mutex_, and most SQL texts are prepared once and
 * then reused. Removing or marking read a whole conversation only records a cutoff sequence for
 * its chatter, both in pending_work and in the pending_ map. Every read and write then treats rows
 * at or below a cutoff as already gone or read, while a serial queue does the real deletes and
 * updates in bounded steps until no cutoff is left. A file from before the unsent_messages table
 * is checked in steps in the same way. open() sets up the file, the schema and the leftover work
 * before a store is handed out.
 */
#include "platform/kits/im/ImStore.h"

#include "platform/foundation/JsonDepth.h"
#include "platform/foundation/JsonInteger.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SerialQueue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace kits {

namespace {

// 2: the file holds the work still to do (pending_work), which a store of version 1 would not do,
// showing deleted messages again; so such a store refuses the file as of a newer version.
constexpr int kSchemaVersion = 2;

// seq is AUTOINCREMENT, so SQLite never hands out a sequence twice, even after deletes. That lets
// a cutoff such as gone_up_to split old rows from every later one, and a message stored again
// always lands above it. The (chatter, ts, seq) index serves the newest-first reads and the
// paging; the partial unread index serves the unread counts.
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
-- The rows still pending or delivering, kept by the triggers below, so that log-in finds them
-- without reading the table. (An earlier partial index of them, messages_unsent, is dropped.)
CREATE TABLE IF NOT EXISTS unsent_messages(seq INTEGER PRIMARY KEY);
CREATE TRIGGER IF NOT EXISTS unsent_on_insert AFTER INSERT ON messages WHEN NEW.delivery IN (0, 1)
BEGIN
    INSERT OR IGNORE INTO unsent_messages(seq) VALUES(NEW.seq);
END;
CREATE TRIGGER IF NOT EXISTS unsent_on_update AFTER UPDATE OF delivery ON messages
    WHEN OLD.delivery IN (0, 1) OR NEW.delivery IN (0, 1)
BEGIN
    DELETE FROM unsent_messages WHERE seq = OLD.seq AND NEW.delivery NOT IN (0, 1);
    INSERT OR IGNORE INTO unsent_messages(seq) SELECT NEW.seq WHERE NEW.delivery IN (0, 1);
END;
CREATE TRIGGER IF NOT EXISTS unsent_on_delete AFTER DELETE ON messages WHEN OLD.delivery IN (0, 1)
BEGIN
    DELETE FROM unsent_messages WHERE seq = OLD.seq;
END;
-- The rows of a file from before that table still to be looked through for unsent messages:
-- sequences after checked_up_to, up to up_to. At most one row.
CREATE TABLE IF NOT EXISTS unsent_check(
    checked_up_to INTEGER NOT NULL,
    up_to INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pending_work(
    chatter TEXT PRIMARY KEY,
    read_up_to INTEGER NOT NULL,
    gone_up_to INTEGER NOT NULL);
)sql";
// The partial index and the triggers above and the statements beside them write the states as
// numbers: a bound parameter would keep SQLite from using such an index.
static_assert(ImDeliveryState::pending == 0 && ImDeliveryState::delivering == 1 && ImDeliveryState::failed == 3);

// Writes find a row only while it is live: one still waiting on the store's queue to be deleted is
// gone for them as for every read. The work still to do in the file is the map's, in every transaction.
#define IM_GONE_UP_TO "coalesce((SELECT gone_up_to FROM pending_work WHERE pending_work.chatter = messages.chatter), 0)"
// Appended to a WHERE clause on messages. The correlated subquery reads the cutoff of the row's
// own chatter from the file, and 0 when that chatter has no pending_work row, so that every row is
// live.
#define IM_LIVE_ROW " AND seq > " IM_GONE_UP_TO

// query() reads each of these columns by name, so a select that feeds it must list all of them.
constexpr const char* kColumns =
    "seq, id, chatter, conv_type, sender, receiver, group_sender, ts, is_read, is_acked, encrypted, delivery, "
    "bodies, ext";

// Kept statements go back to before their first step when it goes, so that none holds on to the
// state of its last run.
class ResetAfterUse {
public:
    // Only pointers are kept: the statements must outlive this object, which holds for kept
    // statements and locals declared before it.
    ResetAfterUse(std::initializer_list<fnd::Statement*> statements) : statements_(statements) {}
    // The destructor also runs while an exception unwinds, so a statement whose work threw is
    // reset too.
    ~ResetAfterUse() {
        for (auto* statement : statements_) statement->reset();
    }
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;

private:
    std::vector<fnd::Statement*> statements_;
};

// A failed statement is logged and answers `fallback`.
template <typename Result, typename Work>
Result guarded(Result fallback, Work work) {
    // Only database errors are caught; any other exception passes on to the caller.
    try {
        return work();
    } catch (const fnd::DatabaseError& error) {
        fnd::log("message store: {}", error.what());
        return fallback;
    }
}

// False, binding nothing, for a dictionary nested too deeply to be read back (it is checked
// before it is printed, as printing recurses once per level).
bool bindExt(fnd::Statement& s, const ImMessage& message) {
    // An absent extension, or one that is not an object (a number, say), is stored as NULL, so an
    // update with such a value clears the stored one.
    if (!message.ext || !message.ext->is_object()) {
        s.bindNull(":ext");
        return true;
    }
    // This check runs before dump() is called, so a dictionary that is too deep is never printed.
    if (!imExtFits(*message.ext)) {
        fnd::log("message store: {} not written: its extension nests deeper than {} levels", message.messageId,
                 kImMaxExtDepth);
        return false;
    }
    // Compact output; the replace handler writes invalid UTF-8 as U+FFFD instead of throwing, so a
    // bad string cannot fail the whole write.
    s.bind(":ext", message.ext->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return true;
}

// How deeply a stored body list may nest. The store writes three levels (the list, a body, a size);
// a deeper list is damaged and reads as no bodies, without being built.
constexpr std::size_t kMaxStoredBodiesDepth = 16;

// A download state the kit knows; anything else reads as not started.
int downloadState(const nlohmann::json& body, const char* key) {
    // Only 0 to 3 pass, so a value of 7 or a string reads as not started.
    const auto state = fnd::jsonField<int>(body, key);
    if (!state || *state < ImDownloadState::downloading || *state > ImDownloadState::notStarted)
        return ImDownloadState::notStarted;
    return *state;
}

// A size is a list of two finite numbers; anything else reads as no size.
ImSize sizeField(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    // ["a", 2], [1] and [1, 2, 3] all read as a zero size, as does a pair holding a non-finite
    // number.
    if (it == body.end() || !it->is_array() || it->size() != 2) return {};
    const auto finite = [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    const auto& width = it->front();
    const auto& height = it->back();
    if (!finite(width) || !finite(height)) return {};
    return ImSize{width.get<double>(), height.get<double>()};
}


}  // namespace

// The directory is made and set to 0700 first. The file is then created with mode 0600 and
// O_NOFOLLOW, which makes open() fail when the last path component is a symbolic link. fchmod sets
// 0600 again on a file that already existed with another mode.
std::unique_ptr<ImStore> ImStore::open(const std::filesystem::path& file, ImAttachmentFolder folder) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    ::chmod(file.parent_path().c_str(), 0700);
    // The file is made with mode 0600 before SQLite sees it; its journal files take the same mode.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Only a failure to create or open the file ends here; errors from create_directories and
    // chmod are not checked.
    if (fd < 0) {
        fnd::log("message store could not be created");
        return nullptr;
    }
    ::fchmod(fd, 0600);
    ::close(fd);

    fnd::Database::Options options;
    // The file exists by now, so the database is told not to create it, nor to follow links;
    // sharedByThreads lets the queue's thread use it too.
    options.create = false;
    options.sharedByThreads = true;
    options.followLinks = false;
    std::unique_ptr<fnd::Database> db;
    try {
        db = std::make_unique<fnd::Database>(file.string(), options);
    } catch (const fnd::DatabaseError& error) {
        fnd::log("message store could not be opened: {}", error.what());
        return nullptr;
    }
    std::unique_ptr<ImStore> store(new ImStore(std::move(db), std::move(folder)));
    // A file of a newer version is refused before anything is written to it.
    const int version = guarded(-1, [&] {
        auto s = store->db_->prepare("PRAGMA user_version");
        return s.step() ? int(s.integer(0)) : 0;
    });
    // -1 comes only from guarded() on a database error; a fresh file reads as version 0.
    if (version < 0) return nullptr;
    if (version > kSchemaVersion) {
        fnd::log("message store is of a newer version ({})", version);
        return nullptr;
    }
    // These run in this order: WAL and FULL synchronous are set before any schema write, and the
    // pending work is loaded only once the pending_work table surely exists.
    if (!store->exec("PRAGMA journal_mode=WAL") || !store->exec("PRAGMA synchronous=FULL") ||
        !store->setUpSchema(version))
        return nullptr;
    if (!store->loadPending()) return nullptr;
    return store;
}

// Runs in one transaction, so a failure leaves the file as it was and open() returns nothing.
bool ImStore::setUpSchema(int version) {
    return guarded(false, [&] {
        const auto has = [&](const char* type, const char* name) {
            auto s = db_->prepare("SELECT 1 FROM sqlite_master WHERE type=:type AND name=:name");
            return s.bind(":type", type).bind(":name", name).step();
        };
        fnd::Transaction transaction(*db_);
        // Both tests read the file as it was before kSchema runs, because kSchema creates the
        // table.
        const bool hadUnsentTable = has("table", "unsent_messages");
        const bool hadUnsentIndex = has("index", "messages_unsent");
        db_->execute(kSchema);
        // There are three cases. A file that already had the table needs nothing. A file with only
        // the old index gets its unsent rows copied now. A file with neither gets an unsent_check
        // row covering sequences up to the current max(seq); on a new, empty file the SELECT
        // yields no row, so no check is queued.
        if (!hadUnsentTable && hadUnsentIndex) {
            // Through the index: it costs what there is to copy.
            db_->execute("INSERT OR IGNORE INTO unsent_messages(seq) SELECT seq FROM messages WHERE delivery IN (0, 1)");
        } else if (!hadUnsentTable) {
            // Building any index reads the whole table in one statement (hundreds of milliseconds
            // at a million messages); the store's queue looks the rows through in steps instead.
            db_->execute("INSERT INTO unsent_check(checked_up_to, up_to) SELECT 0, seq FROM messages ORDER BY seq DESC LIMIT 1");
        }
        // Dropped only after the copy above has read through it.
        db_->execute("DROP INDEX IF EXISTS messages_unsent");
        // Version 2 is written once any older file is set up, which keeps a version-1 store from
        // opening it.
        if (version < kSchemaVersion) db_->execute(fmt::format("PRAGMA user_version={}", kSchemaVersion).c_str());
        transaction.commit();
        return true;
    });
}

ImStore::ImStore(std::unique_ptr<fnd::Database> db, ImAttachmentFolder folder)
    : db_(std::move(db)), folder_(std::move(folder)), work_(std::make_unique<fnd::SerialQueue>("im.store")) {}

// closing_ is set under the lock, so scheduleWork() queues nothing from here on and a queued step
// returns at once.
ImStore::~ImStore() {
    // A step under way ends and queues no other; the rest is in the file for the next opening.
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    // Destroying the queue happens before the statements are cleared. A step that is still running
    // could otherwise use a statement that is being freed.
    work_.reset();
    // The kept statements are finalized here, in the destructor body, before any member, including
    // db_, is destroyed.
    std::lock_guard lock(mutex_);
    statements_.clear();
}

// One statement per distinct SQL text, prepared on first use. Callers hold mutex_, since the map
// and the statement are shared.
fnd::Statement& ImStore::keptStatement(const std::string& sql) {
    auto& kept = statements_[sql];
    if (!kept) kept = std::make_unique<fnd::Statement>(db_->handle(), sql);
    return *kept;
}

template <typename Work>
auto ImStore::withStatement(const std::string& sql, Work&& work) -> decltype(work(std::declval<fnd::Statement&>())) {
    // The statement is reset when the scope ends, even when the work throws.
    auto& statement = keptStatement(sql);
    const ResetAfterUse reset{&statement};
    return work(statement);
}

template <typename Work>
bool ImStore::inPendingTransaction(Work&& work) {
    // A copy of the map before the work: recordPending() changes the map as it writes the file.
    const auto before = pending_;
    const bool committed = guarded(false, [&] {
        fnd::Transaction transaction(*db_);
        work();
        transaction.commit();
        return true;
    });
    // The map says what the file says: a change rolled back is undone in it too.
    if (!committed) pending_ = before;
    return committed;
}

// A chatter with no entry has both cutoffs at 0, which means nothing is hidden and nothing is
// overlaid as read.
ImStore::Pending ImStore::pendingOf(const std::string& chatter) const {
    const auto found = pending_.find(chatter);
    return found == pending_.end() ? Pending{} : found->second;
}

void ImStore::recordPending(const std::string& chatter, const Pending& pending) {
    // A chatter whose work is all done loses its row and its map entry. Only chatters with work
    // left stay in pending_, and doWorkStep() and insertMessages() rely on that.
    if (pending.readUpTo == 0 && pending.goneUpTo == 0) {
        withStatement("DELETE FROM pending_work WHERE chatter=:chatter",
                      [&](fnd::Statement& s) { s.bind(":chatter", chatter).run(); });
        pending_.erase(chatter);
        return;
    }
    withStatement(
        "INSERT INTO pending_work(chatter, read_up_to, gone_up_to) VALUES(:chatter, :read, :gone) "
        "ON CONFLICT(chatter) DO UPDATE SET read_up_to=excluded.read_up_to, gone_up_to=excluded.gone_up_to",
        [&](fnd::Statement& s) {
            s.bind(":chatter", chatter).bind(":read", pending.readUpTo).bind(":gone", pending.goneUpTo).run();
        });
    pending_[chatter] = pending;
}

// Called once, from open(). A file that ended with work left gets that work queued again here.
bool ImStore::loadPending() {
    std::lock_guard lock(mutex_);
    const bool read = guarded(false, [&] {
        auto s = db_->prepare("SELECT chatter, read_up_to, gone_up_to FROM pending_work");
        while (s.step()) pending_[s.text("chatter")] = {s.integer("read_up_to"), s.integer("gone_up_to")};
        auto check = db_->prepare("SELECT checked_up_to, up_to FROM unsent_check LIMIT 1");
        if (check.step()) unsentCheck_ = UnsentCheck{check.integer("checked_up_to"), check.integer("up_to")};
        return true;
    });
    if (read && (!pending_.empty() || unsentCheck_)) scheduleWork();
    return read;
}

void ImStore::scheduleWork() {
    // scheduled_ keeps at most one step queued at a time. Callers hold mutex_.
    if (scheduled_ || closing_) return;
    scheduled_ = true;
    work_->async([this] { doWorkStep(); });
}

// This is the maximum over all chatters, not only one. Callers filter by chatter, so a higher
// cutoff covers the same rows of that chatter.
std::int64_t ImStore::greatestSequence() {
    // Every message stored now has a sequence up to it.
    return withStatement("SELECT max(seq) FROM messages", [](fnd::Statement& s) { return s.step() ? s.integer(0) : 0; });
}

// The SQL must bind :chatter and :after and return a row only when one matches.
bool ImStore::hasMessagesAfter(const std::string& sql, const std::string& chatter, std::int64_t after) {
    return withStatement(sql, [&](fnd::Statement& s) { return s.bind(":chatter", chatter).bind(":after", after).step(); });
}

// Does one bounded step of one chatter's work: deleting first, marking read after. It returns true
// once that chatter has nothing left. Callers run it inside inPendingTransaction().
bool ImStore::stepPending(const std::string& chatter) {
    const Pending pending = pendingOf(chatter);
    Pending left = pending;
    if (pending.goneUpTo > 0) {
        withStatement(
            "DELETE FROM messages WHERE seq IN (SELECT seq FROM messages WHERE chatter=:chatter AND seq <= :upTo "
            "LIMIT :step)",
            [&](fnd::Statement& s) {
                s.bind(":chatter", chatter).bind(":upTo", pending.goneUpTo).bind(":step", kStepRows).run();
            });
        // A batch smaller than kStepRows means nothing is left up to the cutoff. A batch of
        // exactly kStepRows that happened to be the last one is found out one step later, when
        // that step deletes 0 rows.
        if (db_->changes() < kStepRows) {
            left.goneUpTo = 0;
            // Example: gone 100 and read 80 clears both. Gone 100 and read 150, raised by a later
            // markAllRead(), keeps read at 150, and the next steps mark rows 101 to 150.
            if (left.readUpTo <= pending.goneUpTo) left.readUpTo = 0;  // gone as well
        }
    } else if (pending.readUpTo > 0) {
        // Runs only once no deletion is pending, so it never marks rows that are about to be
        // deleted.
        withStatement(
            "UPDATE messages SET is_read=1 WHERE seq IN (SELECT seq FROM messages WHERE chatter=:chatter AND "
            "is_read=0 AND seq <= :upTo LIMIT :step)",
            [&](fnd::Statement& s) {
                s.bind(":chatter", chatter).bind(":upTo", pending.readUpTo).bind(":step", kStepRows).run();
            });
        if (db_->changes() < kStepRows) left.readUpTo = 0;
    }
    // The file and map are written only when a cutoff changed, so a step that is not yet done
    // writes nothing more.
    if (left.readUpTo != pending.readUpTo || left.goneUpTo != pending.goneUpTo) recordPending(chatter, left);
    // This return value is not the transaction's success; the queue ignores it and keeps stepping
    // while the map holds entries.
    return left.readUpTo == 0 && left.goneUpTo == 0;
}

// One unit of queued work, under mutex_ for its whole run. It then queues the next unit itself, so
// the work interleaves with the kit's calls.
void ImStore::doWorkStep() {
    if (workStepHookForTesting) workStepHookForTesting();
    if (closing_) return;
    // From here on, closing_ and the map are read under the lock.
    const ImStoreLock::QueueTurn turn(mutex_);
    // Cleared before the step so that the step, or the code after it, can queue the next one.
    scheduled_ = false;
    bool stepped = true;
    // The unsent check goes first; the chatters' work waits until it is done.
    if (unsentCheck_) {
        stepped = stepUnsentCheck();
    } else if (!pending_.empty()) {
        const std::string chatter = pending_.begin()->first;  // a copy: the step may end the entry
        // stepped here is whether the transaction committed. A failed step has its map changes
        // undone, so the cutoffs still hide what it left.
        stepped = inPendingTransaction([&] { stepPending(chatter); });
    } else {
        return;
    }
    // A step that failed is tried again at the next opening; the reads still answer as if it were done.
    if (!stepped) {
        fnd::log("message store: work left for the next opening");
        return;
    }
    if (!pending_.empty() || unsentCheck_) scheduleWork();
}

// Each call looks through at most kCheckRows sequences. With a step of N, the calls cover 1 to N,
// then N+1 to 2N, and so on; the call that reaches up_to deletes the unsent_check row instead of
// moving checked_up_to.
bool ImStore::stepUnsentCheck() {
    const UnsentCheck check = *unsentCheck_;
    const std::int64_t upTo = std::min(check.upTo, check.checkedUpTo + kCheckRows);
    const bool committed = inPendingTransaction([&] {
        // Rows of the file from before: none can still be in flight, unless this session sent it
        // again, and then it is in the table of unsent rows.
        withStatement(
            "UPDATE messages SET delivery=3 WHERE seq > :checked AND seq <= :upTo AND delivery IN (0, 1) AND seq NOT IN "
            "(SELECT seq FROM unsent_messages)" IM_LIVE_ROW,
            [&](fnd::Statement& s) { s.bind(":checked", check.checkedUpTo).bind(":upTo", upTo).run(); });
        // The file's progress is moved only within this transaction. The member is changed below,
        // and only after the commit.
        if (upTo < check.upTo)
            withStatement("UPDATE unsent_check SET checked_up_to=:upTo",
                          [&](fnd::Statement& s) { s.bind(":upTo", upTo).run(); });
        else
            withStatement("DELETE FROM unsent_check", [](fnd::Statement& s) { s.run(); });
    });
    if (committed) {
        if (upTo < check.upTo)
            unsentCheck_->checkedUpTo = upTo;
        else
            unsentCheck_.reset();
    }
    return committed;
}

// A single sync only waits for the step that is queued now, and each step queues the next. So it
// loops until a check under the lock finds nothing scheduled, or finds the store closing.
void ImStore::finishPendingWork() {
    for (;;) {
        work_->sync([] {});
        std::lock_guard lock(mutex_);
        if (!scheduled_ || closing_) return;
    }
}

bool ImStore::exec(const char* sql) {
    return guarded(false, [&] {
        db_->execute(sql);
        return true;
    });
}

// Only the file's name inside the attachment folder is stored; a path for which nameOfPath gives
// an empty name writes no file key. Both download states are always written; a size only when it
// is non-zero; latitude, longitude and address only for a location body.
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

// The reverse of encodeBodies(). A missing key takes its default; type 0 is none of the kit's body
// types, and a list entry that is not an object is skipped. A text that does not parse, or is not
// a list, gives no bodies.
std::vector<ImMessageBody> ImStore::decodeBodies(const std::string& text) const {
    std::vector<ImMessageBody> bodies;
    const auto list = fnd::parseJsonWithin(text, kMaxStoredBodiesDepth);
    if (!list.is_array()) return bodies;
    for (const auto& b : list) {
        if (!b.is_object()) continue;
        ImMessageBody body;
        body.type = fnd::jsonFieldOr<int>(b, "type", 0);
        body.text = fnd::jsonFieldOr<std::string>(b, "text", {});
        body.displayName = fnd::jsonFieldOr<std::string>(b, "name", {});
        // The stored name is turned back into a path inside the attachment folder, so a path is
        // never taken straight from the file.
        body.localPath = folder_.pathOfName(fnd::jsonFieldOr<std::string>(b, "file", {}));
        body.remotePath = fnd::jsonFieldOr<std::string>(b, "remote", {});
        body.thumbnailLocalPath = folder_.pathOfName(fnd::jsonFieldOr<std::string>(b, "thumbFile", {}));
        body.thumbnailRemotePath = fnd::jsonFieldOr<std::string>(b, "thumbRemote", {});
        body.attachmentDownloadState = downloadState(b, "state");
        body.thumbnailDownloadState = downloadState(b, "thumbState");
        body.size = sizeField(b, "size");
        body.thumbnailSize = sizeField(b, "thumbSize");
        body.duration = fnd::jsonFieldOr<int>(b, "duration", 0);
        body.latitude = fnd::jsonFieldOr<double>(b, "lat", 0);
        body.longitude = fnd::jsonFieldOr<double>(b, "lon", 0);
        body.address = fnd::jsonFieldOr<std::string>(b, "address", {});
        bodies.push_back(std::move(body));
    }
    return bodies;
}

// All the messages are written in one transaction. A failure, including an extension that nests
// too deeply, writes none of them and leaves every message's sequence unchanged.
bool ImStore::insertMessages(const std::vector<ImMessageRef>& messages) {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<ImMessage*, std::int64_t>> sequences;
    const bool ok = guarded(false, [&] {
        fnd::Transaction transaction(*db_);
        // INSERT OR IGNORE keeps the type from the first message of the conversation.
        auto& conversation =
            keptStatement("INSERT OR IGNORE INTO conversations(chatter, type) VALUES(:chatter, :type)");
        auto& insert = keptStatement(
            "INSERT OR IGNORE INTO messages(id, chatter, conv_type, sender, receiver, group_sender, ts, is_read, "
            "is_acked, encrypted, delivery, bodies, ext) VALUES(:id, :chatter, :conv_type, :sender, :receiver, "
            ":group_sender, :ts, :is_read, :is_acked, :encrypted, :delivery, :bodies, :ext)");
        // Deletes the row with this id only when it sits at or below its chatter's cutoff. Without
        // this, UNIQUE(id) would make the insert below keep the doomed row, and the message would
        // vanish once the queue got there.
        auto& dropGone = keptStatement("DELETE FROM messages WHERE id=:id AND seq <= " IM_GONE_UP_TO);
        const ResetAfterUse reset{&conversation, &insert, &dropGone};
        std::size_t written = 0;
        for (const auto& message : messages) {
            if (!message) continue;
            const auto& m = *message;
            conversation.reset().bind(":chatter", m.conversationChatter).bind(":type", m.conversationType).run();
            // A row of this identifier still waiting to be deleted is gone already: the message is
            // stored anew, after what the queue deletes.
            if (!pending_.empty()) dropGone.reset().bind(":id", m.messageId).run();
            // A duplicate id of a live row is ignored and changes nothing; such a message keeps
            // its sequence, and only new rows get one below.
            insert.reset()
                .bind(":id", m.messageId)
                .bind(":chatter", m.conversationChatter)
                .bind(":conv_type", m.conversationType)
                .bind(":sender", m.from)
                .bind(":receiver", m.to)
                .bind(":group_sender", m.groupSenderName)
                .bind(":ts", m.timestamp)
                .bind(":is_read", m.isRead ? 1 : 0)
                .bind(":is_acked", m.isReadAcked ? 1 : 0)
                .bind(":encrypted", m.requireEncryption ? 1 : 0)
                .bind(":delivery", m.deliveryState)
                .bind(":bodies", encodeBodies(m.bodies));
            if (!bindExt(insert, m)) return false;  // the transaction rolls back
            insert.run();
            // changes() is 0 for an ignored duplicate, so lastInsertId() is read only for a row
            // this insert made.
            if (db_->changes() == 1) sequences.emplace_back(message.get(), db_->lastInsertId());
            ++written;
            if (rowWrittenHookForTesting) rowWrittenHookForTesting(written);
        }
        transaction.commit();
        return true;
    });
    if (!ok) return false;
    // Sequences are set only after the commit, so a rolled-back batch cannot leave a message with
    // a sequence that the file lacks.
    for (auto& [message, sequence] : sequences) message->sequence = sequence;
    return true;
}

// Rewrites only the state that can change after storing; the ids, parties and chatter stay. It
// returns true only when exactly one live row changed, so an unknown id, a row that is waiting to
// be deleted, a too-deep extension and a database error all give false.
bool ImStore::updateMessage(const ImMessage& m) {
    std::lock_guard lock(mutex_);
    return guarded(false, [&] {
        return withStatement(
            "UPDATE messages SET is_read=:is_read, is_acked=:is_acked, delivery=:delivery, bodies=:bodies, ext=:ext, "
            "ts=:ts WHERE id=:id" IM_LIVE_ROW,
            [&](fnd::Statement& s) {
                s.bind(":is_read", m.isRead ? 1 : 0)
                    .bind(":is_acked", m.isReadAcked ? 1 : 0)
                    .bind(":delivery", m.deliveryState)
                    .bind(":bodies", encodeBodies(m.bodies));
                if (!bindExt(s, m)) return false;
                s.bind(":ts", m.timestamp).bind(":id", m.messageId).run();
                return db_->changes() == 1;
            });
    });
}

// Same rules as updateMessage(), for the extension alone; an absent extension clears the stored
// one.
bool ImStore::updateMessageExt(const ImMessage& m) {
    std::lock_guard lock(mutex_);
    return guarded(false, [&] {
        return withStatement("UPDATE messages SET ext=:ext WHERE id=:id" IM_LIVE_ROW, [&](fnd::Statement& s) {
            if (!bindExt(s, m)) return false;
            s.bind(":id", m.messageId).run();
            return db_->changes() == 1;
        });
    });
}

bool ImStore::updateDelivery(const std::string& messageId, int deliveryState, std::optional<std::int64_t> timestamp) {
    std::lock_guard lock(mutex_);
    return guarded(false, [&] {
        // A NULL :ts keeps the stored time stamp through coalesce. A change of delivery fires
        // unsent_on_update, which keeps unsent_messages in step.
        return withStatement("UPDATE messages SET delivery=:delivery, ts=coalesce(:ts, ts) WHERE id=:id" IM_LIVE_ROW,
                             [&](fnd::Statement& s) {
                                 s.bind(":delivery", deliveryState).bind(":id", messageId);
                                 if (timestamp)
                                     s.bind(":ts", *timestamp);
                                 else
                                     s.bindNull(":ts");
                                 s.run();
                                 return db_->changes() == 1;
                             });
    });
}

// Changes the first body's state, and its file name when one is given, in place through SQLite's
// json_set. A row whose bodies are not valid JSON or are an empty list is not touched and gives
// false.
bool ImStore::updateDownload(const std::string& messageId, bool thumbnail, int state, const std::string& localPath) {
    const auto file = folder_.nameOfPath(localPath);
    // The keys are the body encoding's own (encodeBodies); only the values are bound.
    static constexpr const char* kSql[2][2] = {
        {"UPDATE messages SET bodies=json_set(bodies, '$[0].state', :state) WHERE id=:id AND json_valid(bodies) "
         "AND json_array_length(bodies) > 0" IM_LIVE_ROW,
         "UPDATE messages SET bodies=json_set(bodies, '$[0].state', :state, '$[0].file', :file) WHERE id=:id AND "
         "json_valid(bodies) AND json_array_length(bodies) > 0" IM_LIVE_ROW},
        {"UPDATE messages SET bodies=json_set(bodies, '$[0].thumbState', :state) WHERE id=:id AND json_valid(bodies) "
         "AND json_array_length(bodies) > 0" IM_LIVE_ROW,
         "UPDATE messages SET bodies=json_set(bodies, '$[0].thumbState', :state, '$[0].thumbFile', :file) WHERE id=:id "
         "AND json_valid(bodies) AND json_array_length(bodies) > 0" IM_LIVE_ROW}};
    std::lock_guard lock(mutex_);
    // This process's own downloads are tracked whether or not the write below succeeds; query()
    // uses this to tell a live download from a stale one.
    auto& fetching = fetching_[thumbnail ? 1 : 0];
    if (state == ImDownloadState::downloading)
        fetching.insert(messageId);
    else
        fetching.erase(messageId);
    return guarded(false, [&] {
        // One of four statements, chosen by attachment or thumbnail and by whether a file name is
        // set. An empty name leaves the stored file name as it was.
        return withStatement(kSql[thumbnail ? 1 : 0][file.empty() ? 0 : 1], [&](fnd::Statement& s) {
            s.bind(":state", state).bind(":id", messageId);
            if (!file.empty()) s.bind(":file", file);
            s.run();
            return db_->changes() == 1;
        });
    });
}

// Binds one text parameter and runs. It answers true once the statement has run, even when no row
// matched.
bool ImStore::run(std::string_view sql, std::string_view name, const std::string& value) {
    std::lock_guard lock(mutex_);
    return guarded(false, [&] {
        withStatement(std::string(sql), [&](fnd::Statement& s) { s.bind(name, value).run(); });
        return true;
    });
}

bool ImStore::removeMessage(const std::string& messageId) {
    return run("DELETE FROM messages WHERE id=:id", ":id", messageId);
}

// Only records the cutoff, plus one step at once; the queue deletes the rest.
bool ImStore::removeMessagesOfConversation(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    return inPendingTransaction([&] { startRemovingMessages(chatter); });
}

// Callers hold mutex_ and run this inside inPendingTransaction(). A chatter with no live row
// changes nothing. This also makes a repeated call a no-op while the last removal is still under
// way.
void ImStore::startRemovingMessages(const std::string& chatter) {
    Pending pending = pendingOf(chatter);
    if (!hasMessagesAfter("SELECT 1 FROM messages WHERE chatter=:chatter AND seq > :after LIMIT 1", chatter,
                          pending.goneUpTo))
        return;
    // The new cutoff covers every row stored so far; a row stored after this has a higher sequence
    // and stays.
    pending.goneUpTo = greatestSequence();
    recordPending(chatter, pending);
    // A small conversation is done within this transaction, and only a longer one is left to the
    // queue.
    if (!stepPending(chatter)) scheduleWork();
}

void ImStore::ensureConversation(const std::string& chatter, std::int64_t type) {
    std::lock_guard lock(mutex_);
    guarded(false, [&] {
        withStatement("INSERT OR IGNORE INTO conversations(chatter, type) VALUES(:chatter, :type)",
                      [&](fnd::Statement& s) { s.bind(":chatter", chatter).bind(":type", type).run(); });
        return true;
    });
}

// Conversations come in the order their rows were first inserted. latest leaves out rows at or
// below the chatter's gone_up_to, read from the file in the same statement, and is 0 when no live
// row is left.
std::vector<ImConversationRecord> ImStore::conversations() {
    std::lock_guard lock(mutex_);
    return guarded(std::vector<ImConversationRecord>{}, [&] {
        std::vector<ImConversationRecord> list;
        // The newest message of each through the (chatter, ts, seq) index: one seek a conversation.
        withStatement(
            "SELECT c.chatter AS chatter, c.type AS type, coalesce((SELECT m.ts FROM messages m WHERE "
            "m.chatter = c.chatter AND m.seq > coalesce(p.gone_up_to, 0) ORDER BY m.ts DESC, m.seq DESC "
            "LIMIT 1), 0) AS latest FROM conversations c LEFT JOIN pending_work p ON p.chatter = c.chatter "
            "ORDER BY c.rowid",
            [&](fnd::Statement& s) {
                while (s.step()) list.push_back({s.text("chatter"), s.integer("type"), s.integer("latest")});
            });
        return list;
    });
}

// Only chatter and type; latest is not read here.
std::optional<ImConversationRecord> ImStore::conversation(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    return guarded(std::optional<ImConversationRecord>{}, [&]() -> std::optional<ImConversationRecord> {
        return withStatement("SELECT chatter, type FROM conversations WHERE chatter=:chatter",
                             [&](fnd::Statement& s) -> std::optional<ImConversationRecord> {
                                 s.bind(":chatter", chatter);
                                 if (!s.step()) return std::nullopt;
                                 return ImConversationRecord{s.text("chatter"), s.integer("type")};
                             });
    });
}

// The conversation row and the start of the message removal commit together or not at all.
bool ImStore::removeConversation(const std::string& chatter, bool deleteMessages) {
    std::lock_guard lock(mutex_);
    return inPendingTransaction([&] {
        withStatement("DELETE FROM conversations WHERE chatter=:chatter",
                      [&](fnd::Statement& s) { s.bind(":chatter", chatter).run(); });
        if (deleteMessages) startRemovingMessages(chatter);
    });
}

// Builds messages from rows selected with kColumns, binding through bind. A database error gives
// an empty list rather than a partial one.
std::vector<ImMessageRef> ImStore::query(const std::string& sql, const std::function<void(fnd::Statement&)>& bind) {
    std::lock_guard lock(mutex_);
    return guarded(std::vector<ImMessageRef>{}, [&] {
        std::vector<ImMessageRef> list;
        withStatement(sql, [&](fnd::Statement& s) {
            bind(s);
            while (s.step()) {
                auto m = std::make_shared<ImMessage>();
                m->sequence = s.integer("seq");
                m->messageId = s.text("id");
                m->conversationChatter = s.text("chatter");
                m->conversationType = s.integer("conv_type");
                m->from = s.text("sender");
                m->to = s.text("receiver");
                m->groupSenderName = s.text("group_sender");
                m->timestamp = s.integer("ts");
                // A backlog marked read on the store's queue reads as read already.
                m->isRead = s.integer("is_read") != 0 || m->sequence <= pendingOf(m->conversationChatter).readUpTo;
                // is_acked, encrypted and delivery are read as stored, with no overlay.
                m->isReadAcked = s.integer("is_acked") != 0;
                m->requireEncryption = s.integer("encrypted") != 0;
                m->deliveryState = int(s.integer("delivery"));
                m->bodies = decodeBodies(s.text("bodies"));
                // A fetch that was running when an earlier process ended left "downloading" behind; no
                // fetch will end it, and the chat neither fetches nor lets a tap fetch a body in that state.
                if (!m->bodies.empty()) {
                    auto& body = m->bodies.front();
                    if (body.attachmentDownloadState == ImDownloadState::downloading &&
                        !fetching_[0].count(m->messageId))
                        body.attachmentDownloadState = ImDownloadState::failed;
                    if (body.thumbnailDownloadState == ImDownloadState::downloading &&
                        !fetching_[1].count(m->messageId))
                        body.thumbnailDownloadState = ImDownloadState::failed;
                }
                // A stored extension that parses to something other than an object is also left
                // out, but without a log entry.
                if (!s.isNull("ext")) {
                    // A store written before the depth was bounded may hold a deeper one: the message comes
                    // back without it rather than overflowing the stack of whoever copies it.
                    auto ext = fnd::parseJsonWithin(s.text("ext"), kImMaxExtDepth);
                    if (ext.is_object())
                        m->ext = std::move(ext);
                    else if (ext.is_discarded())
                        fnd::log("message store: the extension of {} is unreadable or nests too deeply; left out",
                                 m->messageId);
                }
                list.push_back(std::move(m));
            }
        });
        return list;
    });
}

// The id is unique, so the list has at most one message.
std::optional<ImMessageRef> ImStore::message(const std::string& messageId) {
    static const auto sql = std::string("SELECT ") + kColumns + " FROM messages WHERE id=:id";
    std::lock_guard lock(mutex_);
    auto list = query(sql, [&](fnd::Statement& s) { s.bind(":id", messageId); });
    // Gone already, for every reader, while the store's queue deletes it.
    if (list.empty() || list.front()->sequence <= pendingOf(list.front()->conversationChatter).goneUpTo)
        return std::nullopt;
    // A message whose row is still present but lies at or below its chatter's cutoff is not
    // returned.
    return list.front();
}

ImMessageRef ImStore::latestMessage(const std::string& chatter) {
    // The newest live message, where the highest sequence breaks a tie between equal time stamps.
    static const auto sql = std::string("SELECT ") + kColumns +
                            " FROM messages WHERE chatter=:chatter AND seq > :gone ORDER BY ts DESC, seq DESC LIMIT 1";
    std::lock_guard lock(mutex_);
    auto list =
        query(sql, [&](fnd::Statement& s) { s.bind(":chatter", chatter).bind(":gone", pendingOf(chatter).goneUpTo); });
    return list.empty() ? nullptr : list.front();
}

std::int64_t ImStore::latestTimestamp(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    // coalesce gives 0 when the conversation has no live row.
    return count(
        "SELECT coalesce((SELECT ts FROM messages WHERE chatter=:chatter AND seq > :after ORDER BY ts DESC, "
        "seq DESC LIMIT 1), 0)",
        chatter, pendingOf(chatter).goneUpTo);
}

// The SQL must bind :chatter and :after and read one integer from column 0. It gives 0 when there
// is no row or on a database error.
std::int64_t ImStore::count(const std::string& sql, const std::string& chatter, std::int64_t after) {
    std::lock_guard lock(mutex_);
    return guarded(std::int64_t{0}, [&] {
        return withStatement(sql, [&](fnd::Statement& s) {
            s.bind(":chatter", chatter).bind(":after", after);
            return s.step() ? s.integer(0) : 0;
        });
    });
}

std::int64_t ImStore::unreadCount(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    const auto pending = pendingOf(chatter);
    // Rows at or below either cutoff are left out: they are either about to be deleted or about to
    // be marked read, so the file's own is_read would count them wrongly.
    return count("SELECT count(*) FROM messages WHERE chatter=:chatter AND is_read=0 AND seq > :after", chatter,
                 std::max(pending.readUpTo, pending.goneUpTo));
}

std::int64_t ImStore::messageCount(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    return count("SELECT count(*) FROM messages WHERE chatter=:chatter AND seq > :after", chatter,
                 pendingOf(chatter).goneUpTo);
}

// Keyset paging on (ts, seq), newest first. The query takes the count rows nearest before the
// anchor, which are then reversed. Example: with an anchor of ts 1000 and seq 7 over rows
// (1000,5), (1000,9) and (999,12), the row (1000,9) is left out, and the answer is (999,12) then
// (1000,5).
std::vector<ImMessageRef> ImStore::messagesBefore(const std::string& chatter, std::int64_t timestamp,
                                                  std::int64_t sequence, std::size_t count) {
    // A count of 0 returns at once without touching the file.
    if (count == 0) return {};
    // The count is capped at INT_MAX before being bound as the limit.
    const auto limit = std::int64_t(std::min<std::size_t>(count, std::size_t(std::numeric_limits<int>::max())));
    static const auto sql =
        std::string("SELECT ") + kColumns +
        " FROM messages WHERE chatter=:chatter AND (ts < :ts OR (ts = :ts AND seq < :seq)) AND seq > :gone "
        "ORDER BY ts DESC, seq DESC LIMIT :limit";
    std::lock_guard lock(mutex_);
    auto list = query(sql, [&](fnd::Statement& s) {
        s.bind(":chatter", chatter).bind(":ts", timestamp).bind(":seq", sequence).bind(":limit", limit);
        s.bind(":gone", pendingOf(chatter).goneUpTo);
    });
    // The query ran newest first so that LIMIT keeps the rows nearest the anchor; reversing gives
    // oldest first.
    std::reverse(list.begin(), list.end());
    return list;
}

// Marks every live pending or delivering message as failed and answers how many there were (0 on a
// database error). The update trigger then drops them from unsent_messages.
std::int64_t ImStore::failUnsentMessages() {
    std::lock_guard lock(mutex_);
    return guarded(std::int64_t{0}, [&] {
        // Through the table of the rows still unsent: it costs what there is to mark.
        withStatement("UPDATE messages SET delivery=3 WHERE seq IN (SELECT seq FROM unsent_messages) AND delivery IN (0, 1)"
                      IM_LIVE_ROW,
                      [](fnd::Statement& s) { s.run(); });
        // SQLite's change count leaves out the rows the trigger removes, so this counts messages.
        return std::int64_t(db_->changes());
    });
}

// Like startRemovingMessages(), this records a cutoff, runs one step at once, and leaves the rest
// to the queue; the map overlay in query() and unreadCount() shows the whole backlog as read
// meanwhile.
bool ImStore::markAllRead(const std::string& chatter) {
    std::lock_guard lock(mutex_);
    return inPendingTransaction([&] {
        Pending pending = pendingOf(chatter);
        // Nothing is done when no unread live row lies beyond both cutoffs, so a repeated call
        // writes nothing.
        if (!hasMessagesAfter("SELECT 1 FROM messages WHERE chatter=:chatter AND is_read=0 AND seq > :after LIMIT 1",
                              chatter, std::max(pending.readUpTo, pending.goneUpTo)))
            return;
        // The global maximum covers every row of this chatter stored so far, and rows stored later
        // keep their own read state.
        pending.readUpTo = greatestSequence();
        recordPending(chatter, pending);
        if (!stepPending(chatter)) scheduleWork();
    });
}

// Only a live row is marked; a row that is waiting to be deleted is left as it is, yet the call
// still answers true.
bool ImStore::markRead(const std::string& messageId) {
    return run("UPDATE messages SET is_read=1 WHERE id=:id" IM_LIVE_ROW, ":id", messageId);
}

// Same rules as markRead(), for the read acknowledgement.
bool ImStore::markReadAcked(const std::string& messageId) {
    return run("UPDATE messages SET is_acked=1 WHERE id=:id" IM_LIVE_ROW, ":id", messageId);
}

}  // namespace kits
