/*
 * Walks the responder chain above a responder and gives a named event to the first
 * RouterEventResponder found; the starting responder itself is never asked.
 */
#include "chat/ResponderRouter.h"

#include "platform/ui/Responder.h"

namespace zt {

void ResponderRouter::routerEventWithNameUserInfo(const ui::Responder& from, const std::string& eventName,
                                                  const fnd::UserInfo& userInfo) {
    for (auto next = from.nextResponder(); next; next = next->nextResponder()) {
        if (auto* answering = dynamic_cast<RouterEventResponder*>(next.get())) {
            answering->routerEventWithNameUserInfo(eventName, userInfo);
            return;
        }
    }
}

}  // namespace zt
