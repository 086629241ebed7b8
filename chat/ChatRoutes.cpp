#include "chat/ChatRoutes.h"

#include "app/Routes.h"
#include "chat/list/MessageListController.h"
#include "chat/screen/ChatViewController.h"

#include <memory>

namespace zt {

void registerChatRoutes() {
    routes::MessageListController.set([] { return std::make_shared<MessageListController>(); });
    routes::ChatViewController.set([](const std::string& chatter, std::int64_t conversationType) {
        return std::make_shared<ChatViewController>(chatter, conversationType);
    });
}

}  // namespace zt
