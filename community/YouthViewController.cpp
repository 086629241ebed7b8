/*
 * Runs the community feed's screen. Loading builds the table and the collapsed strip once. Each
 * appearance restyles the bar and appends a batch of posts after the old rows. A height query
 * answers at once from the post and also starts a hidden picture load. When that load ends, the
 * whole-point height goes into the post and a row reload is queued on the main loop. heightLoads_
 * keeps the hidden views alive, and weak pointers in both callbacks let late answers fall away
 * once the controller is gone.
 */
#include "community/YouthViewController.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "community/core/YouthSampleData.h"
#include "community/detail/YouthDetailViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace zt {

YouthViewController::YouthViewController() = default;

YouthViewController::~YouthViewController() = default;

void YouthViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    // Starts the list empty so that the first appearance's initData counts its new rows from 0.
    dataList.clear();
    initView();
}

void YouthViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    styleNavigationBar();
    initData();
}

void YouthViewController::styleNavigationBar() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto bar = navigation->navigationBar();
    bar->setShadowImage(nullptr);
    bar->setBarTintColor(barTint());
    bar->setTintColor(gfx::Color::white());
    auto title = bar->titleTextAttributes();
    title.color = gfx::Color::white();
    bar->setTitleTextAttributes(title);
    bar->setBackgroundImage(gfx::Assets::named(barBackgroundImage));
    // The feed's view never runs under the bars; a screen above it may have left the bar
    // translucent, which here would let the list slide under it.
    if (bar->isTranslucent()) {
        bar->setTranslucent(false);
        // The navigation view lays out again so the content frame follows the now opaque bar.
        navigation->view()->setNeedsLayout();
    }
}

void YouthViewController::initView() {
    const YouthMetrics m = YouthMetrics::current();
    auto self = sharedAs<YouthViewController>();
    // Sized from the screen once at load; a later change of screen size leaves this frame as it
    // is.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, m.W, m.H - 64});
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setTag(tableTag);
    // The controller serves as both data source and delegate, cast from one shared pointer to
    // itself.
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    // Over the table's top: collapsed, only its open button's band shows.
    view()->addSubview(itemView());
}

std::shared_ptr<YouthItemView> YouthViewController::itemView() {
    // Built once; the table setup, initData and openItem all get this same strip.
    if (!itemView_) {
        const YouthMetrics m = YouthMetrics::current();
        const double height = YouthLayout::stripHeight(m.W, m.sx, m.sy);
        // The strip's bottom edge sits at 25 scaled points, so only that band is in view until
        // openItem moves it.
        itemView_ = YouthItemView::initWithFrame({0, YouthLayout::stripCollapsedY(m.W, m.sx, m.sy), m.W, height});
        itemView_->setDelegate(std::static_pointer_cast<YouthItemDelegate>(sharedAs<YouthViewController>()));
    }
    return itemView_;
}

void YouthViewController::initData() {
    // The row the batch starts at: with 10 posts already listed, the new ones become rows 10 to
    // 19.
    const int first = static_cast<int>(dataList.size());
    auto batch = YouthSampleData::posts(YouthSampleData::pictureHost());
    dataList.insert(dataList.end(), batch.begin(), batch.end());
    auto strip = itemView();
    strip->firstView()->updateWithItemList(YouthSampleData::firstPageItems());
    strip->secondView()->updateWithItemList(YouthSampleData::secondPageItems());

    // The table learns of the new posts, so that they show and its row count stays with the list.
    if (!tableView_) return;
    std::vector<ui::IndexPath> added;
    // One index path per appended post, all in section 0, from first up to the new end of the
    // list.
    for (int row = first; row < static_cast<int>(dataList.size()); ++row) added.push_back(ui::IndexPath::forRow(row, 0));
    tableView_->insertRowsAtIndexPaths(added, ui::TableViewRowAnimation::none);
}

// There is a single section, so the section argument is ignored.
int YouthViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataList.size()); }

std::shared_ptr<ui::TableViewCell> YouthViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    // A reused cell still carries an older row's index path, delegate and model; each is
    // overwritten before the cell is returned.
    auto cell = tableView.dequeueReusableCell<YouthListTableViewCell>(cellIdentifier);
    if (!cell) cell = std::make_shared<YouthListTableViewCell>(cellIdentifier);
    cell->indexPath = indexPath;
    cell->setDelegate(std::static_pointer_cast<reloadCellDelegate>(sharedAs<YouthViewController>()));
    // at() throws for a row past the end of the list.
    cell->model = dataList.at(static_cast<std::size_t>(indexPath.row));
    // Lays the cell out again so that it draws the model it was just given.
    cell->setNeedsLayout();
    return cell;
}

double YouthViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const YouthMetrics m = YouthMetrics::current();
    const auto& post = dataList.at(static_cast<std::size_t>(indexPath.row));
    auto placeholder = gfx::Assets::named(placeholderImage);
    // Every query for a post with a picture starts a load, whether or not the post already has its
    // height stored.
    if (auto address = YouthLayout::firstPictureAddress(*post)) startHeightLoad(post, indexPath, *address, placeholder);
    // Example: width 320, sy 1, nothing stored, placeholder 100×50: 320·50/100 + 156 = 316. With
    // no placeholder asset the size is zero, which gives 0 + 156.
    return YouthLayout::feedRowHeight(*post, placeholder ? placeholder->size() : gfx::Size{}, m.W, m.sy);
}

void YouthViewController::startHeightLoad(const std::shared_ptr<YouthListModel>& post, const ui::IndexPath& indexPath,
                                          const std::string& address, const gfx::PictureRef& placeholder) {
    // Never shown; kept until its load ends, since an image view that has gone hears no answer.
    auto hidden = std::make_shared<ui::ImageView>();
    // The vector owns the view and the callback holds it only weakly, so removing it from the
    // vector in heightLoaded releases it.
    heightLoads_.push_back(hidden);
    std::weak_ptr<YouthViewController> weak = sharedAs<YouthViewController>();
    std::weak_ptr<ui::ImageView> weakHidden = hidden;
    // The post and the index path travel with the callback, so the answer reaches this post even
    // if the table has since reused the cell.
    hidden->setImageWithURL(address, placeholder, [weak, weakHidden, post, indexPath](gfx::PictureRef) {
        auto self = weak.lock();
        auto view = weakHidden.lock();
        // If the controller is gone, or the view has already been released, the answer is dropped.
        if (self && view) self->heightLoaded(view, post, indexPath);
    });
}

void YouthViewController::heightLoaded(const std::shared_ptr<ui::ImageView>& hidden,
                                       const std::shared_ptr<YouthListModel>& post, const ui::IndexPath& indexPath) {
    // Once removed here, the view stays alive only through the caller's reference until this call
    // returns.
    std::erase(heightLoads_, hidden);
    // What the view holds now: the picture, or the placeholder when the load failed.
    const auto picture = hidden->picture();
    // Example: W 320 and a 640×960 picture give 320·960/640 = 480. With no picture the height is
    // 0.
    const double shown = picture ? YouthLayout::displayHeight(YouthMetrics::current().W, picture->size()) : 0;
    // Cut to whole points: 213.9 becomes 213.
    const std::int64_t height = YouthLayout::wholePoints(shown);
    // An unchanged height needs no reload. This also ends the cycle in which a reload asks for the
    // height, which starts a load, which ends here.
    if (height == post->height) return;
    post->height = height;
    reloadCellHeight(indexPath, height);
}

void YouthViewController::reloadCellHeight(const ui::IndexPath& indexPath, std::int64_t height) {
    std::weak_ptr<YouthViewController> weak = sharedAs<YouthViewController>();
    // The weak pointer lets the controller go before the posted task runs; the task then does
    // nothing.
    fnd::RunLoop::main().post([weak, indexPath, height] {
        if (auto self = weak.lock()) self->applyReloadCell(indexPath, height);
    });
}

void YouthViewController::applyReloadCell(const ui::IndexPath& indexPath, std::int64_t height) {
    // Checked again when the task runs, since the table or the list may have changed after
    // posting.
    if (!tableView_ || indexPath.row < 0 || indexPath.row >= static_cast<int>(dataList.size())) return;
    const auto visible = tableView_->indexPathsForVisibleRows();
    if (std::find(visible.begin(), visible.end(), indexPath) == visible.end()) return;
    // Callers other than heightLoaded may not have stored the height yet; for them, this is where
    // the post takes it.
    dataList[static_cast<std::size_t>(indexPath.row)]->height = height;
    // The reload makes the table ask for this row's height again, and the answer now uses the
    // stored height.
    tableView_->reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::none);
}

void YouthViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto navigation = navigationController();
    // A tap with no navigation stack, or on a row outside the list, does nothing.
    if (!navigation || indexPath.row < 0 || indexPath.row >= static_cast<int>(dataList.size())) return;
    auto detail = std::make_shared<YouthDetailViewController>();
    // Hands over the list's own shared pointer to the post.
    detail->setModel(dataList[static_cast<std::size_t>(indexPath.row)]);
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, true);
}

void YouthViewController::openItem(ui::Button& openBtn) {
    const YouthMetrics m = YouthMetrics::current();
    // Only the strip moves; its height stays the same, and the table beneath neither moves nor
    // resizes.
    itemView()->setY(openBtn.isSelected() ? 0 : YouthLayout::stripCollapsedY(m.W, m.sx, m.sy));
}

}  // namespace zt
