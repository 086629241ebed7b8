/*
 * Keeps the chat rows in step with the store and the live messages: reading and formatting run on
 * a serial queue, and each result is posted back to the main loop, where applyLoad, placeAdded and
 * the model replacements change ChatRows and then tell the table. Each queued or posted task holds
 * the feed only weakly, so one that lands after the feed is gone does nothing. The generation
 * counter, the messages added while a fresh page loads and the ids deleted while any page loads
 * are never read by the queue; they change only in the request methods and in the tasks posted
 * back. A fresh load or clear bumps the generation, and applyLoad drops any page of an older one.
 */
#include "chat/screen/ChatRowFeed.h"

#include "chat/DateCategory.h"
#include "chat/MessageModelManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace zt {

namespace {

// Pairs the message's date, used for time rows, with its row model; it runs on the queue for pages
// and added messages, and on the main loop for reloadAll.
FormattedMessage formatOne(const kits::ImMessageRef& message, const std::shared_ptr<kits::ImClient>& client,
                           const ChatRowFeed::Delegate& delegate) {
    return {ChatRows::dateOfMessage(*message), ChatRowFeed::buildModel(message, client, delegate)};
}

// A model built from a snapshot shows the live message: its state follows the kit from now on.
void adoptLive(MessageModel& model, const kits::ImMessageRef& live) {
    if (!live) return;
    // The snapshot's ext is given to the live message only when the live one has none, so nothing
    // set on the copy is lost when the model switches over.
    if (model.message && model.message != live && !live->ext && model.message->ext) live->ext = model.message->ext;
    model.message = live;
}

// Time rows say today, yesterday or the date as the relay's clock has it, the clock of every date
// they show; without a kit, as the device's clock has it.
ChatRows::TimeText relayTimeText(const std::shared_ptr<kits::ImClient>& client) {
    // No kit gives an empty formatter, which ChatRows replaces with its default formatting.
    if (!client) return {};
    return [clock = client->sharedRelayClock()](double date) {
        // now() is divided by 1000 to the unit of the dates; e.g. 2500 becomes 2.5.
        return DateCategory::formattedTime(date, static_cast<double>(clock->now()) / 1000.0);
    };
}

}  // namespace

// The relay formatter is built from client_, which is already initialized because it is declared
// before rows_.
ChatRowFeed::ChatRowFeed(std::shared_ptr<kits::ImClient> client, std::shared_ptr<kits::ImConversation> conversation,
                         ChatRows::TimeText timeText)
    : client_(std::move(client)),
      conversation_(std::move(conversation)),
      rows_(timeText ? std::move(timeText) : relayTimeText(client_)),
      messageQueue_(std::make_shared<fnd::SerialQueue>("chat.messageQueue")) {}

// The queue is released first; tasks it still runs hold the feed only weakly, so their posted
// results find no feed and change nothing.
ChatRowFeed::~ChatRowFeed() { messageQueue_.reset(); }

std::shared_ptr<MessageModel> ChatRowFeed::buildModel(const kits::ImMessageRef& message,
                                                      const std::shared_ptr<kits::ImClient>& client, const Delegate& delegate) {
    auto model = MessageModelManager::modelWithMessage(message, client);
    std::optional<std::string> nick = delegate ? delegate->nickNameWithChatter(model->username) : std::nullopt;
    // A nick that is missing or empty falls back to the username.
    model->nickName = nick && !nick->empty() ? *nick : model->username;
    if (delegate) {
        // With no avatar, headImageURL stays as modelWithMessage left it.
        if (const auto avatar = delegate->avatarWithChatter(model->username))
            model->headImageURL = MessageModelManager::urlWithString(*avatar);
    }
    return model;
}

