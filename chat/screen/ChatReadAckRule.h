#pragma once
// When the chat screen tells a sender that his message was read: only for one-to-one messages of
// the other party not yet acknowledged, while the program is not in the background and the screen
// is in front; a text or a location as soon as it is shown, a picture, a video or a voice only once
// the user opened it.

#include "platform/kits/im/ImMessage.h"

#include <optional>
#include <string>

namespace zt {

struct ChatReadAckContext {
    std::optional<std::string> loginUsername;
    bool applicationInBackground = false;
    bool screenInvisible = false;
};

class ChatReadAckRule {
public:
    static bool shouldAckMessage(const kits::ImMessage& message, bool opened, const ChatReadAckContext& context);
    static bool shouldMarkMessageAsRead(const ChatReadAckContext& context);
};

}  // namespace zt
