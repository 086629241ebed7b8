/*
 * Lays out the about screen inside a scroll view. The AboutUsView holds a three-column share grid
 * in its share area, with the maker name and firm profile below it. initData() builds the grid's
 * items from targets, numbered in order. shareAtIndex() maps an index to its target and then
 * chooses SMS, the share kit's editor, or a direct post.
 */
#include "account/about/AboutViewController.h"
#include "net/FirmSettings.h"

#include "account/about/MenuItemCell.h"
#include "app/ScreenLayout.h"
#include "net/ToolOperationUi.h"
#include "platform/gfx/Font.h"
#include "platform/kits/ShareKit.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace zt {
namespace {

// The same grey as the about view's labels and dividers.
constexpr gfx::Color grey = AboutUsView::grey();
// The upper bound for measuring the profile text, and the cap on its label's height.
constexpr double profileMaxHeight = 999;

}  // namespace

AboutViewController::AboutViewController() = default;
AboutViewController::~AboutViewController() = default;

void AboutViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    initView();
    initData();
}

// Fits three items across with 60 points left over. A 320-wide screen gives (320 - 60) / 3 =
// 86.67, and a 375-wide one gives 105.
double AboutViewController::itemSide() { return (ui::Screen::main().size().width - 60) / 3; }

double AboutViewController::makerY(double screenWidth, double aboutBottom, double scaleY) {
    // Only widths of exactly 320 and 375 get their own offsets; every other width subtracts 220.
    // For example, with aboutBottom 568 and scaleY 1, a 320-wide screen gives 518 and a 414-wide
    // one gives 348.
    if (screenWidth == 320) return (aboutBottom - 50) * scaleY;
    if (screenWidth == 375) return (aboutBottom - 150) * scaleY;
    return (aboutBottom - 220) * scaleY;
}

double AboutViewController::profileHeight(const std::string& text, double width) {
    const gfx::Size size =
        ToolOperationUi::getSizeWithStringFontViewSize(text, gfx::Font::system(13), {width, profileMaxHeight});
    // Text taller than 999 points is cut to that height.
    return std::min(size.height, profileMaxHeight);
}

void AboutViewController::initView() {
    const auto s = screenlayout::scale();
    const gfx::Size screen = ui::Screen::main().size();
    auto root = view();

    scrollView_ = ui::View::create<ui::ScrollView>(root->bounds());
    // Screens 480 points tall get 190 points of extra scrolling; all others get 100.
    scrollView_->setContentSize({0, screen.height + (screen.height == 480 ? 190 : 100)});
    root->addSubview(scrollView_);

    aboutUsView_ = ui::View::create<AboutUsView>(gfx::Rect{0, 0, 320 * s.x, 568 * s.y});
    // The children are built after create(), once the view is owned, as creatChildView() requires.
    aboutUsView_->creatChildView();
    scrollView_->addSubview(aboutUsView_);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->minimumLineSpacing = 0;
    // The grid is placed in the share area's coordinates, 5 design points above its top edge.
    collectionView_ = ui::View::create<ui::CollectionView>(gfx::Rect{0, -5 * s.y, 300 * s.x, 200 * s.y}, layout);
    collectionView_->setBackgroundColor(gfx::Color::clear());
    collectionView_->registerClassForCellWithReuseIdentifier<MenuItemCell>(reuseIdentifier);
    collectionView_->setDataSource(sharedAs<AboutViewController>());
    collectionView_->setDelegate(sharedAs<AboutViewController>());
    aboutUsView_->shareView->addSubview(collectionView_);

    // The about view is 568 design points tall, so this value is 568 scaled by y.
    const double aboutBottom = aboutUsView_->frame().maxY();
    makerView_ = ui::View::create(gfx::Rect{0, makerY(screen.width, aboutBottom, s.y), 320 * s.x, 100 * s.y});
    auto maker = ui::View::create<ui::Label>(gfx::Rect{18 * s.x, 0, 276 * s.x, 21 * s.y});
    maker->setText(makerName);
    maker->setTextColor(grey);
    maker->setFont(gfx::Font::system(17));
    makerView_->addSubview(maker);
    const double width = 276 * s.x;
    profileLabel_ = ui::View::create<ui::Label>(
        gfx::Rect{18 * s.x, (maker->frame().maxY() + 10) * s.y, width, profileHeight(firmProfile, width)});
    profileLabel_->setText(firmProfile);
    profileLabel_->setTextColor(grey);
    profileLabel_->setFont(gfx::Font::system(13));
    profileLabel_->setNumberOfLines(0);
    makerView_->addSubview(profileLabel_);
    scrollView_->addSubview(makerView_);
}

void AboutViewController::initData() {
    // The items are filled once; a second call keeps them and skips the reload.
    if (!array_collectionView_.empty()) return;
    int n = 1;
    // Each target becomes an item with its title and a 1-based number as text: the first target
    // gets "1" and the second gets "2".
    for (const Target& t : targets) array_collectionView_.push_back(UnitMenuItem{t.title, std::to_string(n++)});
    collectionView_->reloadData();
}

int AboutViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(array_collectionView_.size());
}

std::shared_ptr<ui::CollectionViewCell> AboutViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    return itemCell(collectionView, indexPath, reuseIdentifier, array_collectionView_,
                    &MenuItemCell::showDataOnViewWithModel);
}

gfx::Size AboutViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                          ui::CollectionViewFlowLayout&,
                                                                          const ui::IndexPath&) {
    // The items are square; with the zero insets and spacing below, they sit edge to edge.
    return {itemSide(), itemSide()};
}

gfx::EdgeInsets AboutViewController::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                ui::CollectionViewFlowLayout&, int) {
    return {0, 0, 0, 0};
}

double AboutViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                   ui::CollectionViewFlowLayout&, int) {
    return 0;
}

double AboutViewController::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    return 0;
}

void AboutViewController::shareAtIndex(int index) {
    // An index outside targets shares nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= targets.size()) return;
    const Target& target = targets[static_cast<std::size_t>(index)];
    const std::string platform = target.platform;
    // A target without a platform means SMS.
    if (platform.empty()) {
        showSMSPicker();
        return;
    }
    auto kit = kits::ShareKit::shared();
    // Only Sina opens the share kit's editor, with this controller as its delegate; every other
    // platform is posted to directly.
    if (platform == kits::SharePlatform::sina) {
        kit->openEditor(platform, target.text, shareImage, sharedAs<AboutViewController>(), true);
        return;
    }
    postToPlatform(platform, target.text, shareImage);
}

std::string AboutViewController::smsBody() const {
    // The message is smsFormat followed by the firm's web address from FirmSettings.
    return std::string(smsFormat) + zt::FirmSettings::current().firmWebAddress;
}

}  // namespace zt