void ChatRowFeed::load(std::int64_t timestamp, std::optional<kits::ImMessage> anchor, std::size_t count, bool append,
                       const Delegate& delegate) {
    if (!conversation_) return;
    // A fresh load starts a new generation, so a page still under way is dropped in applyLoad, and
    // starts recording additions for keepAddedDuringLoad; an append keeps both.
    if (!append) {
        ++generation_;
        freshPageUnderWay_ = true;
        addedDuringLoad_.clear();
    }
    const auto generation = generation_;
    ++loadsUnderWay_;
    // Deletions recorded from this index on came after the request; e.g. with 3 ids already
    // listed, applyLoad ignores those 3 and leaves out of the page only the ones pushed later.
    const std::size_t deletionMark = deletedDuringLoads_.size();
    const std::weak_ptr<ChatRowFeed> weak = weak_from_this();
    // The task captures copies of the conversation, client, delegate and formatter rather than the
    // feed, so the queue reads no member that the main loop changes.
    messageQueue_->async([weak, conversation = conversation_, client = client_, delegate, timeText = rows_.timeText(),
                          timestamp, anchor = std::move(anchor), count, append, generation, deletionMark] {
        // An anchor pages from that message, so messages sharing its stamp neither repeat nor
        // vanish; otherwise from the bare time stamp.
        auto loaded = anchor ? conversation->loadMessagesBefore(*anchor, count) : conversation->loadMessagesBefore(timestamp, count);
        std::vector<FormattedMessage> formatted;
        formatted.reserve(loaded.size());
        for (const auto& message : loaded) formatted.push_back(formatOne(message, client, delegate));
        // Each page formats from tag date 0, independent of the rows shown; prependPage later
        // drops a time row repeated at the seam.
        double tagDate = 0;
        auto rows = ChatRows::rowsFor(formatted, tagDate, timeText);
        // An empty page changes no row, but it ends the load.
        fnd::RunLoop::main().post([weak, generation, deletionMark, append, loaded = std::move(loaded),
                                   formatted = std::move(formatted), rows = std::move(rows), tagDate]() mutable {
            // Posted even for an empty page, since applyLoad must still count the load down and
            // end a fresh one.
            if (const auto self = weak.lock())
                self->applyLoad(generation, deletionMark, append, std::move(loaded), std::move(formatted), std::move(rows), tagDate);
        });
    });
}

bool ChatRowFeed::loadOlder(std::size_t count, const Delegate& delegate) {
    rows_.emptyTagDate();
    // A null front message counts as nothing to page from, even if later messages exist.
    if (rows_.messages().empty() || !rows_.messages().front()) return false;
    // With no page loaded, every message shown came while the screen was open.
    const kits::ImMessage oldest = pageStart_ ? *pageStart_ : *rows_.messages().front();
    // The anchor is what load pages from; the stamp is only its fallback.
    load(oldest.timestamp, oldest, count, true, delegate);
    return true;
}

bool ChatRowFeed::dropFromPage(std::vector<kits::ImMessageRef>& messages, std::vector<FormattedMessage>& formatted,
                               std::vector<ChatRow>& rows, double& tagDate, const ChatRows::TimeText& timeText,
                               const std::function<bool(const std::string& messageId)>& drop) {
    const auto matches = [&](const kits::ImMessageRef& message) { return message && drop(message->messageId); };
    // Checked first so an untouched page keeps its rows and tag date exactly as formatted.
    if (std::none_of(messages.begin(), messages.end(), matches)) return false;
    std::erase_if(messages, matches);
    // Formatted entries match by their model's id; one without a model is kept.
    std::erase_if(formatted, [&](const FormattedMessage& f) { return f.model && drop(f.model->messageId()); });
    // Rows are rebuilt from what remains, starting again from tag date 0, so a time row that
    // headed only dropped messages goes away.
    tagDate = 0;
    rows = ChatRows::rowsFor(formatted, tagDate, timeText);
    return true;
}

void ChatRowFeed::applyLoad(std::uint64_t generation, std::size_t deletionMark, bool append,
                            std::vector<kits::ImMessageRef> messages, std::vector<FormattedMessage> formatted,
                            std::vector<ChatRow> rows, double tagDate) {
    // Only ids recorded from this request's mark on; ones recorded earlier predate the request.
    std::unordered_set<std::string> deleted(deletedDuringLoads_.begin() + static_cast<std::ptrdiff_t>(deletionMark),
                                            deletedDuringLoads_.end());
    // The shared list is emptied only when no load is under way, so the marks of pending loads
    // stay valid; this load's ids were copied into the set above first.
    if (--loadsUnderWay_ == 0) deletedDuringLoads_.clear();
    // A stale page is dropped only after counting down, so loadsUnderWay_ still reaches zero.
    if (generation != generation_) return;
    // Read before they were deleted.
    if (!deleted.empty())
        dropFromPage(messages, formatted, rows, tagDate, rows_.timeText(),
                     [&](const std::string& id) { return deleted.count(id) > 0; });
    if (!append) {
        freshPageUnderWay_ = false;
        // An empty fresh page replaces nothing: the additions stay in the rows as appended, so
        // their list is simply emptied.
        if (messages.empty()) addedDuringLoad_.clear();
    }
    if (messages.empty()) return;
    // Taken before shown messages are dropped, so paging moves on even when the whole page turns
    // out to be shown already.
    pageStart_ = *messages.front();
    if (append) {
        // A message shown already: one of ours that the relay's time stamp moved into this page.
        std::unordered_set<std::string> shown;
        for (const auto& message : rows_.messages())
            if (message) shown.insert(message->messageId);
        dropFromPage(messages, formatted, rows, tagDate, rows_.timeText(),
                     [&](const std::string& id) { return shown.count(id) > 0; });
        // Everything in the page is shown already: nothing is placed or told, but pageStart_ has
        // moved, so the next loadOlder reaches further back.
        if (messages.empty()) return;
    }
    std::size_t before = 0;
    if (append) {
        // A copy for onLoaded, since prependPage takes the vector.
        const auto loaded = messages;
        // before is the number of rows that follow the page, counted after a repeated seam time
        // row is dropped.
        before = rows_.prependPage(std::move(messages), std::move(rows));
        tellLoaded(before, loaded);
        return;
    }
    // Their rows are still being formatted (after this page, on the same queue): placeAdded puts
    // them after the page's rows.
    const auto kept = keepAddedDuringLoad(messages, formatted);
    // onLoaded hears only the page, not the kept additions.
    const auto loaded = messages;
    messages.insert(messages.end(), kept.begin(), kept.end());
    // The page's rows replace all rows; kept additions sit in the message list with no rows until
    // placeAdded appends them.
    rows_.replace(std::move(messages), std::move(rows), tagDate);
    // With before 0 the scroll goes to the last row present, the page's last, as kept additions
    // have none yet.
    tellLoaded(0, loaded);
}

