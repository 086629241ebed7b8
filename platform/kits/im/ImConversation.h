#pragma once
// One conversation of the logged-in messaging user: the other party (or the group) and its
// messages in the user's store. A conversation outlives a log-off harmlessly: it then answers
// nothing and changes nothing.

#include "platform/kits/im/ImMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class ImRelayClock;
class ImStore;

class ImConversation {
public:
    // `clock` dates the messages made here; without one, this device's clock does.
    ImConversation(std::string chatter, std::int64_t type, std::weak_ptr<ImStore> store,
                   std::shared_ptr<const ImRelayClock> clock = nullptr);

    const std::string& chatter() const { return chatter_; }
    std::int64_t conversationType() const { return type_; }

    // The newest message, or none for an empty conversation.
    ImMessageRef latestMessage() const;
    // Its time stamp, 0 for an empty conversation; for a conversation of ImClient::conversations(),
    // as it was when they were listed (read for all of them in one statement).
    std::int64_t latestTimestamp() const;
    void setListedLatestTimestamp(std::int64_t timestamp) { listedLatestTimestamp_ = timestamp; }
    std::int64_t unreadMessagesCount() const;
    std::int64_t messagesCount() const;

    // At most `count` messages with a time stamp before `timestamp` (ms), oldest first.
    std::vector<ImMessageRef> loadMessagesBefore(std::int64_t timestamp, std::size_t count) const;
    // At most `count` messages stored before `anchor` (an earlier time stamp, or the same one and
    // stored earlier), oldest first: paging from the oldest message shown this way neither skips
    // nor repeats messages that share a time stamp.
    std::vector<ImMessageRef> loadMessagesBefore(const ImMessage& anchor, std::size_t count) const;

    bool markAllMessagesAsRead() const;
    bool markMessageWithIdAsRead(const std::string& messageId) const;
    bool removeMessageWithId(const std::string& messageId) const;
    bool removeAllMessages() const;
    // Stores a message made on this device (a call record) in this conversation.
    bool appendMessage(const ImMessageRef& message) const;

private:
    std::string chatter_;
    std::int64_t type_;
    std::weak_ptr<ImStore> store_;
    std::shared_ptr<const ImRelayClock> clock_;
    std::optional<std::int64_t> listedLatestTimestamp_;
};

}  // namespace kits
