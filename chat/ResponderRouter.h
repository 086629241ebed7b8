#pragma once
// Named events with a dictionary, carried up the responder chain: a message cell raises its taps
// this way, and the first responder above it that answers router events (the chat screen) handles
// them. Nobody answering drops the event.

#include "platform/foundation/NotificationCenter.h"

#include <string>

namespace ui {
class Responder;
}

namespace zt {

// A responder that answers router events itself rather than passing them on.
class RouterEventResponder {
public:
    virtual ~RouterEventResponder() = default;
    virtual void routerEventWithNameUserInfo(const std::string& eventName, const fnd::UserInfo& userInfo) = 0;
};

class ResponderRouter {
public:
    // Passes the event to the responders after `from`, up to the first that answers it.
    static void routerEventWithNameUserInfo(const ui::Responder& from, const std::string& eventName,
                                            const fnd::UserInfo& userInfo);
};

}  // namespace zt
