#pragma once
// The home tab "首页", titled "紫桐": the banner (HeaderView) as the header of the project list, and
// the projects page by page (15 a page), each as a card (HomeTableViewCell). Neither list needs a
// logged-in user.
//
// - Banner: "morve.app.api.getmainlogo", asked at each appearance until a reply has brought
//   pictures; after that never again. A refusal toasts its "message_desc"; a transport failure is
//   silent.
// - List: "morve.app.api.chiphome" through the paged list (PagedList): each appearance starts a
//   pull-down (page 1), a pull-up asks for the page after the last one answered (an empty page too,
//   so pulls at the end ask for ever higher pages); an empty page 1 empties the list. A refusal or a
//   transport failure only ends the refreshing: the rows stay and nothing is shown. A pull-down
//   starts the numbering again whatever its outcome, so the pull-up after a failed one asks for
//   page 1, which replaces the rows.
// - A row opens the project detail (routes::detailsViewController) with its record, tab bar hidden.
// - The banner slides only while the tab is on screen.
// - rollHeaderIV pages a scroll view that the screen never creates, so it moves nothing; nothing
//   calls it.

#include "app/ZQViewController.h"
#include "net/CrowdInfoModel.h"
#include "net/CrowdListModel.h"
#include "net/PagedList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace zt {

class HeaderView;

class HomeViewController : public ZQViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr int tableTag = 153;
    static constexpr int pageSize = 15;
    static constexpr const char* cellIdentifier = "homeCell";

    HomeViewController();
    ~HomeViewController() override;

    // The project rows in display order, page after page.
    const std::vector<CrowdInfoModel>& crowdProjects() const { return list_.rows(); }
    // The banner's picture addresses; only grows.
    const std::vector<std::string>& headList() const { return headList_; }
    // The page the next pull-up asks for: 1 from the start of a pull-down.
    int page() const { return list_.nextPage(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HeaderView>& headerView() const { return headerView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setupNav();
    void initView();
    // Attaches the pull-down and load-more controls (once) and starts a pull-down.
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();

    // Asks for the banner while it has no pictures (and no request is under way).
    void updateHeadData();
    void getHeadListWithNetWork();
    void dealHeadPicList(const CrowdListModel& model);

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Pushes the project detail for the record, tab bar hidden.
    void openProject(const CrowdInfoModel& record);

    // One screen width on, animated; from the third page back to the first. Nothing calls it, and
    // without the scroll view (the screen makes none) nothing moves.
    void rollHeaderIV();
    // Where rollHeaderIV takes a pager showing `offsetX` in pages `pageWidth` wide.
    static double rollHeaderOffset(double offsetX, double pageWidth);

private:
    void crowdFundingListChanged(const PagedList<CrowdInfoModel>::Change& change);

    PagedList<CrowdInfoModel> list_{pageSize};
    std::vector<std::string> headList_;
    GatewayTicket headTicket_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<HeaderView> headerView_;
    // The pager rollHeaderIV moves; never made.
    std::shared_ptr<ui::ScrollView> headerScrollView_;
};

}  // namespace zt
