#include "platform/kits/im/ImConversation.h"

#include "platform/kits/im/ImRelayClock.h"
#include "platform/kits/im/ImStore.h"

#include <limits>

namespace kits {

ImConversation::ImConversation(std::string chatter, std::int64_t type, std::weak_ptr<ImStore> store,
                               std::shared_ptr<const ImRelayClock> clock)
    : chatter_(std::move(chatter)), type_(type), store_(std::move(store)), clock_(std::move(clock)) {}

ImMessageRef ImConversation::latestMessage() const {
    const auto store = store_.lock();
    return store ? store->latestMessage(chatter_) : nullptr;
}

std::int64_t ImConversation::latestTimestamp() const {
    if (listedLatestTimestamp_) return *listedLatestTimestamp_;
    const auto store = store_.lock();
    return store ? store->latestTimestamp(chatter_) : 0;
}

std::int64_t ImConversation::unreadMessagesCount() const {
    const auto store = store_.lock();
    return store ? store->unreadCount(chatter_) : 0;
}

std::int64_t ImConversation::messagesCount() const {
    const auto store = store_.lock();
    return store ? store->messageCount(chatter_) : 0;
}

std::vector<ImMessageRef> ImConversation::loadMessagesBefore(std::int64_t timestamp, std::size_t count) const {
    const auto store = store_.lock();
    if (!store) return {};
    return store->messagesBefore(chatter_, timestamp, std::numeric_limits<std::int64_t>::min(), count);
}

std::vector<ImMessageRef> ImConversation::loadMessagesBefore(const ImMessage& anchor, std::size_t count) const {
    const auto store = store_.lock();
    if (!store) return {};
    // A message that was never stored stands after every stored one of its time stamp.
    const auto sequence = anchor.sequence > 0 ? anchor.sequence : std::numeric_limits<std::int64_t>::max();
    return store->messagesBefore(chatter_, anchor.timestamp, sequence, count);
}

bool ImConversation::markAllMessagesAsRead() const {
    const auto store = store_.lock();
    return store && store->markAllRead(chatter_);
}

bool ImConversation::markMessageWithIdAsRead(const std::string& messageId) const {
    const auto store = store_.lock();
    return store && store->markRead(messageId);
}

bool ImConversation::removeMessageWithId(const std::string& messageId) const {
    const auto store = store_.lock();
    return store && store->removeMessage(messageId);
}

bool ImConversation::removeAllMessages() const {
    const auto store = store_.lock();
    return store && store->removeMessagesOfConversation(chatter_);
}

bool ImConversation::appendMessage(const ImMessageRef& message) const {
    const auto store = store_.lock();
    if (!store || !message) return false;
    message->conversationChatter = chatter_;
    message->conversationType = type_;
    // A message made here (a call's record) has no identifier or time yet: without them it would
    // share one empty key with the next and sort before every other message. Its time is on the
    // relay's clock, as every other message of the conversation is.
    if (message->messageId.empty()) message->messageId = newImMessageId();
    if (message->timestamp > 0)
        message->timestamp = clampImTimestamp(message->timestamp);
    else
        message->timestamp = clock_ ? clock_->now() : imNowMilliseconds();
    return store->insertMessages({message});
}

}  // namespace kits
