/*
 * Runs the invitation page. A grid of share targets sits on top, with a strip and a tappable
 * friend row below it; the row opens the friend picker for the same project. Each view is built
 * lazily by a getter that places it under or beside the one before it, so asking for any view
 * first builds the views it depends on. The share link is rebuilt whenever the page appears. Each
 * target case of shareAtIndex hands that link to the share kit, except SMS, which opens its own
 * picker.
 */
#include "friends/invite/ShareViewController.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "friends/FriendScreens.h"
#include "friends/invite/InviteLink.h"
#include "net/FirmSettings.h"
#include "friends/invite/ShareItemCell.h"
#include "friends/invite/ZhuliFriendViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/kits/ShareKit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace zt {

namespace {

using friendscreens::layoutScale;

// This is read fresh each time, so sizes follow the current screen width.
double screenWidth() { return ui::Screen::main().size().width; }

// The side of a grid item (its height is 20 more, for the title).
double itemSide() { return (screenWidth() - 68 * layoutScale().x) / 3; }

}  // namespace

ShareViewController::ShareViewController() = default;
ShareViewController::~ShareViewController() = default;

void ShareViewController::setCrowdInfomodel(const CrowdDetailInfoModel& model) {
    // The model is copied into a shared const object, which chooseFriend later hands to the picker
    // page.
    crowdInfomodel = std::make_shared<const CrowdDetailInfoModel>(model);
}

void ShareViewController::viewDidLoad() {
    // The views are added before the target list is filled, and the grid reads shareArray_ through
    // this controller when initData reloads it.
    ZQViewController::viewDidLoad();
    initView();
    initData();
}

void ShareViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    navigationItem()->setRightBarButtonItem(nullptr);
    // Built again each time: the user's code or the project may have changed meanwhile.
    shareUrl_ = buildShareUrl();
}

std::string ShareViewController::buildShareUrl() const {
    const FirmSettings& settings = FirmSettings::current();
    // A user without an invitation code, or a page with no project model, puts an empty value in
    // the link instead of stopping.
    const std::string code = Session::user().invitation_code.value_or("");
    const std::string project = crowdInfomodel ? crowdInfomodel->projectId.value_or("") : std::string();
    return invitationLink(settings.invitePageEndpoint(), settings.businessId, code, project);
}

void ShareViewController::initView() {
    setTitle(pageTitle);
    view()->setBackgroundColor(gfx::Color::white());
    view()->addSubview(collectionView());
    view()->addSubview(lineLabel());
    view()->addSubview(backView());
    backView()->addSubview(friendImageView());
    backView()->addSubview(titleLabel());
    backView()->addSubview(trigeImage());
    backView()->addSubview(friendBtn());
}

void ShareViewController::initData() {
    // Each target uses its title as its picture name too, so every title has to name an asset; the
    // grid shows them in the order of targetTitles.
    for (const char* title : targetTitles) shareArray_.push_back(ShareModel{title, title});
    collectionView()->reloadData();
}

const std::shared_ptr<ui::CollectionView>& ShareViewController::collectionView() {
    if (!collectionView_) {
        const auto scale = layoutScale();
        // The height leaves room for two rows of items, each 20 taller than wide, plus the scaled
        // 12-point inset twice. At 375 wide with scale 1 the side is (375 - 68) / 3 = 102.3, so
        // the height is 2 × 122.3 + 24 = 268.7.
        const double height = 2 * (itemSide() + 20) + 2 * 12 * scale.y;
        collectionView_ = ui::View::create<ui::CollectionView>(gfx::Rect{0, 20 * scale.y, screenWidth(), height},
                                                               std::make_shared<ui::CollectionViewFlowLayout>());
        collectionView_->setBackgroundColor(gfx::Color::white());
        collectionView_->registerClassForCellWithReuseIdentifier<ShareItemCell>(reuseIdentifier);
        collectionView_->setDataSource(sharedAs<ShareViewController>());
        collectionView_->setDelegate(sharedAs<ShareViewController>());
    }
    return collectionView_;
}

const std::shared_ptr<ui::Label>& ShareViewController::lineLabel() {
    if (!lineLabel_) {
        const auto scale = layoutScale();
        lineLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{0, collectionView()->frame().maxY() + 60 * scale.y, screenWidth(), 10 * scale.y});
        lineLabel_->setBackgroundColor(hudBackground());
    }
    return lineLabel_;
}

const std::shared_ptr<ui::View>& ShareViewController::backView() {
    if (!backView_) {
        // The row starts at the strip's bottom; the icon, title, arrow image and button are all
        // placed in its coordinates.
        backView_ = ui::View::create(gfx::Rect{0, lineLabel()->frame().maxY(), screenWidth(), 70 * layoutScale().y});
    }
    return backView_;
}

