#include "chat/ChatRoutes.h"

#include "app/Routes.h"
#include "chat/call/CallViewController.h"

namespace zt {

void registerChatRoutes() {
    routes::CallViewController.set([](std::shared_ptr<kits::CallSession> session, bool isIncoming) {
        return CallViewController::initWithSessionIsIncoming(std::move(session), isIncoming);
    });
}

}  // namespace zt
