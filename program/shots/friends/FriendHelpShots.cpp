// The "亲友助力" tab against the sandbox: each segment with the verified sample user's rows, and
// each segment empty (the other sample user has given and received nothing; the requests come
// back empty through the sandbox's switch).
#include "friends/FriendViewController.h"
#include "program/fixture/Shot.h"
#include "net/Services.h"
#include "sandbox/TestSwitch.h"

#include <memory>

namespace {

void showSegment(fixture::ScreenFixture& f, const fixture::User& user, int segment) {
    if (!f.logIn(user)) return;
    auto tabs = f.showTabBar();
    tabs->setSelectedIndex(2);
    f.h().runUntilIdle();
    auto screen = std::dynamic_pointer_cast<zt::FriendViewController>(tabs->friendViewController);
    if (!screen) return;
    if (segment != 0) {
        screen->segmentedControl()->setSelectedSegmentIndex(segment);
        screen->selectFriendOrRecord();
    }
    f.waitUntil([&] { return !screen->lists().loading(0) && !screen->lists().loading(segment); }, 20, true);
    // Past the segment's slide and the end of the pull-down's bounce.
    f.h().advance(1);
}

void buildEmptyRequests(fixture::ScreenFixture& f) {
    f.gateway().setSwitch(zt::services::guaranteereqlist, sandbox::TestSwitch::emptyList());
    showSegment(f, fixture::verifiedUser(), 0);
}

const fixture::Options kDefault{.device = ui::DeviceProfile::phone375x667};

[[maybe_unused]] const bool requests = fixture::addShot(
    "friends-requests", [](fixture::ScreenFixture& f) { showSegment(f, fixture::verifiedUser(), 0); }, kDefault);
[[maybe_unused]] const bool given = fixture::addShot(
    "friends-given", [](fixture::ScreenFixture& f) { showSegment(f, fixture::verifiedUser(), 1); }, kDefault);
[[maybe_unused]] const bool received = fixture::addShot(
    "friends-received", [](fixture::ScreenFixture& f) { showSegment(f, fixture::verifiedUser(), 2); },
    {.device = ui::DeviceProfile::phone320x568});
[[maybe_unused]] const bool requestsEmpty = fixture::addShot("friends-requests-empty", buildEmptyRequests, kDefault);
[[maybe_unused]] const bool givenEmpty = fixture::addShot(
    "friends-given-empty", [](fixture::ScreenFixture& f) { showSegment(f, fixture::unverifiedUser(), 1); }, kDefault);
[[maybe_unused]] const bool receivedEmpty = fixture::addShot(
    "friends-received-empty", [](fixture::ScreenFixture& f) { showSegment(f, fixture::unverifiedUser(), 2); },
    kDefault);

}  // namespace
