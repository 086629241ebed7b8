/*
 * Guards the display view with a mutex, as the media thread reads it while another thread may
 * replace it.
 */
#include "platform/kits/call/CallSession.h"

namespace kits {

void CallSession::setDisplayView(std::shared_ptr<CallVideoSink> view) {
    std::lock_guard lock(viewMutex_);
    displayView_ = std::move(view);
}

std::shared_ptr<CallVideoSink> CallSession::displayView() const {
    std::lock_guard lock(viewMutex_);
    return displayView_;
}

}  // namespace kits
