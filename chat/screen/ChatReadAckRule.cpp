/*
 * Static checks asked before acknowledging a message as read or marking messages read; both refuse
 * while the program is in the background or the screen is hidden.
 */
#include "chat/screen/ChatReadAckRule.h"

namespace zt {

bool ChatReadAckRule::shouldAckMessage(const kits::ImMessage& message, bool opened, const ChatReadAckContext& context) {
    if (message.conversationType != kits::ImConversationType::chat) return false;
    if (message.isReadAcked) return false;
    if (context.loginUsername && message.from == *context.loginUsername) return false;
    if (context.applicationInBackground || context.screenInvisible) return false;
    const auto* body = message.firstBody();
    // A message with no body counts as type 0, so it is acknowledged as soon as shown, without
    // being opened.
    const int type = body ? body->type : 0;
    if (type == kits::ImBodyType::image || type == kits::ImBodyType::video || type == kits::ImBodyType::voice)
        return opened;
    return true;
}

bool ChatReadAckRule::shouldMarkMessageAsRead(const ChatReadAckContext& context) {
    return !context.applicationInBackground && !context.screenInvisible;
}

}  // namespace zt
