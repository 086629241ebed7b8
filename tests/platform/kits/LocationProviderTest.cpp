// The location stand-in and its scripted double: permission "while in use" only, fixes and failures
// on the manual clock, and the place of the setting.
#include "platform/kits/LocationProvider.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kits::AuthorizationStatus;
using kits::Coordinate;
namespace LocationError = kits::LocationError;

// Each delegate callback becomes one text line, so a test compares the whole sequence at once.
// Coordinates pass through std::to_string, which prints six decimals, so 39.9 becomes "39.900000".
// Statuses are printed as their integer value.
struct Listener : kits::LocationProviderDelegate {
    void locationProviderDidUpdateLocation(kits::LocationProvider&, Coordinate location) override {
        events.push_back("fix " + std::to_string(location.latitude) + "," + std::to_string(location.longitude));
    }
    void locationProviderDidFail(kits::LocationProvider&, int error) override {
        events.push_back("fail " + std::to_string(error));
    }
    void locationProviderDidChangeAuthorization(kits::LocationProvider&, AuthorizationStatus status) override {
        events.push_back("status " + std::to_string(static_cast<int>(status)));
    }
    std::vector<std::string> events;
};

class LocationProviderTest : public ::testing::Test {
protected:
    // The manual clock is installed before the provider is used, so delayed deliveries wait until
    // the run loop is advanced. Authorization is reset because it is read through the static
    // authorizationStatus() and is shared by every provider. Setting the delegate queues the
    // current status, and the test sees it through take().
    void SetUp() override {
        fnd::setClock(clock);
        kits::LocationProvider::resetAuthorization();
        provider->setDelegate(listener);
    }
    // The run loop is drained first, so nothing still queued fires after the shared authorization,
    // the settings and the clock have been put back.
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        kits::LocationProvider::resetAuthorization();
        fnd::Settings::setCurrent(saved);
        fnd::setClock(nullptr);
    }
    // Runs the main loop until idle so posted callbacks arrive, then empties the listener and
    // returns what it held. Each check therefore sees only what happened since the previous
    // take().
    std::vector<std::string> take() {
        fnd::RunLoop::main().runUntilIdle();
        return std::exchange(listener->events, {});
    }

    // Captured when the fixture is built, before any test changes the settings; TearDown restores
    // it.
    fnd::Settings saved = fnd::Settings::current();
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<kits::ScriptedLocationProvider> provider = std::make_shared<kits::ScriptedLocationProvider>();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(LocationProviderTest, OnlyPermissionWhileInUseIsAskedAndEveryProviderHearsTheAnswer) {
    EXPECT_TRUE(listener->events.empty()) << "never inside setDelegate";
    EXPECT_EQ(take(), std::vector<std::string>{"status 0"});

    provider->requestAlwaysAuthorization();
    EXPECT_EQ(provider->permissionRequests, 0);
    EXPECT_EQ(kits::LocationProvider::authorizationStatus(), AuthorizationStatus::notDetermined);

    auto other = std::make_shared<kits::ScriptedLocationProvider>();
    auto otherListener = std::make_shared<Listener>();
    other->setDelegate(otherListener);
    provider->permissionDelay = 2;
    provider->requestWhenInUseAuthorization();
    other->requestWhenInUseAuthorization();  // one question at a time
    EXPECT_EQ(provider->permissionRequests + other->permissionRequests, 1);
    // 1.9 seconds falls short of the 2-second permissionDelay and the answer is still pending. The
    // extra 0.2 seconds passes it, and the listeners of both providers hear the answer.
    fnd::RunLoop::main().advance(1.9);
    EXPECT_EQ(kits::LocationProvider::authorizationStatus(), AuthorizationStatus::notDetermined);
    fnd::RunLoop::main().advance(0.2);
    EXPECT_EQ(kits::LocationProvider::authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(take(), std::vector<std::string>{"status 4"});
    EXPECT_EQ(otherListener->events, (std::vector<std::string>{"status 0", "status 4"}));

    provider->requestWhenInUseAuthorization();  // decided: not asked again
    EXPECT_EQ(provider->permissionRequests, 1);
}

// Without an answer, a delivered fix is dropped and locates stays at 0. The second argument of
// deliverFix and deliverError is a delay on the manual clock. At 0.5 seconds only the status has
// arrived. By 2.5 seconds the fix due at 1.0 and the error due at 2.0 have both arrived, in time
// order, and locationUnknown shows up as "fail 0".
TEST_F(LocationProviderTest, FixesAndFailuresComeOnTheClockOnlyWhileUpdatingAndPermitted) {
    take();
    provider->permissionAnswer.reset();  // the user has not answered yet
    provider->startUpdatingLocation();
    provider->requestWhenInUseAuthorization();
    provider->deliverFix({30.5, 120.5});
    EXPECT_EQ(take(), std::vector<std::string>{}) << "no fix before permission";
    EXPECT_EQ(provider->locates, 0);

    provider->answer(AuthorizationStatus::authorizedWhenInUse);
    EXPECT_EQ(provider->locates, 1) << "permission while updating starts locating";
    provider->deliverFix({39.9, 116.4}, 1.0);
    provider->deliverError(LocationError::locationUnknown, 2.0);
    fnd::RunLoop::main().advance(0.5);
    EXPECT_EQ(take(), std::vector<std::string>{"status 4"});
    fnd::RunLoop::main().advance(2.0);
    EXPECT_EQ(take(), (std::vector<std::string>{"fix 39.900000,116.400000", "fail 0"}));

    provider->stopUpdatingLocation();
    provider->deliverFix({1, 1});
    provider->deliverError(LocationError::locationUnknown);
    EXPECT_EQ(take(), std::vector<std::string>{});

    // Refused in the settings meanwhile: updating fails at once, and so does a new start.
    provider->startUpdatingLocation();
    // A denial while updating gives status 2 and then fail 1. After a stop, a new start fails at
    // once with no new status.
    provider->answer(AuthorizationStatus::denied);
    EXPECT_EQ(take(), (std::vector<std::string>{"status 2", "fail 1"}));
    provider->stopUpdatingLocation();
    provider->startUpdatingLocation();
    EXPECT_EQ(take(), std::vector<std::string>{"fail 1"});
}

TEST_F(LocationProviderTest, TheStandInReportsThePlaceOfTheSetting) {
    struct Case {
        std::string setting;
        std::string event;
    };
    const Case cases[] = {
        {"39.9087,116.3975", "fix 39.908700,116.397500"},
        {" 22.5329 , 113.9305 ", "fix 22.532900,113.930500"},
        {"-33.86,151.21", "fix -33.860000,151.210000"},
        {"", "fail 0"},
        {"39.9", "fail 0"},
        {"north,east", "fail 0"},
        {"91,0", "fail 0"},
        {"0,181", "fail 0"},
        {"39.9,116.4x", "fail 0"},
    };
    auto standIn = kits::LocationProvider::create();
    standIn->setDelegate(listener);
    EXPECT_TRUE(kits::LocationProvider::locationServicesEnabled());
    standIn->requestWhenInUseAuthorization();
    take();
    ASSERT_EQ(kits::LocationProvider::authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Each case starts again from the saved settings and changes only userLocation, so no case
        // inherits the one before. Stopping after each case makes the next start read the setting
        // anew.
        fnd::Settings settings = saved;
        settings.userLocation = c.setting;
        fnd::Settings::setCurrent(settings);
        standIn->startUpdatingLocation();
        EXPECT_EQ(take(), std::vector<std::string>{c.event});
        standIn->stopUpdatingLocation();
    }
}

TEST_F(LocationProviderTest, TheFactoryHandsOutTheTestsProvider) {
    // While a factory is set, create() returns whatever it makes. Setting an empty function brings
    // back the default, which makes a StandInLocationProvider.
    kits::LocationProvider::setFactory([this] { return provider; });
    EXPECT_EQ(kits::LocationProvider::create(), provider);
    kits::LocationProvider::setFactory({});
    EXPECT_TRUE(std::dynamic_pointer_cast<kits::StandInLocationProvider>(kits::LocationProvider::create()));
}

}  // namespace
