#pragma once
// The picture pager of the product views: a table turned a quarter turn, one row (W wide, P high)
// per picture, with a left and a right arrow over it. It starts with one placeholder page.
//
// - A new list of pictures keeps the page shown and the page the arrows count from, unless it has
//   no such page: then it starts on its first page. An empty list changes nothing.
// - The arrows show from the start, over the placeholder page too; each new list (an empty one
//   included) hides both when the pager holds one page or none and shows them with two or more.
//   They wrap round: left from the first page shows the last, right from the last the first.
// - A swipe settles on whole pages, and the arrows count on from the page it settled on.
//
// The owner view makes it with make(), which adds the table and the arrows to the view given; the
// pager is the table's data source and delegate and is kept alive by its owner. Main thread only.

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace zt {

class PicturePager : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* placeholderPicture = "图片加载失败-无";
    static constexpr const char* cellIdentifier = "cell";
    static constexpr int pictureTag = 101;

    static double pagerHeight(double screenHeight) { return screenHeight * 111 / 240; }

    // W wide and P high at the top of `into`.
    static std::shared_ptr<PicturePager> make(ui::View& into, double W, double P);
    PicturePager(double W, double P);
    ~PicturePager() override;

    void reloadHeadImageList(const std::vector<std::string>& list);
    void BackForDetails();
    void toNextImage();

    const std::vector<std::string>& listArray() const { return listArray_; }
    std::size_t index() const { return index_; }
    const std::shared_ptr<ui::TableView>& tableListView() const { return tableListView_; }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<ui::ImageView>& leftImageView() const { return leftImageView_; }

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void build(ui::View& into, const std::shared_ptr<PicturePager>& self);
    void showPage();
    void setArrowsHidden();

    double width_;
    double pagerHeight_;
    std::vector<std::string> listArray_{placeholderPicture};
    std::size_t index_ = 0;
    std::shared_ptr<ui::TableView> tableListView_;
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::ImageView> leftImageView_;
};

}  // namespace zt
