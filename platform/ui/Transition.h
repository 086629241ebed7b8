#pragma once
// The one running transition of a container (or of modal presentation): its ending runs exactly
// once, when its animation completes, at the next pass of the main loop, or earlier when a new
// transition needs the old one done first.

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

class Transition {
public:
    Transition();

    // Ends the running transition (if any), then keeps `ending` as the new one's.
    void begin(std::function<void()> ending);
    // Runs the pending ending now; nothing when there is none.
    void finish();
    bool isRunning() const;

    // A completion for an animation that ends this transition, if it is still the running one.
    std::function<void(bool)> completion() const;
    // Ends this transition at the next pass of the main run loop.
    void finishAtNextPass() const;

private:
    struct State {
        std::function<void()> ending;
        std::uint64_t generation = 0;
    };
    static void finishIf(const std::weak_ptr<State>& weak, std::uint64_t generation);

    std::shared_ptr<State> state_;
};

}  // namespace ui
