#include "friends/list/MyFriendViewController.h"

#include "app/AppDelegate.h"
#include "app/BarButtonItemExtension.h"
#include "common/KQActionManager.h"
#include "friends/FriendScreens.h"
#include "friends/add/AddFriendViewController.h"
#include "friends/list/FriendLeftView.h"
#include "friends/list/FriendRightView.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace zt {

MyFriendViewController::MyFriendViewController() : lists_([] { return friendscreens::loggedInUserId(); }) {}

MyFriendViewController::~MyFriendViewController() = default;

void MyFriendViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle(screenTitle);
    std::weak_ptr<MyFriendViewController> weak = sharedAs<MyFriendViewController>();
    lists_.setOnChange(fnd::weakCall(weak, &MyFriendViewController::listChanged));
    fnd::NotificationCenter::defaultCenter().addObserver(sharedAs<MyFriendViewController>(),
                                                         AppDelegate::loginUserDidChangeNotification, nullptr,
                                                         &MyFriendViewController::loginUserDidChange);
    listsUser_ = friendscreens::loggedInUserId();

    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width;
    const double H = screen.height;
    view()->setBackgroundColor(gfx::Color::white());

    headerView_ = ui::View::create(gfx::Rect{0, 0, W, W / 4});
    headerView_->setBackgroundColor(gfx::Color::white());
    view()->addSubview(headerView_);

    segmentedControl_ = ui::View::create<ui::SegmentedControl>(gfx::Rect{W / 4 - 20, W / 16, W / 2 + 40, W / 8});
    segmentedControl_->setCornerRadius(W / 16);
    segmentedControl_->setClipsToBounds(true);
    segmentedControl_->setBorderWidth(1);
    segmentedControl_->setBorderColor(gfx::Color::rgb(177, 177, 177));
    segmentedControl_->setTintColor(gfx::Color::rgb(253, 212, 14));
    for (int i = 0; i < 2; ++i) segmentedControl_->insertSegmentWithTitle(segmentTitles[std::size_t(i)], i, false);
    segmentedControl_->setSelectedSegmentIndex(0);
    segmentedControl_->setTitleTextAttributes({gfx::Color::black(), gfx::Font::named("AppleGothic", 18)},
                                              ui::ControlState::normal);
    segmentedControl_->setTitleTextAttributes({gfx::Color::white(), gfx::Font::named("AppleGothic", 18)},
                                              ui::ControlState::highlighted);
    segmentedControl_->addAction(ui::ControlEvent::valueChanged,
                                 fnd::weakCall(weak, &MyFriendViewController::selectFriendOrRecord));
    headerView_->addSubview(segmentedControl_);

    auto strip = ui::View::create(gfx::Rect{0, W / 4 - 8, W, 8});
    strip->setBackgroundColor(gfx::Color::rgb(240, 238, 243));
    headerView_->addSubview(strip);

    scrollview_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, W / 4, W, H - 64 - W / 4});
    scrollview_->setContentSize({2 * W, scrollview_->frame().height()});
    scrollview_->setPagingEnabled(true);
    scrollview_->setShowsVerticalScrollIndicator(false);
    scrollview_->setScrollEnabled(false);  // only the switch moves it
    view()->addSubview(scrollview_);
    scrollview_->addSubview(leftView());
    scrollview_->addSubview(rightView());
}

const std::shared_ptr<FriendLeftView>& MyFriendViewController::leftView() {
    if (!leftView_) {
        const gfx::Size page = scrollview_ ? scrollview_->frame().size : view()->frame().size;
        leftView_ = ui::View::create<FriendLeftView>(gfx::Rect{0, 0, page.width, page.height},
                                                     sharedAs<MyFriendViewController>());
    }
    return leftView_;
}

const std::shared_ptr<FriendRightView>& MyFriendViewController::rightView() {
    if (!rightView_) {
        const gfx::Size page = scrollview_ ? scrollview_->frame().size : view()->frame().size;
        rightView_ = ui::View::create<FriendRightView>(gfx::Rect{page.width, 0, page.width, page.height},
                                                       sharedAs<MyFriendViewController>());
    }
    return rightView_;
}

void MyFriendViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    navigationItem()->setRightBarButtonItem(BarButtonItemExtension::itemWithImageHighlightedImageTargetAction(
        "添加好友", "添加好友", sharedAs<MyFriendViewController>(), &MyFriendViewController::addNewFriend, "添加好友"));
    leftView()->setupRefresh();
    rightView()->setupRefresh();
}