std::vector<kits::ImMessageRef> ChatRowFeed::keepAddedDuringLoad(std::vector<kits::ImMessageRef>& page,
                                                                  std::vector<FormattedMessage>& formatted) {
    // Taken out, leaving the list empty for the next fresh load.
    const auto added = std::exchange(addedDuringLoad_, {});
    std::vector<kits::ImMessageRef> kept;
    std::unordered_map<std::string, std::size_t> inPage;
    for (std::size_t i = 0; i < page.size(); ++i)
        if (page[i]) inPage.emplace(page[i]->messageId, i);
    const auto& shown = rows_.messages();
    for (const auto& message : added) {
        // Deleted meanwhile.
        if (std::find(shown.begin(), shown.end(), message) == shown.end()) continue;
        const auto found = inPage.find(message->messageId);
        if (found == inPage.end()) {
            // Stored after the page was read: kept to follow the page, in the order added.
            kept.push_back(message);
            continue;
        }
        // Stored before the page was read: the page shows it, as the live message.
        page[found->second] = message;
        // Its row model, built from the store's copy, switches to the live message.
        if (formatted[found->second].model) adoptLive(*formatted[found->second].model, message);
    }
    return kept;
}

void ChatRowFeed::tellLoaded(std::size_t before, const std::vector<kits::ImMessageRef>& loaded) {
    // With no table, nothing is redrawn, but onLoaded still runs.
    if (const auto t = table.lock()) {
        t->reloadAllRows();
        // Counted from the end: with 10 rows and before 4, row 5, the last of the page's 6 rows,
        // goes to the top.
        if (rows_.size() > before) t->scrollToRow(rows_.size() - before - 1, true, false);
    }
    if (onLoaded) onLoaded(loaded);
}

void ChatRowFeed::add(const kits::ImMessageRef& message, const Delegate& delegate) {
    if (!message) return;
    // Listed at once, so removals and placeAdded's checks see it, while its rows wait for
    // formatting.
    rows_.appendMessage(message);
    if (freshPageUnderWay_) addedDuringLoad_.push_back(message);
    // The queue formats a copy taken now and never reads the live message, which the main loop may
    // change.
    const auto snapshot = std::make_shared<kits::ImMessage>(*message);
    const std::weak_ptr<ChatRowFeed> weak = weak_from_this();
    messageQueue_->async([weak, snapshot, message, client = client_, delegate] {
        auto formatted = formatOne(snapshot, client, delegate);
        fnd::RunLoop::main().post([weak, formatted = std::move(formatted), message]() mutable {
            if (const auto self = weak.lock()) self->placeAdded(message, std::move(formatted));
        });
    });
}

void ChatRowFeed::placeAdded(const kits::ImMessageRef& message, FormattedMessage formatted) {
    const auto& shown = rows_.messages();
    // Gone meanwhile (emptied), or already placed by a full reload.
    if (std::find(shown.begin(), shown.end(), message) == shown.end()) return;
    if (rows_.rowOfMessageId(message->messageId)) return;
    // The row shows the live message, so its later state changes reach it through the same model.
    adoptLive(*formatted.model, message);
    // The relay's time stamp, when its answer came while the rows were formatted.
    formatted.date = ChatRows::dateOfMessage(*message);
    // Appended against the running tag date: one or two rows, a time row first when the date has
    // moved by more than kTimeRowGap.
    const std::size_t added = rows_.appendFormatted(formatted);
    const auto t = table.lock();
    // Without a table, or with no rows, there is nothing to insert.
    if (!t || rows_.empty()) return;
    std::vector<std::size_t> inserted(added);
    // Indices of the new rows at the end; e.g. with 8 rows after appending 2, rows 6 and 7.
    std::iota(inserted.begin(), inserted.end(), rows_.size() - added);
    if (!inserted.empty()) t->insertRows(inserted);
    t->scrollToRow(rows_.size() - 1, false, true);
}

