/*
 * Orders conversations newest first by latest time stamp, breaking ties by chatter in ascending
 * order. sort reads each key once through keyOf, stable-sorts the key and conversation pairs with
 * before, then refills the vector.
 */
#include "chat/list/ConversationOrder.h"

#include "platform/kits/im/ImConversation.h"

#include <algorithm>
#include <utility>

namespace zt {

ConversationOrder::Key ConversationOrder::keyOf(const kits::ImConversation& conversation) {
    return {conversation.latestTimestamp(), conversation.chatter()};
}

bool ConversationOrder::before(const Key& a, const Key& b) {
    // The larger time stamp comes first, so 200 sorts before 100.
    if (a.latestTimestamp != b.latestTimestamp) return a.latestTimestamp > b.latestTimestamp;
    return a.chatter < b.chatter;
}

void ConversationOrder::sort(std::vector<std::shared_ptr<kits::ImConversation>>& conversations) {
    // Each key is read once: outside a listing, the latest time stamp is a store query.
    std::vector<std::pair<Key, std::shared_ptr<kits::ImConversation>>> keyed;
    keyed.reserve(conversations.size());
    for (auto& conversation : conversations) {
        // Null entries are left out, so the vector can come back shorter.
        if (conversation) keyed.emplace_back(keyOf(*conversation), std::move(conversation));
    }
    // Because the sort is stable, equal time stamps and chatters keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return before(a.first, b.first); });
    conversations.clear();
    for (auto& [key, conversation] : keyed) conversations.push_back(std::move(conversation));
}

}  // namespace zt
