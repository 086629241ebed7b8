#include "platform/ui/Countdown.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"

#include <fmt/printf.h>

#include <string>
#include <utility>

namespace ui {

struct Countdown::State {
    std::weak_ptr<Button> button;
    std::string format;
    std::optional<gfx::Color> runningColor;
    std::function<void()> finished;

    std::int64_t left = 0;
    std::shared_ptr<fnd::Timer> timer;
    // What the button showed before the count, put back at its end.
    std::optional<std::string> idleTitle;
    gfx::Color idleColor;
    bool idleInteraction = true;

    bool running() const { return timer != nullptr; }

    std::string titleFor(std::int64_t seconds) const {
        try {
            return fmt::sprintf(format, seconds);
        } catch (const fmt::format_error&) {
            // A format without a usable integer conversion still shows the number.
            return std::to_string(seconds);
        }
    }

    void show(Button& b) const {
        b.setTitle(titleFor(left), ControlState::normal);
        if (runningColor) b.setTitleColor(*runningColor, ControlState::normal);
    }

    // Stops the timer and puts the button back; false when there was no count.
    bool end() {
        if (!running()) return false;
        timer->invalidate();
        timer.reset();
        left = 0;
        if (auto b = button.lock()) {
            b->setTitle(idleTitle, ControlState::normal);
            b->setTitleColor(idleColor, ControlState::normal);
            b->setUserInteractionEnabled(idleInteraction);
        }
        return true;
    }
};

Countdown::Countdown(std::weak_ptr<Button> button, std::string format, std::optional<gfx::Color> runningTitleColor)
    : state_(std::make_shared<State>()) {
    state_->button = std::move(button);
    state_->format = std::move(format);
    state_->runningColor = runningTitleColor;
}

Countdown::~Countdown() { state_->end(); }

void Countdown::start(std::int64_t seconds) {
    state_->end();
    auto b = state_->button.lock();
    if (!b || seconds <= 0) return;

    state_->idleTitle = b->titleForState(ControlState::normal);
    state_->idleColor = b->titleColorForState(ControlState::normal);
    state_->idleInteraction = b->isUserInteractionEnabled();
    state_->left = seconds;
    b->setUserInteractionEnabled(false);
    state_->show(*b);

    std::weak_ptr<State> weak = state_;
    state_->timer = fnd::Timer::schedule(1.0, true, [weak](fnd::Timer& timer) {
        auto state = weak.lock();
        if (!state) {
            timer.invalidate();
            return;
        }
        auto button = state->button.lock();
        if (!button) {
            // The button (and its screen) went: nothing left to count for.
            timer.invalidate();
            state->timer.reset();
            state->left = 0;
            return;
        }
        if (--state->left > 0) {
            state->show(*button);
            return;
        }
        state->end();
        // The callback may drop the countdown itself; keep the state for the call.
        if (state->finished) {
            auto finished = state->finished;
            finished();
        }
    });
}

void Countdown::stop() { state_->end(); }

void Countdown::setFinished(std::function<void()> finished) { state_->finished = std::move(finished); }

void Countdown::endAtNextTick() {
    if (state_->running()) state_->left = 0;
}

bool Countdown::isRunning() const { return state_->running(); }

std::int64_t Countdown::secondsLeft() const { return state_->left; }

}  // namespace ui
