/*
 * Gives the app's routes their factories for this folder's screens: the message list, a chat for a
 * chatter and a conversation type, and a call for a session, incoming or not.
 */
#include "chat/ChatRoutes.h"

#include "app/Routes.h"
#include "chat/call/CallViewController.h"
#include "chat/list/MessageListController.h"
#include "chat/screen/ChatViewController.h"

#include <memory>

namespace zt {

void registerChatRoutes() {
    routes::MessageListController.set([] { return std::make_shared<MessageListController>(); });
    routes::ChatViewController.set([](const std::string& chatter, std::int64_t conversationType) {
        return std::make_shared<ChatViewController>(chatter, conversationType);
    });
    // The call screen is made by CallViewController's own factory, with the session pointer moved
    // into it.
    routes::CallViewController.set([](std::shared_ptr<kits::CallSession> session, bool isIncoming) {
        return CallViewController::initWithSessionIsIncoming(std::move(session), isIncoming);
    });
}

}  // namespace zt
