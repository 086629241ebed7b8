#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class ProcessClock : public ::testing::Test {
protected:
    void TearDown() override {
        fnd::setClock(nullptr);
        fnd::setSteadyClock(nullptr);
    }
};

TEST(ManualClock, MovesOnlyWhenTold) {
    fnd::ManualClock clock;
    EXPECT_EQ(clock.now(), fnd::ManualClock::defaultStart);
    EXPECT_EQ(clock.now(), fnd::ManualClock::defaultStart);

    clock.advanceBy(1.5);
    EXPECT_EQ(clock.now(), fnd::ManualClock::defaultStart + 1.5);
    clock.setNow(100.0);
    EXPECT_EQ(clock.now(), 100.0);
    clock.advanceBy(-0.25);
    EXPECT_EQ(clock.now(), 99.75);
}

TEST_F(ProcessClock, InstalledClockIsUsedAndNullRestoresTheRealOne) {
    auto manual = std::make_shared<fnd::ManualClock>(42.0);
    fnd::setClock(manual);
    EXPECT_EQ(fnd::now(), 42.0);
    manual->advanceBy(3);
    EXPECT_EQ(fnd::clock().now(), 45.0);

    fnd::setClock(nullptr);
    EXPECT_NE(dynamic_cast<fnd::RealClock*>(&fnd::clock()), nullptr);
    // Same wall clock, read twice; a generous margin keeps this free of timing.
    EXPECT_LT(std::fabs(fnd::now() - systemNow()), 60.0);
}

TEST_F(ProcessClock, ReferenceTakenBeforeReplacementStaysUsable) {
    fnd::setClock(std::make_shared<fnd::ManualClock>(7.0));
    fnd::Clock& earlier = fnd::clock();
    fnd::setClock(std::make_shared<fnd::ManualClock>(8.0));
    EXPECT_EQ(earlier.now(), 7.0);
    EXPECT_EQ(fnd::now(), 8.0);
}

TEST_F(ProcessClock, TheSteadyClockIsApartFromTheDate) {
    auto wall = std::make_shared<fnd::ManualClock>(1000.0);
    auto steady = std::make_shared<fnd::ManualClock>(5.0);
    fnd::setClock(wall);
    fnd::setSteadyClock(steady);

    wall->advanceBy(3600);  // the date is stepped; steady time does not follow
    EXPECT_EQ(fnd::steadyNow(), 5.0);
    steady->advanceBy(2);
    EXPECT_EQ(fnd::steadyClock().now(), 7.0);
    EXPECT_EQ(fnd::now(), 4600.0);
}

// A test that installs a manual date and no steady clock of its own moves both with the one clock;
// one that installs a steady clock keeps it whatever date it installs after; without a manual date
// the steady clock is the real one.
TEST_F(ProcessClock, AManualDateIsAlsoTheSteadyClockUntilASteadyClockIsInstalled) {
    auto date = std::make_shared<fnd::ManualClock>(1000.0);
    fnd::setClock(date);
    EXPECT_EQ(&fnd::steadyClock(), date.get());
    date->advanceBy(5);
    EXPECT_EQ(fnd::steadyNow(), 1005.0);

    auto steady = std::make_shared<fnd::ManualClock>(5.0);
    fnd::setSteadyClock(steady);
    fnd::setClock(std::make_shared<fnd::ManualClock>(2000.0));
    EXPECT_EQ(&fnd::steadyClock(), steady.get());

    fnd::setSteadyClock(nullptr);
    EXPECT_EQ(fnd::steadyNow(), 2000.0);

    fnd::setClock(nullptr);
    EXPECT_NE(dynamic_cast<fnd::RealSteadyClock*>(&fnd::steadyClock()), nullptr);
    const double first = fnd::steadyNow();
    EXPECT_GE(fnd::steadyNow(), first);
}

}  // namespace
