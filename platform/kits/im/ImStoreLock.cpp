#include "platform/kits/im/ImStoreLock.h"

namespace kits {

void ImStoreLock::lock() {
    {
        std::lock_guard guard(waitingMutex_);
        ++waiting_;
    }
    const auto before = queueTurns_.load();
    mutex_.lock();
    const auto behind = queueTurns_.load() - before;
    auto most = mostWaitedBehind_.load();
    while (behind > most && !mostWaitedBehind_.compare_exchange_weak(most, behind)) {
    }
    {
        std::lock_guard guard(waitingMutex_);
        --waiting_;
    }
    noneWaiting_.notify_all();
}

void ImStoreLock::lockForQueue() {
    {
        std::unique_lock guard(waitingMutex_);
        noneWaiting_.wait(guard, [this] { return waiting_ == 0; });
    }
    // A caller that comes between the check and here waits behind this one turn only.
    mutex_.lock();
    ++queueTurns_;
}

}  // namespace kits
