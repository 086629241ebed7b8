#pragma once
// The local message store of one messaging user: one SQLite file (mode 0600) with the
// conversations and their messages. Every write is one transaction, so a process killed in the
// middle of a write leaves the store as it was before it.
//
// Messages of a conversation are ordered by time stamp, then by the order they were stored in
// (`sequence`), so messages with equal time stamps keep one order and page without loss or repeat.
// A sent message's time stamp changes when the relay takes it (updateDelivery): one who pages
// keeps the position of the oldest message as it loaded it, and drops a message that moved into
// the next page when it shows it already.
// Attachment files are named in the store by their kit-made names only; a body whose name is not
// one of the kit's reads back without a local path.
//
// Safe to use from several threads (the chat screen loads on a queue of its own): one lock guards
// the connection and the statements it keeps prepared. The store's queue takes it a step at a time
// and only while no caller waits for it, so a caller waits behind one step of the queue at most.
//
// What costs as much as a conversation is long never holds its caller: marking a backlog read and
// deleting a conversation's messages change at most kStepRows rows at once; the rest is recorded
// (in the file, so that a session that ends first finishes it at the next opening) and done on the
// store's own queue, kStepRows rows a transaction, while every read answers as if it were done.

#include "platform/foundation/Database.h"
#include "platform/kits/im/ImAttachmentFolder.h"
#include "platform/kits/im/ImMessage.h"
#include "platform/kits/im/ImStoreLock.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fnd {
class SerialQueue;
}

namespace kits {

struct ImConversationRecord {
    std::string chatter;
    std::int64_t type = ImConversationType::chat;
    // From conversations(): the time stamp of the newest message, 0 without messages.
    std::int64_t latestTimestamp = 0;
};

class ImStore {
public:
    // Opens (creating when missing, mode 0600) the store at `file`; attachments live in `folder`.
    // Nothing when the file cannot be opened or set up; the reason is logged.
    static std::unique_ptr<ImStore> open(const std::filesystem::path& file, ImAttachmentFolder folder);
    ~ImStore();
    ImStore(const ImStore&) = delete;
    ImStore& operator=(const ImStore&) = delete;

    const ImAttachmentFolder& attachments() const { return folder_; }

    // A row still waiting on the store's queue to be deleted is gone for every write below, as for
    // every read: no write changes it.
    //
    // Stores new messages in one transaction and sets their `sequence`; the conversation of each is
    // created when missing. A message whose identifier is stored already is left out (and keeps
    // sequence 0); one whose row waits to be deleted is stored anew, after what the queue deletes.
    // False when the transaction failed: then nothing was stored.
    bool insertMessages(const std::vector<ImMessageRef>& messages);
    // Writes the message's state, bodies and extension dictionary over its stored row.
    bool updateMessage(const ImMessage& message);
    // Writes only the extension dictionary: the read and delivery state that other calls changed
    // meanwhile stay as stored.
    bool updateMessageExt(const ImMessage& message);
    // Writes the relay's answer to a send in one statement: the delivery state and, when given, the
    // time stamp; the rest of the row stays as stored. False when no message has that identifier.
    bool updateDelivery(const std::string& messageId, int deliveryState, std::optional<std::int64_t> timestamp);
    // Writes what a fetch changes of the first body in one statement: the download state of its
    // attachment (or thumbnail) and, when given, the file it landed in. The read state and the rest
    // of the row stay as stored. False when no message with a body has that identifier. A first
    // body stored as downloading reads back as failed unless this store's updateDownload wrote that
    // state: a fetch cut short by the end of an earlier process never ends it.
    bool updateDownload(const std::string& messageId, bool thumbnail, int state, const std::string& localPath = {});
    // The three writes before updateDownload refuse (false, nothing written) a message whose extension dictionary
    // nests deeper than kImMaxExtDepth; reading skips such a dictionary in an older store.

    // Every message still pending or delivering becomes failed (resendable); the number changed.
    // For the start of a session, when no send of an earlier one can still be answered. In a file
    // from before the store kept its unsent rows apart, the rows it held then are looked through
    // by the store's queue, kCheckRows a step, and those still unsent become failed there.
    std::int64_t failUnsentMessages();
    bool removeMessage(const std::string& messageId);
    // Every message of the conversation stored now is gone (see the store's queue above).
    bool removeMessagesOfConversation(const std::string& chatter);

    void ensureConversation(const std::string& chatter, std::int64_t type);
    // Every conversation with the time stamp of its newest message, in one statement.
    std::vector<ImConversationRecord> conversations();
    std::optional<ImConversationRecord> conversation(const std::string& chatter);
    bool removeConversation(const std::string& chatter, bool deleteMessages);