void ChatRowFeed::reloadAll(const Delegate& delegate) {
    // Runs wholly on the main loop and formats the live messages rather than snapshots.
    std::vector<FormattedMessage> formatted;
    formatted.reserve(rows_.messages().size());
    for (const auto& message : rows_.messages()) {
        if (message) formatted.push_back(formatOne(message, client_, delegate));
    }
    double tagDate = 0;
    auto rows = ChatRows::rowsFor(formatted, tagDate, rows_.timeText());
    // The message list stays; rows and tag date are replaced, so a message still being formatted
    // gets a row here, and placeAdded later finds that row and skips it.
    rows_.replace(rows_.messages(), std::move(rows), tagDate);
    if (const auto t = table.lock()) t->reloadAllRows();
}

void ChatRowFeed::reloadMessage(const kits::ImMessageRef& message, const Delegate& delegate) {
    // Only messages of this conversation that have a row are rebuilt.
    if (!message || !conversation_ || message->conversationChatter != conversation_->chatter() || rows_.empty()) return;
    if (!rows_.rowOfMessageId(message->messageId)) return;
    const auto snapshot = std::make_shared<kits::ImMessage>(*message);
    const std::weak_ptr<ChatRowFeed> weak = weak_from_this();
    messageQueue_->async([weak, snapshot, message, client = client_, delegate] {
        // Built from the copy; the live message is adopted back on the main loop.
        auto model = buildModel(snapshot, client, delegate);
        fnd::RunLoop::main().post([weak, model, message] {
            const auto self = weak.lock();
            if (!self) return;
            adoptLive(*model, message);
            // If the row went meanwhile, replaceModel fails and nothing is redrawn.
            if (self->rows_.replaceModel(message->messageId, model)) self->redrawRowOfMessageId(message->messageId);
        });
    });
}

void ChatRowFeed::rebuildMessageRow(const kits::ImMessageRef& message, const Delegate& delegate) {
    if (!message) return;
    const auto old = rows_.modelOfMessageId(message->messageId);
    if (!old) return;
    // Built now from the live message, unlike reloadMessage.
    auto fresh = buildModel(message, client_, delegate);
    // The old head picture URL overrides whatever the delegate gave this time.
    fresh->headImageURL = old->headImageURL;
    rows_.replaceModel(message->messageId, fresh);
    redrawRowOfMessageId(message->messageId);
}

bool ChatRowFeed::redrawRowOfMessageId(const std::string& messageId) {
    const auto row = rows_.rowOfMessageId(messageId);
    if (!row) return false;
    if (const auto t = table.lock()) t->reloadRows({*row});
    return true;
}

bool ChatRowFeed::removeMessageWithId(const std::string& messageId) {
    // Recorded before the row check, so a page read before this deletion leaves the message out
    // even if no row shows it now.
    if (loadsUnderWay_ > 0) deletedDuringLoads_.push_back(messageId);
    const auto removed = rows_.removeMessageWithId(messageId);
    if (removed.empty()) return false;
    // Indices as the rows were before the removal.
    if (const auto t = table.lock()) t->deleteRows(removed);
    return true;
}

double ChatRowFeed::heightOfModel(const std::shared_ptr<MessageModel>& model,
                                  const std::function<double(const MessageModel&)>& measure) {
    if (!model) return 0;
    // A model at the address of one that has gone is a different model: the weak reference tells.
    const auto found = heights_.find(model.get());
    if (found != heights_.end() && found->second.model.lock() == model) return found->second.height;
    // The cache sheds entries of models that are gone only past twice the rows plus 64; e.g. with
    // 100 rows, past 264 entries.
    if (heights_.size() > 2 * rows_.size() + 64)
        std::erase_if(heights_, [](const auto& entry) { return entry.second.model.expired(); });
    const double height = measure(*model);
    // A weak reference, so the cache never keeps a model alive.
    heights_[model.get()] = {model, height};
    return height;
}

void ChatRowFeed::clear() {
    // Pages under way are dropped when they land; loadsUnderWay_ and the deletion list are left
    // for those pages to count down.
    ++generation_;
    freshPageUnderWay_ = false;
    addedDuringLoad_.clear();
    // With pageStart_ gone, loadOlder pages from the oldest message shown again.
    pageStart_.reset();
    rows_.clear();
    if (const auto t = table.lock()) t->reloadAllRows();
}

}  // namespace zt
