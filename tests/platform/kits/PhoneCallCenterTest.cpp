// The phone line's call-state stand-in: reports reach every live centre on the reporting thread,
// and never a centre that has gone.
#include "platform/kits/PhoneCallCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using kits::PhoneCallCenter;
using kits::PhoneCallState;

// Both centres get the same report; the first also records its handler's thread, showing delivery
// happens inside report() on the reporting thread.
TEST(PhoneCallCenter, ReportsReachLiveCentresOnTheReportingThreadOnly) {
    std::vector<PhoneCallState> first, second;
    std::thread::id calledOn;
    auto a = std::make_unique<PhoneCallCenter>();
    auto b = std::make_unique<PhoneCallCenter>();
    a->setCallEventHandler([&](PhoneCallState s) {
        first.push_back(s);
        calledOn = std::this_thread::get_id();
    });
    b->setCallEventHandler([&](PhoneCallState s) { second.push_back(s); });

    // report is static and reaches every registered centre; reporterId is read before join, since
    // a joined thread reports the default id.
    std::thread reporter([] { PhoneCallCenter::report(PhoneCallState::incoming); });
    const auto reporterId = reporter.get_id();
    reporter.join();
    EXPECT_EQ(calledOn, reporterId);

    // After b is destroyed, the second report reaches only a, so second keeps one entry and
    // liveCount drops to 1.
    b.reset();
    PhoneCallCenter::report(PhoneCallState::disconnected);
    EXPECT_EQ(first, (std::vector{PhoneCallState::incoming, PhoneCallState::disconnected}));
    EXPECT_EQ(second, (std::vector{PhoneCallState::incoming}));
    EXPECT_EQ(PhoneCallCenter::liveCount(), 1);
}

// Destruction races a busy reporter 200 times; gone is set only after reset returns, so a handler
// seeing gone true was called after its centre's destructor finished.
TEST(PhoneCallCenter, ACentreDestroyedWhileAnotherThreadReportsIsNotCalledAfterward) {
    std::atomic<bool> gone{false};
    std::atomic<bool> calledAfterGone{false};
    std::atomic<bool> stop{false};
    std::thread reporter([&] {
        while (!stop) PhoneCallCenter::report(PhoneCallState::incoming);
    });
    for (int i = 0; i < 200; ++i) {
        gone = false;
        auto center = std::make_unique<PhoneCallCenter>();
        center->setCallEventHandler([&](PhoneCallState) {
            if (gone) calledAfterGone = true;
        });
        center.reset();
        gone = true;
    }
    stop = true;
    reporter.join();
    EXPECT_FALSE(calledAfterGone);
}

}  // namespace
