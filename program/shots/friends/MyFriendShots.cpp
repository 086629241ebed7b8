// The friends screens against the sandbox, as the verified sample user: the friends list with a
// row's delete button out (a friend without a name shows his phone), the requests page with pending
// and ignored requests, and "添加好友" with the results of a search (his own row has no button, the
// user he asked shows "已发送").
#include "friends/add/AddFriendViewController.h"
#include "friends/add/FindFriendView.h"
#include "friends/list/FriendLeftView.h"
#include "friends/list/MyFriendViewController.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

// The head pictures come from the sandbox on worker threads: give them real time.
void waitForPictures(fixture::ScreenFixture& f) { f.waitUntil([] { return false; }, 1.5); }

using Kind = zt::FriendLists::Kind;

std::shared_ptr<zt::MyFriendViewController> showFriends(fixture::ScreenFixture& f, int segment) {
    if (!f.logIn(fixture::verifiedUser())) return nullptr;
    f.showTabBar();
    auto screen = std::make_shared<zt::MyFriendViewController>();
    f.push(screen);
    f.waitUntil([&] {
        return !screen->friendList().empty() && !screen->lists().loading(Kind::friends) &&
               !screen->lists().loading(Kind::requests);
    });
    if (segment == 1) {
        screen->segmentedControl()->setSelectedSegmentIndex(1);
        screen->selectFriendOrRecord();
    }
    // Past the page's slide and the end of the pull-down's bounce.
    f.h().advance(1);
    waitForPictures(f);
    return screen;
}

void friendsWithDeleteButton(fixture::ScreenFixture& f) {
    auto screen = showFriends(f, 0);
    if (!screen) return;
    auto table = screen->leftView()->tableView();
    const gfx::Rect row = table->rectForRowAtIndexPath({0, 1});
    const gfx::Point from = table->convertPointTo({row.maxX() - 40, row.midY()}, nullptr);
    f.h().drag(from, {from.x - 150, from.y}, 10, 0.2);
    f.h().advance(0.5);
}

void addFriendResults(fixture::ScreenFixture& f) {
    if (!f.logIn(fixture::verifiedUser())) return;
    f.showTabBar();
    auto screen = std::make_shared<zt::AddFriendViewController>();
    f.push(screen);
    f.h().runUntilIdle();
    screen->findFriendView()->findFriendText()->setText("1");
    screen->findFriendList("1");
    f.waitUntil([&] { return !screen->datalist().empty() && !screen->search().loading(); });
    // The other sample user (the second result) has been asked: his row shows "已发送".
    if (screen->datalist().size() > 1) {
        const zt::FriendModel other = screen->datalist()[1];
        screen->addFriendWithMode(other);
        f.waitUntil([&] { return !screen->search().asking(other); });
    }
    f.h().advance(1);
    waitForPictures(f);
}

[[maybe_unused]] const bool list = fixture::addShot("myfriend-list", friendsWithDeleteButton);
[[maybe_unused]] const bool requests =
    fixture::addShot("myfriend-requests", [](fixture::ScreenFixture& f) { showFriends(f, 1); });
[[maybe_unused]] const bool small = fixture::addShot(
    "myfriend-list-320", [](fixture::ScreenFixture& f) { showFriends(f, 0); },
    {.device = ui::DeviceProfile::phone320x568});
[[maybe_unused]] const bool add = fixture::addShot("myfriend-add", addFriendResults);

}  // namespace
