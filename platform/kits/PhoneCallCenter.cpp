/*
 * Keeps a process-wide list of weak references to each centre's slot, so the static report() can
 * reach every live centre without owning any. report() first copies strong references out under
 * the registry lock, then calls each handler under that slot's own lock, so the registry lock is
 * never held while a handler runs. The destructor marks its slot dead under the slot lock before
 * unregistering it, so a report that already holds that slot skips its handler.
 */
#include "platform/kits/PhoneCallCenter.h"

#include <algorithm>
#include <vector>

namespace kits {

// A centre's handler; reporting holds the slot's lock while it calls, so a centre that is being
// destroyed waits for a report in progress and is never called afterwards.
struct PhoneCallSlot {
    std::mutex mutex;
    PhoneCallCenter::Handler handler;
    // Cleared only by the destructor; checked by report() under the slot lock.
    bool live = true;
};

namespace {

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<PhoneCallSlot>>& registry() {
    static std::vector<std::weak_ptr<PhoneCallSlot>> slots;
    return slots;
}

}  // namespace

PhoneCallCenter::PhoneCallCenter() : slot_(std::make_shared<PhoneCallSlot>()) {
    std::lock_guard lock(registryMutex());
    registry().push_back(slot_);
}

PhoneCallCenter::~PhoneCallCenter() {
    {
        std::lock_guard lock(slot_->mutex);
        slot_->live = false;
        slot_->handler = nullptr;
    }
    std::lock_guard lock(registryMutex());
    auto& slots = registry();
    // Removes this centre's own entry, and any expired entries along with it.
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](const std::weak_ptr<PhoneCallSlot>& s) { return s.expired() || s.lock() == slot_; }),
                slots.end());
}

void PhoneCallCenter::setCallEventHandler(Handler handler) {
    std::lock_guard lock(slot_->mutex);
    slot_->handler = std::move(handler);
}

void PhoneCallCenter::report(PhoneCallState state) {
    std::vector<std::shared_ptr<PhoneCallSlot>> slots;
    {
        std::lock_guard lock(registryMutex());
        for (const auto& weak : registry())
            if (auto slot = weak.lock()) slots.push_back(std::move(slot));
    }
    for (const auto& slot : slots) {
        // The slot lock is held for the whole call, so the destructor's lock waits for a running
        // handler to finish. For the same reason, a handler that sets its own centre's handler
        // would lock this mutex a second time.
        std::lock_guard lock(slot->mutex);
        if (slot->live && slot->handler) slot->handler(state);
    }
}

int PhoneCallCenter::liveCount() {
    std::lock_guard lock(registryMutex());
    return static_cast<int>(std::count_if(registry().begin(), registry().end(),
                                          [](const std::weak_ptr<PhoneCallSlot>& s) { return !s.expired(); }));
}

}  // namespace kits