    std::optional<ImMessageRef> message(const std::string& messageId);
    ImMessageRef latestMessage(const std::string& chatter);
    // The time stamp of the newest message, 0 without messages.
    std::int64_t latestTimestamp(const std::string& chatter);
    std::int64_t unreadCount(const std::string& chatter);
    std::int64_t messageCount(const std::string& chatter);
    // At most `count` messages stored before the position (time stamp, sequence), oldest first.
    // Sequence INT64_MAX takes every message of the time stamp as later.
    std::vector<ImMessageRef> messagesBefore(const std::string& chatter, std::int64_t timestamp,
                                             std::int64_t sequence, std::size_t count);
    // Every message of the conversation stored now is read (see the store's queue above).
    bool markAllRead(const std::string& chatter);
    bool markRead(const std::string& messageId);
    bool markReadAcked(const std::string& messageId);

    // Tests: called inside insertMessages after each row, before the transaction commits.
    std::function<void(std::size_t rowsWritten)> rowWrittenHookForTesting;
    // Tests: called on the store's queue before each step of its work.
    std::function<void()> workStepHookForTesting;
    // Tests and benchmarks: waits until the store's queue has done what was handed to it.
    void finishPendingWork();
    // Tests and benchmarks: the most steps of the store's queue a call has waited behind.
    std::uint64_t mostQueueStepsWaitedBehind() const { return mutex_.mostQueueTurnsWaitedBehind(); }

    // The rows one step of marking read or deleting changes.
    static constexpr int kStepRows = 256;
    // The rows of an older file one step looks through for unsent messages: reading a row's state
    // costs far less than changing it.
    static constexpr int kCheckRows = 4096;

private:
    // A conversation's work still to do: its messages stored up to these sequences are read, or
    // gone; 0 for none.
    struct Pending {
        std::int64_t readUpTo = 0;
        std::int64_t goneUpTo = 0;
    };

    // The rows of an older file still to be looked through for unsent messages.
    struct UnsentCheck {
        std::int64_t checkedUpTo = 0;
        std::int64_t upTo = 0;
    };

    ImStore(std::unique_ptr<fnd::Database> db, ImAttachmentFolder folder);
    // The tables, their triggers and the version, in one transaction, given the version the file had.
    bool setUpSchema(int version);
    bool exec(const char* sql);
    // The statement of this text, prepared once. Needs the lock.
    fnd::Statement& keptStatement(const std::string& sql);
    // The kept statement of this text; `work` runs it, then it is reset for the next use. Needs the lock.
    template <typename Work>
    auto withStatement(const std::string& sql, Work&& work) -> decltype(work(std::declval<fnd::Statement&>()));
    // Needs the lock. Runs `work` in one transaction; false when it did not commit, and then the
    // work still to do is as it was before, in the file and in the map.
    template <typename Work>
    bool inPendingTransaction(Work&& work);
    // Needs the lock. The conversation's work still to do (none when there is no entry).
    Pending pendingOf(const std::string& chatter) const;
    // Needs the lock. Writes the conversation's work to the file and the map (an entry of zeros goes).
    void recordPending(const std::string& chatter, const Pending& pending);
    bool loadPending();
    // Needs the lock and a transaction: records every message of the conversation stored now as
    // gone, deletes a step of them and leaves the rest to the store's queue.
    void startRemovingMessages(const std::string& chatter);
    // Needs the lock and a transaction: one step of the conversation's work (deleting, then marking
    // read); true when none is left.
    bool stepPending(const std::string& chatter);
    // Needs the lock: the greatest sequence stored.
    std::int64_t greatestSequence();
    // Needs the lock: whether the statement, given the conversation and a sequence, finds a row.
    bool hasMessagesAfter(const std::string& sql, const std::string& chatter, std::int64_t after);
    // Needs the lock.
    void scheduleWork();
    // One step of the work on the store's queue (the older file's rows first, then the first
    // conversation's); queues the next while any is left.
    void doWorkStep();
    // Needs the lock: one step of looking an older file's rows through; false when it failed.
    bool stepUnsentCheck();
    // One statement binding one text under `name`.
    bool run(std::string_view sql, std::string_view name, const std::string& value);
    // A number a statement gives for the conversation, with `after` bound as well.
    std::int64_t count(const std::string& sql, const std::string& chatter, std::int64_t after);
    std::string encodeBodies(const std::vector<ImMessageBody>& bodies) const;
    std::vector<ImMessageBody> decodeBodies(const std::string& text) const;
    std::vector<ImMessageRef> query(const std::string& sql, const std::function<void(fnd::Statement&)>& bind);

    std::unique_ptr<fnd::Database> db_;
    ImAttachmentFolder folder_;
    ImStoreLock mutex_;
    // The messages whose first body's attachment [0] or thumbnail [1] this store was told is being
    // fetched.
    std::unordered_set<std::string> fetching_[2];
    std::unordered_map<std::string, std::unique_ptr<fnd::Statement>> statements_;
    std::unordered_map<std::string, Pending> pending_;
    std::optional<UnsentCheck> unsentCheck_;
    std::atomic<bool> closing_{false};
    // A step is queued (needs the lock).
    bool scheduled_ = false;
    // Declared last: gone first, while what its steps use is still there.
    std::unique_ptr<fnd::SerialQueue> work_;
};

}  // namespace kits
