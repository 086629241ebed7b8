/*
 * A countdown button. The constructor shows the title in black and wires the tap to
 * selfHasBeenSelected, which does nothing. start runs a ui::Countdown made on first use; its
 * finished handler restores whatever title and titleColor the button holds at that moment.
 * timeFireMethord is a separate tick-by-tick count over countDownTimeCopy_, meant to be driven by
 * timer_. isCounting looks only at the Countdown.
 */
#include "common/ZVTimerButton.h"

#include "platform/foundation/Format.h"

#include <utility>

namespace zt {

ZVTimerButton::ZVTimerButton(const gfx::Rect& frame, std::string titleIn, std::int64_t countDownTimeIn)
    : ui::Button(ui::ButtonType::custom, frame),
      title(std::move(titleIn)),
      countDownTime(countDownTimeIn),
      countDownTimeCopy_(countDownTimeIn) {
    initData();
    setTitle(title, ui::ControlState::normal);
    addAction(ui::ControlEvent::touchUpInside,
              [](ui::Control& sender) { static_cast<ZVTimerButton&>(sender).selfHasBeenSelected(); });
}

ZVTimerButton::~ZVTimerButton() = default;

void ZVTimerButton::initData() {
    titleColor = gfx::Color::black();
    setTitleColor(titleColor, ui::ControlState::normal);
    countDownTitleColor = gfx::Color::gray();
}

void ZVTimerButton::selfHasBeenSelected() {}

void ZVTimerButton::start() { countDownTimeWithGCD(); }

void ZVTimerButton::resetTime() {
    // With no count ever started there is no Countdown to end.
    if (countdown_) countdown_->endAtNextTick();
}

void ZVTimerButton::countDownTimeWithNSTimer() { selfHasBeenSelected(); }

void ZVTimerButton::countDownTimeWithGCD() {
    // The Countdown is made once and reused, so every later start keeps the same finish handler.
    if (!countdown_) {
        // sharedAs needs the button to be owned by a std::shared_ptr, which is why start carries
        // that precondition.
        countdown_ = std::make_unique<ui::Countdown>(sharedAs<ui::Button>(), countDownFormat, gfx::Color::red());
        // The count ends on the title and colour the button has then, not those it had at the start.
        std::weak_ptr<ZVTimerButton> weak = sharedAs<ZVTimerButton>();
        // Held weakly because the button owns the Countdown that keeps this handler.
        countdown_->setFinished([weak] {
            if (auto self = weak.lock()) {
                self->setTitle(self->title, ui::ControlState::normal);
                self->setTitleColor(self->titleColor, ui::ControlState::normal);
            }
        });
    }
    countdown_->start(countDownTime);
}

void ZVTimerButton::timeFireMethord() {
    // With countDownTime 3, successive ticks show "2秒后重新发送", then "1秒后重新发送". The third tick finds
    // 1, resets the copy to 3 and restores the enabled title.
    if (countDownTimeCopy_ == 1) {
        if (timer_) timer_->invalidate();
        countDownTimeCopy_ = countDownTime;
        setTitle(title, ui::ControlState::normal);
        setTitleColor(titleColor, ui::ControlState::normal);
        setEnabled(true);
        return;
    }
    --countDownTimeCopy_;
    setTitle(fnd::format(tickFormat, countDownTimeCopy_), ui::ControlState::normal);
    setTitleColor(gfx::Color::red(), ui::ControlState::normal);
    setEnabled(false);
}

bool ZVTimerButton::isCounting() const { return countdown_ && countdown_->isRunning(); }

}  // namespace zt