void MyFriendViewController::getRefreshFriendList(bool firstPage) {
    firstPage ? lists_.reload(FriendLists::Kind::friends) : lists_.loadMore(FriendLists::Kind::friends);
}

void MyFriendViewController::getRefreshFriendSendList(bool firstPage) {
    firstPage ? lists_.reload(FriendLists::Kind::requests) : lists_.loadMore(FriendLists::Kind::requests);
}

void MyFriendViewController::listChanged(FriendLists::Kind kind, const FriendLists::List::Change& change) {
    // Failures are not told: the rows stay and the controls stop.
    if (kind == FriendLists::Kind::friends) {
        leftView()->tableView()->reloadData();
        leftView()->endRefresh(change);
    } else {
        rightView()->tableView()->reloadData();
        rightView()->endRefresh(change);
    }
}

void MyFriendViewController::selectFriendOrRecord() {
    const int segment = segmentedControl_->selectedSegmentIndex();
    if (segment < 0 || segment > 1) return;
    const double W = ui::Screen::main().size().width;
    std::weak_ptr<MyFriendViewController> weak = sharedAs<MyFriendViewController>();
    ui::View::animate(switchDuration, [weak, segment, W] {
        if (auto self = weak.lock()) self->scrollview_->setContentOffset({segment * W, 0});
    });
    (segment == 1 ? rightView()->tableView() : leftView()->tableView())->reloadData();
}

void MyFriendViewController::addNewFriend() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto screen = std::make_shared<AddFriendViewController>();
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

bool MyFriendViewController::isShown() const { return navigationController() != nullptr; }

void MyFriendViewController::toast(const std::string& title) { toastOnKeyWindow(title); }

bool MyFriendViewController::acting(FriendLists::Kind kind, const FriendModel& record) const {
    return !lists_.canAct(kind, record);
}

void MyFriendViewController::reloadTables() {
    leftView()->tableView()->reloadData();
    rightView()->tableView()->reloadData();
}

void MyFriendViewController::act(FriendLists::Kind kind, const FriendModel& record, const char* hudTitle,
                                 const GatewayCall& call, Outcome done, const char* doneMessage) {
    act(
        kind, record, hudTitle, call,
        [done](MyFriendViewController& screen, const FriendModel& acted) {
            (screen.lists_.*done)(acted);
            screen.reloadTables();
        },
        doneMessage);
}

void MyFriendViewController::act(FriendLists::Kind kind, const FriendModel& record, const char* hudTitle,
                                 const GatewayCall& call, Done done, const char* doneMessage) {
    if (!lists_.canAct(kind, record)) return;
    lists_.actionSent(kind, record);
    showHUDWithViewTitle(view(), hudTitle);
    // The rows show that the record's action is under way.
    reloadTables();
    auto self = sharedAs<MyFriendViewController>();
    const std::string user = listsUser_;
    // The record's own answer, for the record as it was sent; nothing for another user's lists, and
    // no list or row changes once the screen has left its stack.
    auto finish = [self, kind, record, user](const Done& outcome) {
        self->dismissHUDView();
        if (user != self->listsUser_) return;
        self->lists_.actionEnded(kind, record);
        if (outcome && self->isShown()) {
            outcome(*self, record);
            return;
        }
        self->reloadTables();
    };
    const std::string message = doneMessage ? doneMessage : "";
    actions_[std::string(kind == FriendLists::Kind::friends ? "friend:" : "request:") +
             FriendLists::keyOf(kind, record)] =
        GatewayCall(call).refusal(Refusal::messageThenDesc).send(
            &FriendListReply::fromReply,
            [finish, done, message](const FriendListReply&) {
                finish(done);
                if (!message.empty()) toast(message);
            },
            [finish](const FriendListReply&, const std::string& message) {
                finish(nullptr);
                toast(message);
            },
            [finish](const GatewayError&) {
                finish(nullptr);
                toast(networkFailureMessage);
            });
}

void MyFriendViewController::loginUserDidChange(const fnd::Notification&) {
    const std::string user = friendscreens::loggedInUserId();
    if (user == listsUser_) return;  // the same user edited in place
    listsUser_ = user;
    actions_.clear();
    dismissHUDView();
    lists_.reset();
    reloadTables();
}

}  // namespace zt
