#pragma once
// "我的好友": the user's friends ("好友列表") and the friend requests he received ("好友请求") on
// two pages of one screen, switched by a segmented control (the pages do not swipe), and a bar
// button that opens "添加好友".
//
// - The screen owns both lists (FriendLists); each page shows one, asks the screen for its pages
//   and sends its own actions, with the screen's progress box.
// - Every appearance reloads both lists from page 1. A list reply that is refused or not answered
//   only ends the refreshing; no message.
// - An action's reply acts on its record (by identity). A reply that comes after the screen has
//   left its navigation stack changes no list; its toast still shows.

#include "app/ZQViewController.h"
#include "friends/list/FriendLists.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zt {

class FriendLeftView;
class FriendRightView;

class MyFriendViewController : public ZQViewController {
public:
    static constexpr const char* screenTitle = "我的好友";
    static constexpr std::array<const char*, 2> segmentTitles{"好友列表", "好友请求"};
    static constexpr double switchDuration = 0.5;
    static constexpr const char* networkFailureMessage = "网络连接失败，请重试！";

    MyFriendViewController();
    ~MyFriendViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The pages' list requests: page 1 when `firstPage`, else the next page.
    void getRefreshFriendList(bool firstPage);
    void getRefreshFriendSendList(bool firstPage);
    // The bar button's action: pushes "添加好友".
    void addNewFriend();
    // The switch's action.
    void selectFriendOrRecord();

    FriendLists& lists() { return lists_; }
    const FriendLists& lists() const { return lists_; }
    const std::vector<FriendModel>& friendList() const { return lists_.friendList(); }
    const std::vector<FriendModel>& askFriendList() const { return lists_.askFriendList(); }
    const std::shared_ptr<FriendLeftView>& leftView();
    const std::shared_ptr<FriendRightView>& rightView();
    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return segmentedControl_; }

    // Still in its navigation stack: replies may change its lists.
    bool isShown() const;

    // One action of a page on a record (a friend or a request): unless one is under way for the
    // record, the progress box `hudTitle` goes up and `call` goes out; on "SUCCESS" `done` applies
    // to the lists and shows the change (while the screen is shown), and `doneMessage` shows if
    // given; a refusal shows the reply's "message", a transport failure networkFailureMessage.
    // The record's action ends with the reply, before `done` runs.
    using Done = std::function<void(MyFriendViewController& screen, const FriendModel& record)>;
    void act(FriendLists::Kind kind, const FriendModel& record, const char* hudTitle, const GatewayCall& call,
             Done done, const char* doneMessage = nullptr);
    // The same with an outcome that applies to the lists, after which both tables reload.
    using Outcome = void (FriendLists::*)(const FriendModel&);
    void act(FriendLists::Kind kind, const FriendModel& record, const char* hudTitle, const GatewayCall& call,
             Outcome done, const char* doneMessage = nullptr);
    bool acting(FriendLists::Kind kind, const FriendModel& record) const;
    // A toast on the key window, as the actions' outcomes show.
    static void toast(const std::string& title);

private:
    void listChanged(FriendLists::Kind kind, const FriendLists::List::Change& change);
    void reloadTables();
    void loginUserDidChange(const fnd::Notification& note);

    FriendLists lists_;
    std::string listsUser_;
    std::map<std::string, GatewayTicket> actions_;  // by kind and record
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<FriendLeftView> leftView_;
    std::shared_ptr<FriendRightView> rightView_;
};

}  // namespace zt
