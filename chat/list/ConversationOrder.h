#pragma once
// The order of the conversation list: newest latest message first; a conversation without messages
// counts as time stamp 0; equal time stamps are ordered by chatter, so the order is a strict weak
// one and the same conversations always come in the same order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kits {
class ImConversation;
}

namespace zt {

class ConversationOrder {
public:
    struct Key {
        std::int64_t latestTimestamp = 0;
        std::string chatter;
    };
    static Key keyOf(const kits::ImConversation& conversation);
    // Whether a goes before b.
    static bool before(const Key& a, const Key& b);
    static void sort(std::vector<std::shared_ptr<kits::ImConversation>>& conversations);
};

}  // namespace zt
