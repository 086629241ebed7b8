/*
 * Builds the records screen. A slide-switch view is styled with the strip colours, the two list
 * controllers are added as children and handed out by tab index, and a records request is sent
 * whose accepted reply lands in muArray. buildUI runs last, once the children and the delegate are
 * set. vc1 and vc2 exist only from viewDidLoad on, and the tab callbacks use them.
 */
#include "account/records/GKZSlideSwitchDemoViewController.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "app/ZQTabBarController.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace zt {

GKZSlideSwitchDemoViewController::GKZSlideSwitchDemoViewController() = default;
GKZSlideSwitchDemoViewController::~GKZSlideSwitchDemoViewController() = default;

void GKZSlideSwitchDemoViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    controller = 4;
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    setTitle("我的众筹");
    slideSwitchView_ = ui::View::create<ui::SlideSwitchView>(root->bounds());
    slideSwitchView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    slideSwitchView_->setTabItemNormalColor(gfx::Color::white());
    slideSwitchView_->setTabItemSelectedColor(selectedTitleColor());
    // The shadow image is set only when the asset is found.
    if (auto mark = gfx::Assets::named("red_line_and_shadow@x")) slideSwitchView_->setShadowImage(mark->withStretchCaps(96, 43));
    slideSwitchView_->setTopBackgroundColor(stripColor());
    root->addSubview(slideSwitchView_);
    getInvestmentRecordWithNetWOrkRequest();
    root->setBackgroundColor(gfx::Color::white());
    // The program's one tab bar, under every tab, turns white from here on.
    auto tabs = tabBarController();
    // Outside a tab bar controller, the app's root controller is used instead.
    if (!tabs) {
        if (auto app = AppDelegate::shared()) tabs = app->rootViewController;
    }
    if (tabs) tabs->tabBar()->setBarTintColor(gfx::Color::white());

    // The tab callbacks read these two, so they must be created before buildUI.
    vc1 = std::make_shared<GKZListViewController>();
    vc1->setTitle("进行中");
    vc2 = std::make_shared<GKZListViewController>();
    vc2->setTitle("已结清");
    addChildViewController(vc1);
    addChildViewController(vc2);
    slideSwitchView_->setSlideSwitchViewDelegate(
        std::static_pointer_cast<ui::SlideSwitchViewDelegate>(sharedAs<GKZSlideSwitchDemoViewController>()));
    slideSwitchView_->buildUI();
}

bool GKZSlideSwitchDemoViewController::getInvestmentRecordWithNetWOrkRequest() {
    const std::string userId = Session::userId();
    // Same guard as the list: a session and a non-empty user id.
    if (!Session::loggedIn() || userId.empty()) return false;
    auto self = sharedAs<GKZSlideSwitchDemoViewController>();
    // The handler holds the controller strongly for as long as the call keeps it.
    auto handle = [self](const InvestmentRecordModel& model) { self->getInvestmentRecordWithModel(model); };
    ticket_ = GatewayCall(services::phonePayrecord)
                  .value("user_id", userId)
                  .send(&URLDeal::getInvestmentRecordInfo, handle,
                        [handle](const InvestmentRecordModel& model, const std::string&) { handle(model); }, {});
    return true;
}

void GKZSlideSwitchDemoViewController::getInvestmentRecordWithModel(const InvestmentRecordModel& model) {
    // Exactly "success": this screen never took the upper-case form.
    if (model.status != std::optional<std::string>("success")) return;
    // Replaces the whole list with the reply's.
    muArray = model.user_chip_list;
}

int GKZSlideSwitchDemoViewController::numberOfTab(ui::SlideSwitchView&) { return 2; }

std::shared_ptr<ui::ViewController> GKZSlideSwitchDemoViewController::slideSwitchViewViewOfTab(ui::SlideSwitchView&,
                                                                                               int index) {
    // The tag is set each time a tab's controller is asked for: index 0 gives tag 0, index 1 gives
    // tag 1, and any other index gives null.
    if (index == 0) {
        vc1->tableViewTag = 0;
        return vc1;
    }
    if (index == 1) {
        vc2->tableViewTag = 1;
        return vc2;
    }
    return nullptr;
}

void GKZSlideSwitchDemoViewController::slideSwitchViewDidselectTab(ui::SlideSwitchView&, int index) {
    // Other indexes do nothing.
    if (index == 0) vc1->viewDidCurrentView();
    if (index == 1) vc2->viewDidCurrentView();
}

}  // namespace zt
