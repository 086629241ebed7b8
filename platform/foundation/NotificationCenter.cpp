/*
 * Keeps observer entries in a State that the centre owns and each Observation holds only weakly,
 * so an Observation outliving its centre removes nothing. post copies the matching entries under
 * the lock and calls them outside it, directly or through a run loop's poster, so observers may
 * add or remove observers while being notified. Each entry has an atomic active flag that removal
 * clears before it leaves the list; deliver checks it, which silences a removed entry even when
 * its call was already picked or queued.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace fnd {

struct NotificationCenter::Entry {
    std::string name;
    const void* sender = nullptr;
    const void* target = nullptr;  // nullptr for block observers, which only their Observation removes
    std::function<bool(const Notification&)> call;
    // The poster answers false once its loop is gone; post ignores that answer, so the delivery is
    // simply dropped.
    std::function<bool(std::function<void()>)> post;  // empty: deliver on the posting thread
    std::atomic<bool> active{true};

    // An entry with an empty name and a null sender matches every post; one with name "A" and
    // sender p matches only "A" posted by p.
    bool matches(const std::string& noteName, const void* noteSender) const {
        return (name.empty() || name == noteName) && (sender == nullptr || sender == noteSender);
    }
};

struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;

    void remove(const std::shared_ptr<Entry>& entry) {
        // Cleared before the lock is taken, so a queued or concurrent delivery that checks it
        // skips this entry even before it leaves the list.
        entry->active = false;
        std::shared_ptr<Entry> released;  // its callback may own objects whose destructors post
        {
            std::lock_guard lock(mutex);
            auto it = std::find(entries.begin(), entries.end(), entry);
            if (it == entries.end()) return;
            released = std::move(*it);
            entries.erase(it);
        }
    }
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() {
    // Entries are swapped out under the lock and released after it, and marked inactive so
    // deliveries already queued on loops do nothing.
    std::vector<std::shared_ptr<Entry>> entries;
    {
        std::lock_guard lock(state_->mutex);
        entries.swap(state_->entries);
    }
    for (auto& entry : entries) entry->active = false;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed, so observations released during process exit find it still there.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

NotificationCenter::Observation::Observation(std::weak_ptr<State> state, std::shared_ptr<Entry> entry)
    : state_(std::move(state)), entry_(std::move(entry)) {}

NotificationCenter::Observation::~Observation() { remove(); }

void NotificationCenter::Observation::remove() {
    // entry_ is null after the first removal, so a later remove() or the destructor does nothing.
    if (!entry_) return;
    entry_->active = false;
    // When the centre is gone the State cannot be locked; clearing the flag alone is then enough.
    if (auto state = state_.lock()) state->remove(entry_);
    entry_.reset();
}

std::shared_ptr<NotificationCenter::Observation> NotificationCenter::addObserver(
    std::string name, const void* sender, std::function<void(const Notification&)> block, RunLoop* deliverOn) {
    auto entry = std::make_shared<Entry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->call = [block = std::move(block)](const Notification& note) {
        block(note);
        return true;
    };
    if (deliverOn) entry->post = deliverOn->poster();
    {
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back(entry);
    }
    // Built with new because the constructor is private, which make_shared could not reach.
    return std::shared_ptr<Observation>(new Observation(state_, entry));
}

void NotificationCenter::addTargetObserver(const void* target, std::string name, const void* sender,
                                           std::function<bool(const Notification&)> call, RunLoop* deliverOn) {
    auto entry = std::make_shared<Entry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->target = target;
    entry->call = std::move(call);
    if (deliverOn) entry->post = deliverOn->poster();
    // Target entries get no Observation; only removeObserver or the target's expiry, found at
    // delivery, removes them.
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* target) {
    if (!target) return;
    std::vector<std::shared_ptr<Entry>> removed;
    {
        std::lock_guard lock(state_->mutex);
        // stable_partition keeps the other entries in registration order and moves this target's
        // entries to the end.
        auto split = std::stable_partition(state_->entries.begin(), state_->entries.end(),
                                           [&](const auto& e) { return e->target != target; });
        removed.assign(std::make_move_iterator(split), std::make_move_iterator(state_->entries.end()));
        state_->entries.erase(split, state_->entries.end());
    }
    for (auto& entry : removed) entry->active = false;
}

void NotificationCenter::deliver(const std::weak_ptr<State>& state, const std::shared_ptr<Entry>& entry,
                                 const Notification& note) {
    if (!entry->active) return;
    // A call answers false only when a target observer's weak target has expired; block observers
    // always answer true.
    if (entry->call(note)) return;
    // The target is gone: nothing more for this entry.
    entry->active = false;
    if (auto s = state.lock()) s->remove(entry);
}

void NotificationCenter::post(const std::string& name, const void* sender, UserInfo userInfo) {
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& entry : state_->entries) {
            if (entry->matches(name, sender)) matching.push_back(entry);
        }
    }
    if (matching.empty()) return;

    // Shared so that deliveries queued on several loops use one copy that outlives this call.
    auto note = std::make_shared<const Notification>(Notification{name, sender, std::move(userInfo)});
    std::weak_ptr<State> weakState = state_;
    for (const auto& entry : matching) {
        if (!entry->active) continue;  // removed by an earlier observer of this post
        if (entry->post) {
            entry->post([weakState, entry, note] { deliver(weakState, entry, *note); });
        } else {
            deliver(weakState, entry, *note);
        }
    }
}

}  // namespace fnd