const std::shared_ptr<ui::ImageView>& ShareViewController::friendImageView() {
    if (!friendImageView_) {
        const auto scale = layoutScale();
        friendImageView_ = ui::View::create<ui::ImageView>(
            gfx::Rect{80 * scale.x, 15 * scale.y, 40 * scale.x, 40 * scale.x});
        friendImageView_->setPicture(gfx::Assets::named("我的好友"));
        friendImageView_->setContentMode(gfx::ContentMode::aspectFit);
    }
    return friendImageView_;
}

const std::shared_ptr<ui::Label>& ShareViewController::titleLabel() {
    if (!titleLabel_) {
        const auto scale = layoutScale();
        titleLabel_ = ui::View::create<ui::Label>(
            gfx::Rect{friendImageView()->frame().maxX() + 10 * scale.x, 25 * scale.y, 90 * scale.y, 20 * scale.y});
        titleLabel_->setText(friendRowTitle);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::ImageView>& ShareViewController::trigeImage() {
    if (!trigeImage_) {
        const auto scale = layoutScale();
        trigeImage_ = ui::View::create<ui::ImageView>(
            gfx::Rect{titleLabel()->frame().maxX() + 10 * scale.x, 25 * scale.y, 20 * scale.x, 20 * scale.x});
    }
    return trigeImage_;
}

const std::shared_ptr<ui::Button>& ShareViewController::friendBtn() {
    if (!friendBtn_) {
        // The button covers the whole friend row, so a tap anywhere on it opens the picker. It is
        // added last in initView, so it lies above the icon and labels.
        friendBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom, backView()->bounds());
        // The action holds the page weakly, so the button does not keep its own page alive.
        std::weak_ptr<ShareViewController> weak = sharedAs<ShareViewController>();
        friendBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &ShareViewController::chooseFriend));
    }
    return friendBtn_;
}

int ShareViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(shareArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> ShareViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    return itemCell(collectionView, indexPath, reuseIdentifier, shareArray_, &ShareItemCell::updateWithModel);
}

gfx::Size ShareViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                          ui::CollectionViewFlowLayout&,
                                                                          const ui::IndexPath&) {
    // This must match the item height counted into the grid's frame: side wide and side + 20 high.
    return {itemSide(), itemSide() + 20};
}

gfx::EdgeInsets ShareViewController::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                ui::CollectionViewFlowLayout&, int) {
    const auto scale = layoutScale();
    // The insets are 12 scaled points above the items and 17 on each side, with nothing below.
    return {12 * scale.y, 17 * scale.x, 0, 17 * scale.x};
}

void ShareViewController::postToPlatform(std::string_view platform) {
    // Every target posted through the kit carries the same text and image; only the platform and
    // the link data set before the post differ.
    ShareGridViewController::postToPlatform(platform, shareText, shareImage);
}

void ShareViewController::shareAtIndex(int index) {
    auto kit = kits::ShareKit::shared();
    namespace platform = kits::SharePlatform;
    switch (index) {
    case weChatFriends:
        // The message type and the platform data are set before the post, so the post goes out as
        // a web page carrying the link built in viewWillAppear.
        kit->setWeChatMessageType(kits::WeChatMessageType::webPage);
        kit->setPlatformData(platform::weChatSession, shareTitle, shareUrl_);
        postToPlatform(platform::weChatSession);
        break;
    case weChatMoments:
        kit->setWeChatMessageType(kits::WeChatMessageType::webPage);
        kit->setPlatformData(platform::weChatTimeline, shareTitle, shareUrl_);
        postToPlatform(platform::weChatTimeline);
        break;
    case qqFriends:
        kit->setQQMessageType(kits::QQMessageType::news);
        kit->setPlatformData(platform::qq, shareTitle, shareUrl_);
        postToPlatform(platform::qq);
        break;
    case qqZone:
        // QQ zone has no message type of its own: it goes by the QQ one.
        kit->setQQMessageType(kits::QQMessageType::news);
        kit->setPlatformData(platform::qzone, shareTitle, shareUrl_);
        postToPlatform(platform::qzone);
        break;
    // SMS leaves the share kit untouched and opens its own picker.
    case sms: showSMSPicker(); break;
    case sinaWeibo:
        // The link alone: the editor lets the user write the rest.
        kit->openEditor(platform::sina, shareUrl_, shareImage, sharedAs<ShareViewController>(), true);
        break;
    // An index outside the listed targets does nothing.
    default: break;
    }
}

// The fixed text is followed directly by the link, with nothing between them.
std::string ShareViewController::smsBody() const { return std::string(shareText) + shareUrl_; }

void ShareViewController::chooseFriend() {
    auto picker = std::make_shared<ZhuliFriendViewController>();
    // This is set before the push so that the bottom bar is hidden while the picker shows.
    picker->hidesBottomBarWhenPushed = true;
    picker->crowdInfomodel = crowdInfomodel;
    // Without a navigation controller, the picker is built and then dropped.
    if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

}  // namespace zt
