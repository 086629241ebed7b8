#pragma once
// Test support for views: a fixture on a manual clock and a finger that drags.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Each test runs on a manual clock; afterwards animations stop and pending timers go before the
// next test's clock.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override {
        ui::Animation::cancelAll();
        loop().advance(60);
        fnd::setClock(nullptr);
    }
    static fnd::RunLoop& loop() { return fnd::RunLoop::main(); }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
};

// A finger from `from` to `to` in equal steps over `seconds` of the main loop, then lifted there.
inline void drag(ui::Window& window, gfx::Point from, gfx::Point to, double seconds, int steps = 10) {
    window.sendTouches(ui::TouchPhase::began, {from});
    for (int i = 1; i <= steps; ++i) {
        fnd::RunLoop::main().advance(seconds / steps);
        const double t = double(i) / steps;
        window.sendTouches(ui::TouchPhase::moved, {{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    window.sendTouches(ui::TouchPhase::ended, {to});
}

}  // namespace testsupport
