/*
 * Builds and drives a sideways picture pager out of a table turned a quarter turn. Each row holds
 * one picture and is W high, so page n starts at content offset y = n·W. index_ is the page the
 * arrows count from: the arrows set it and scroll there through showPage, a settled swipe sets it
 * from the offset, and a new list resets it when that page is gone. make() must be used, because
 * build needs the shared pointer that it hands to the table as source and delegate and, weakly, to
 * the arrows' taps.
 */
#include "projects/catalogue/PicturePager.h"

#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <numbers>

namespace zt {
namespace {

// Grey backing under each arrow picture, drawn at half opacity.
constexpr gfx::Color kArrowBacking = gfx::Color::rgb(140, 140, 140);

}  // namespace

std::shared_ptr<PicturePager> PicturePager::make(ui::View& into, double W, double P) {
    // Owned by a shared pointer before build runs, since build hands that pointer out.
    auto pager = std::make_shared<PicturePager>(W, P);
    pager->build(into, pager);
    return pager;
}

PicturePager::PicturePager(double W, double P) : width_(W), pagerHeight_(P) {}

PicturePager::~PicturePager() = default;

void PicturePager::build(ui::View& into, const std::shared_ptr<PicturePager>& self) {
    const double W = width_, P = pagerHeight_;
    // A table turned against the clock runs its rows from left to right: one picture per row.
    tableListView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, P, W}, ui::TableViewStyle::plain);
    // The frame was made P wide and W high, so after the quarter turn it covers W by P on screen.
    tableListView_->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
    // Centred on the W by P area at the top of into, so the turned table lies exactly over it.
    tableListView_->setCenter({W / 2, P / 2});
    // Paging makes a swipe stop on whole rows, which are whole pictures.
    tableListView_->setPagingEnabled(true);
    tableListView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableListView_->setShowsVerticalScrollIndicator(false);
    tableListView_->setDataSource(self);
    tableListView_->setDelegate(self);
    into.addSubview(tableListView_);
    // Shows the single placeholder page that the list starts with.
    tableListView_->reloadData();

    // Arrow sizes scale with W: at W = 320 each arrow is 29 wide and 48 high.
    const double arrowWidth = W * 29 / 320, arrowHeight = W * 3 / 20;
    // With W = 320 and P = 222, arrowY is 111 - 29 - 15 = 67.
    const double arrowY = P / 2 - arrowWidth - 15;
    auto arrow = [&](double x, const char* picture) {
        auto view = ui::View::create<ui::ImageView>(gfx::Rect{x, arrowY, arrowWidth, arrowHeight});
        view->setPicture(gfx::Assets::named(picture));
        view->setBackgroundColor(kArrowBacking);
        view->setAlpha(0.5);
        view->setCornerRadius(4);
        view->setClipsToBounds(true);
        view->setUserInteractionEnabled(true);
        into.addSubview(view);
        return view;
    };
    // The taps hold the pager only weakly, so the arrow views, which into keeps, do not keep the
    // pager alive.
    std::weak_ptr<PicturePager> weak = self;
    // The backward arrow, 18 from the left edge.
    backImageView_ = arrow(18, "形状-1-副本");
    backImageView_->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &PicturePager::BackForDetails)));
    // The forward arrow, 18 from the right edge: at W = 320 its x is 320 - 18 - 29 = 273.
    leftImageView_ = arrow(W - 18 - arrowWidth, "形状右");
    leftImageView_->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &PicturePager::toNextImage)));
}

void PicturePager::reloadHeadImageList(const std::vector<std::string>& list) {
    // An empty list keeps the old pictures, but it still reaches the arrow update below.
    if (!list.empty()) {
        listArray_ = list;
        tableListView_->reloadData();
        // The page shown and the arrows' count stay; but a shorter list may not have that page,
        // and would show a blank one: it starts on its first page then.
        const double lastPage = width_ * static_cast<double>(listArray_.size() - 1);
        if (index_ >= listArray_.size() || tableListView_->contentOffset().y > lastPage) {
            index_ = 0;
            tableListView_->setContentOffset({0, 0});
        }
    }
    setArrowsHidden();
}

void PicturePager::setArrowsHidden() {
    // With one page or none, both arrows are hidden; with two or more, both show.
    const bool single = listArray_.size() < 2;
    backImageView_->setHidden(single);
    leftImageView_->setHidden(single);
}

void PicturePager::BackForDetails() {
    if (listArray_.empty()) return;
    // Steps back and wraps from the first page to the last: with 4 pictures, 0 goes to 3.
    index_ = index_ == 0 ? listArray_.size() - 1 : index_ - 1;
    showPage();
}

void PicturePager::toNextImage() {
    if (listArray_.empty()) return;
    // Steps on and wraps from the last page to the first: with 4 pictures, 3 goes to 0.
    index_ = index_ + 1 >= listArray_.size() ? 0 : index_ + 1;
    showPage();
}

// Page n lies n·W down the turned table: index 2 with W = 320 scrolls to y = 640.
void PicturePager::showPage() { tableListView_->setContentOffset({0, width_ * static_cast<double>(index_)}); }

int PicturePager::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(listArray_.size()); }

std::shared_ptr<ui::TableViewCell> PicturePager::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(cellIdentifier);
    if (!cell) {
        // Only a new cell gets its turned page and picture view; reused cells keep them and are
        // found again by pictureTag.
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, cellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
        // The page is turned back with the clock so that its picture stands upright in the turned
        // table: W wide and P high on screen.
        const auto& content = cell->contentView();
        auto page = ui::View::create(gfx::Rect{0, 0, width_, pagerHeight_});
        page->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
        page->setCenter({pagerHeight_ / 2, width_ / 2});
        auto picture = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, width_, pagerHeight_});
        picture->setTag(pictureTag);
        page->addSubview(picture);
        content->addSubview(page);
    }
    // Found by its tag, so reused cells need no other bookkeeping; a cell without the picture view
    // is returned unfilled.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(pictureTag));
    if (picture && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < listArray_.size()) {
        const std::string& entry = listArray_[static_cast<std::size_t>(indexPath.row)];
        // A page asked for again with the picture it shows keeps it.
        if (picture->imageURL() != entry || !picture->displayedPicture()) {
            // Cleared first, so a reused cell does not show another row's picture while the new
            // one loads; the placeholder picture is passed with the address.
            picture->setPicture(nullptr);
            picture->setImageWithURL(entry, gfx::Assets::named(placeholderPicture));
        }
    }
    return cell;
}

// Each row is W high along the table's own axis, which is W wide on screen: one page for each
// picture.
double PicturePager::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return width_; }

void PicturePager::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (width_ <= 0 || listArray_.empty()) return;
    // Page from the offset: y = 650 with W = 320 gives 2.03, which becomes page 2 below.
    const double page = scrollView.contentOffset().y / width_;
    // Held within 0 to size - 1, so a negative offset settles on the first page and one past the
    // end on the last.
    index_ = std::min(listArray_.size() - 1, static_cast<std::size_t>(std::max(0.0, page)));
}

}  // namespace zt
