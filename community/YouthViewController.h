#pragma once
// The community feed: sample posts, one row each (YouthListTableViewCell), under the collapsible
// two-page filter strip (YouthItemView). A tap on a post pushes its detail with that very record.
// The tab bar keeps one feed but shows it in no tab; whoever shows it puts it in a navigation
// stack, whose bar the feed styles each time it appears.
//
// Every appearance appends ten more sample posts, and the table is told of them. A row's height
// comes from its post's first picture: the height stored in the post once known, else the
// placeholder's at the full width. Each height query starts a load of that picture into a hidden
// image view of its own; when the load ends (the picture, or the placeholder when it failed) the
// height is stored in the post and the row is reloaded. The row reports its picture's height too
// while the post has none stored. Reloads asked for by picture loads wait for the next pass of the
// main loop: a picture in the cache answers while the table is still asking for heights or laying
// out its rows. Rows are only ever appended, so a row's index path always names the same post.

#include "app/ZQViewController.h"
#include "community/YouthListTableViewCell.h"
#include "community/core/YouthListModel.h"
#include "community/strip/YouthItemView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zt {

class YouthViewController : public ZQViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public reloadCellDelegate,
                            public YouthItemDelegate {
public:
    static constexpr int tableTag = 101;
    static constexpr const char* cellIdentifier = "cellbhg";
    static constexpr const char* placeholderImage = "图片加载失败";
    static constexpr const char* barBackgroundImage = "状态栏";
    static constexpr gfx::Color barTint() { return gfx::Color::rgb(218, 216, 219); }

    YouthViewController();
    ~YouthViewController() override;

    // The posts in the order added; one row each. The detail and the rows share the records.
    std::vector<std::shared_ptr<YouthListModel>> dataList;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The filter strip, made on first use (collapsed: only its open button's band shows).
    std::shared_ptr<YouthItemView> itemView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    // Appends a batch of sample posts and hands the strip its sample lists.
    void initData();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // At the next pass of the main loop, when the row is in view: its post takes the picture
    // height and the row is reloaded. Nothing happens for a row out of view.
    void reloadCellHeight(const ui::IndexPath& indexPath, std::int64_t height) override;
    // Opens the strip over the top of the list while the open button is selected, else collapses it.
    void openItem(ui::Button& openBtn) override;

private:
    void styleNavigationBar();
    void applyReloadCell(const ui::IndexPath& indexPath, std::int64_t height);
    void startHeightLoad(const std::shared_ptr<YouthListModel>& post, const ui::IndexPath& indexPath,
                         const std::string& address, const gfx::PictureRef& placeholder);
    void heightLoaded(const std::shared_ptr<ui::ImageView>& hidden, const std::shared_ptr<YouthListModel>& post,
                      const ui::IndexPath& indexPath);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<YouthItemView> itemView_;
    // The hidden image views of the height queries whose loads have not ended yet.
    std::vector<std::shared_ptr<ui::ImageView>> heightLoads_;
};

}  // namespace zt
