#pragma once
// The chat screen's rows as they change: pages are loaded and formatted on the screen's serial
// queue and placed on the main loop; a message sent or received now is formatted on the queue and
// appended; a message whose state changed (sent, acknowledged, refused, its attachment in) has its
// one row redrawn. The table hears only the rows that changed (ChatRowsTable); a whole reload is
// left to a fresh load, a full reformatting and an emptying.
//
// Threads: the queue only reads the store and builds row models from snapshots of the messages;
// every change of the rows happens on the main loop. A fresh load or an emptying makes a new
// generation, so a page still under way then is dropped. A fresh page keeps the messages added
// while it loaded, and any page leaves out the messages deleted while it loaded: it may have been
// read before they were stored, or before they were deleted.

#include "chat/screen/ChatRows.h"
#include "chat/screen/ChatViewControllerDelegate.h"
#include "platform/kits/im/ImMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fnd {
class SerialQueue;
}
namespace kits {
class ImClient;
class ImConversation;
}  // namespace kits

namespace zt {

// What the rows tell the table, always after the row list has changed.
class ChatRowsTable {
public:
    virtual ~ChatRowsTable() = default;
    virtual void reloadAllRows() = 0;
    // Rows as they are now.
    virtual void insertRows(const std::vector<std::size_t>& rows) = 0;
    virtual void reloadRows(const std::vector<std::size_t>& rows) = 0;
    // Rows as they were before, faded out.
    virtual void deleteRows(const std::vector<std::size_t>& rows) = 0;
    // atTop: the row at the top, else at the bottom.
    virtual void scrollToRow(std::size_t row, bool atTop, bool animated) = 0;
};

class ChatRowFeed : public std::enable_shared_from_this<ChatRowFeed> {
public:
    using Delegate = std::shared_ptr<ChatViewControllerDelegate>;

    // The time rows' texts: formattedTime against now on the kit's relay clock, unless a test sets
    // another.
    ChatRowFeed(std::shared_ptr<kits::ImClient> client, std::shared_ptr<kits::ImConversation> conversation,
                ChatRows::TimeText timeText = {});
    // Finishes what the queue still holds.
    ~ChatRowFeed();

    // The table told of each change; not kept alive.
    std::weak_ptr<ChatRowsTable> table;
    // The messages of a page once its rows are placed (their attachments and acks are the screen's).
    std::function<void(const std::vector<kits::ImMessageRef>& loaded)> onLoaded;

    const ChatRows& rows() const { return rows_; }
    // The queue that reads and formats; tests hold it to order a page against a message.
    fnd::SerialQueue& messageQueue() { return *messageQueue_; }
    void emptyTagDate() { rows_.emptyTagDate(); }

    // A row model of the message with the opener's names and head pictures. Any thread.
    static std::shared_ptr<MessageModel> buildModel(const kits::ImMessageRef& message,
                                                    const std::shared_ptr<kits::ImClient>& client, const Delegate& delegate);

    // Each operation that formats is given the opener's delegate, asked for names and head pictures.

    // At most `count` messages before the time stamp (or before the anchor message itself, so that
    // messages sharing its stamp are neither skipped nor shown twice): in front of the rows with
    // append, else in their place, followed by the messages added since the load was asked for that
    // the page does not hold. The table reloads and scrolls the page's last row to the top.
    void load(std::int64_t timestamp, std::optional<kits::ImMessage> anchor, std::size_t count, bool append,
              const Delegate& delegate);
    // The page before the oldest message loaded, formatted from an empty tag date; false when there
    // is no message to page from. Paging goes on from that message as it was loaded, and a message
    // of the page that is shown already is left out: the time stamp of a message of ours moves when
    // the relay takes it, which may carry it into the next page or, resent, out of the front.
    bool loadOlder(std::size_t count, const Delegate& delegate);
    // The message now, its rows once formatted on the queue: inserted at the end, and the table
    // scrolls to the last row, animated.
    void add(const kits::ImMessageRef& message, const Delegate& delegate);
    // Every message formatted anew on the main loop (the tag date emptied first); the table reloads.
    // A page under way still comes.
    void reloadAll(const Delegate& delegate);
    // A new model of the message built on the queue, then its one row redrawn.
    void reloadMessage(const kits::ImMessageRef& message, const Delegate& delegate);
    // A new model of the message built now, in place of its row's, and that row redrawn.
    void rebuildMessageRow(const kits::ImMessageRef& message, const Delegate& delegate);
    // The relay took the message with its time stamp: see ChatRows::followStampOf.
    void followStampOf(const kits::ImMessage& message) { rows_.followStampOf(message); }
    // The message's row redrawn as it is (its state changed in place); false when no row shows it.
    bool redrawRowOfMessageId(const std::string& messageId);
    // The message's row (and its time row when no message is left under it) taken out, faded.
    bool removeMessageWithId(const std::string& messageId);
    // No messages, no rows; the table reloads.
    void clear();

    // The height of a message row, measured once for each model: a model's height follows only
    // from what it was built with, and a row that changes gets a new model. The table asks for
    // every row's height after each change of rows, so a long chat measures only the new ones.
    double heightOfModel(const std::shared_ptr<MessageModel>& model, const std::function<double(const MessageModel&)>& measure);

private:
    void applyLoad(std::uint64_t generation, std::size_t deletionMark, bool append, std::vector<kits::ImMessageRef> messages,
                   std::vector<FormattedMessage> formatted, std::vector<ChatRow> rows, double tagDate);
    // Takes the messages that match out of a page, with their rows; false when none did.
    static bool dropFromPage(std::vector<kits::ImMessageRef>& messages, std::vector<FormattedMessage>& formatted,
                             std::vector<ChatRow>& rows, double& tagDate, const ChatRows::TimeText& timeText,
                             const std::function<bool(const std::string& messageId)>& drop);
    // The messages added during a fresh load that its page lacks (still shown, in order); one the
    // page holds becomes the live message in the page and in its row.
    std::vector<kits::ImMessageRef> keepAddedDuringLoad(std::vector<kits::ImMessageRef>& page,
                                                        std::vector<FormattedMessage>& formatted);
    // The table reloads and scrolls the row before the `before` rows last to the top.
    void tellLoaded(std::size_t before, const std::vector<kits::ImMessageRef>& loaded);
    void placeAdded(const kits::ImMessageRef& message, FormattedMessage formatted);

    std::shared_ptr<kits::ImClient> client_;
    std::shared_ptr<kits::ImConversation> conversation_;
    ChatRows rows_;
    // The oldest message of the pages loaded, as the store gave it: where the next older page starts.
    std::optional<kits::ImMessage> pageStart_;
    std::uint64_t generation_ = 0;
    // While a fresh page is under way: the messages added since it was asked for, oldest first.
    bool freshPageUnderWay_ = false;
    std::vector<kits::ImMessageRef> addedDuringLoad_;
    // While any page is under way: the messages deleted meanwhile, in order. A page asked for when
    // `deletedDuringLoads_` held k entries leaves out those from the k-th on.
    std::size_t loadsUnderWay_ = 0;
    std::vector<std::string> deletedDuringLoads_;
    struct MeasuredHeight {
        std::weak_ptr<MessageModel> model;
        double height = 0;
    };
    std::unordered_map<const MessageModel*, MeasuredHeight> heights_;
    std::shared_ptr<fnd::SerialQueue> messageQueue_;
};

}  // namespace zt
