/*
 * Keeps the pending ending in a shared State and numbers each transition with a generation.
 * Completions and posted callbacks made for an older transition therefore do nothing once a newer
 * one has begun or the ending has already run.
 */
#include "platform/ui/Transition.h"

#include "platform/foundation/RunLoop.h"

namespace ui {

Transition::Transition() : state_(std::make_shared<State>()) {}

void Transition::begin(std::function<void()> ending) {
    finish();
    // A new generation turns every callback handed out earlier into a no-op.
    ++state_->generation;
    state_->ending = std::move(ending);
}

void Transition::finish() {
    if (!state_->ending) return;
    auto ending = std::move(state_->ending);
    // The slot is cleared before the call, so an ending that reenters finish or begin finds
    // nothing pending and runs only once.
    state_->ending = nullptr;
    // Keep the state alive: the ending may drop the object that holds this transition.
    auto keep = state_;
    ending();
}

bool Transition::isRunning() const { return static_cast<bool>(state_->ending); }

void Transition::finishIf(const std::weak_ptr<State>& weak, std::uint64_t generation) {
    auto state = weak.lock();
    // Through the weak pointer, a late completion whose Transition is destroyed returns without
    // effect.
    if (!state || state->generation != generation || !state->ending) return;
    auto ending = std::move(state->ending);
    state->ending = nullptr;
    ending();
}

std::function<void(bool)> Transition::completion() const {
    std::weak_ptr<State> weak = state_;
    const auto generation = state_->generation;
    return [weak, generation](bool) { finishIf(weak, generation); };
}

void Transition::finishAtNextPass() const {
    std::weak_ptr<State> weak = state_;
    const auto generation = state_->generation;
    fnd::RunLoop::main().post([weak, generation] { finishIf(weak, generation); });
}

}  // namespace ui
