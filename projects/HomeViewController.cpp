/*
 * Runs the home tab: projects fetched page by page into a PagedList and shown through a table that
 * this controller feeds as data source and delegate, with the banner header above them. The
 * constructor connects the list to the "chiphome" call. viewDidLoad builds the table and the
 * header, and then each appearance starts a pull-down and asks for the banner while it still has
 * no pictures. List changes come back through crowdFundingListChanged, which hands them to the
 * shared paged-table helper. Banner replies add picture addresses to headList_ and pass the whole
 * list to the header, and a selected row pushes the project detail.
 */
#include "projects/HomeViewController.h"

#include "app/PagedTable.h"
#include "app/Routes.h"
#include "common/KQActionManager.h"
#include "net/HeadPicListModel.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "projects/home/HeaderView.h"
#include "projects/home/HomeTableViewCell.h"

#include <cmath>

namespace zt {

// The list gets three things: a function that builds a fresh call for each page, the reply parser,
// and the step that turns a parsed reply's result into rows.
HomeViewController::HomeViewController() {
    list_.fetchFromGateway(
        [] { return GatewayCall(services::chiphome); },
        &URLDeal::getCrowdListWithJsonInfo,
        [](const CrowdListModel& reply) { return recordsFromList<CrowdInfoModel>(reply.result); });
    // The page number moves on with every reply, also an empty one.
    list_.setAfterEmptyPage(PagedList<CrowdInfoModel>::AfterEmptyPage::askNext);
}

HomeViewController::~HomeViewController() = default;

// The order matters: setupRefresh attaches to tableView_, which initView creates.
void HomeViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setupNav();
    initView();
    setupRefresh();
}

// Each appearance starts a pull-down, so page 1 is asked for again and replaces the rows. It also
// asks for the banner if it is still empty.
void HomeViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    setupRefresh();
    updateHeadData();
    headerView_->setAutoScrollHeld(false);
}

void HomeViewController::viewDidDisappear(bool animated) {
    ZQViewController::viewDidDisappear(animated);
    if (headerView_) headerView_->setAutoScrollHeld(true);
}

// This runs only from viewDidLoad, so the banner addresses start empty once and after that only
// grow.
void HomeViewController::setupNav() {
    headList_.clear();
    setTitle("紫桐");
}

void HomeViewController::initView() {
    // The list's callback holds the controller only weakly. list_ is a member, so a strong hold
    // would keep the controller alive through its own member.
    std::weak_ptr<HomeViewController> weak = sharedAs<HomeViewController>();
    list_.setOnChange(fnd::weakCall(weak, &HomeViewController::crowdFundingListChanged));

    // The container puts the view below the navigation bar and above the tab bar: the list fills it.
    tableView_ = ui::View::create<ui::TableView>(view()->bounds(), ui::TableViewStyle::plain);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    tableView_->setDataSource(sharedAs<HomeViewController>());
    tableView_->setDelegate(sharedAs<HomeViewController>());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    view()->addSubview(tableView_);

    // The banner spans the full screen width, and its height follows the screen height.
    const gfx::Size screen = ui::Screen::main().size();
    headerView_ = ui::View::create<HeaderView>(
        gfx::Rect{0, 0, screen.width, HeaderView::headerHeightForScreenHeight(screen.height)});
    // Not on screen yet: the banner slides from the first appearance on.
    headerView_->setAutoScrollHeld(true);
    tableView_->setTableHeaderView(headerView_);
    tableView_->setTag(tableTag);
}

void HomeViewController::setupRefresh() {
    pagedtable::attachAndPullDown(*tableView_, std::weak_ptr<HomeViewController>(sharedAs<HomeViewController>()));
}

void HomeViewController::headerRereshing() { list_.reload(); }

void HomeViewController::footerRereshing() { list_.loadMore(); }

void HomeViewController::crowdFundingListChanged(const PagedList<CrowdInfoModel>::Change& change) {
    // A refused or unanswered page only ends the refreshing: the rows on screen stay, unexplained.
    pagedtable::show(*tableView_, change, *this, pagedtable::FailedPage::silent());
}

// A banner reply that carried no picture addresses leaves headList_ empty, so the next appearance
// asks again. Once addresses have arrived, no further request is made.
void HomeViewController::updateHeadData() {
    if (headList_.empty() && !headTicket_.pending()) getHeadListWithNetWork();
}

void HomeViewController::getHeadListWithNetWork() {
    auto self = sharedAs<HomeViewController>();
    // Both callbacks hold the controller strongly, so it stays alive until the reply or the
    // refusal is handled.
    headTicket_ = GatewayCall(services::getmainlogo)
                      .refusal(Refusal::messageDesc)
                      .send(
                          &URLDeal::getCrowdListWithJsonInfo,
                          [self](const CrowdListModel& model) { self->dealHeadPicList(model); },
                          [self](const CrowdListModel&, const std::string& message) { self->toast(message); });
}

// Only items with a picurl count. For example, a reply of three items, one without an address,
// adds two addresses, and the header is given the whole list. A reply that adds nothing returns
// before the header is touched.
void HomeViewController::dealHeadPicList(const CrowdListModel& model) {
    const auto items = recordsFromList<HeadPicListModel>(model.result);
    std::vector<std::string> added;
    for (const auto& item : items) {
        // The banner shows addresses; an item without one has nothing to show.
        if (item.picurl) added.push_back(*item.picurl);
    }
    if (added.empty()) return;
    headList_.insert(headList_.end(), added.begin(), added.end());
    headerView_->updateDataWithList(headList_);
}

int HomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(crowdProjects().size());
}

std::shared_ptr<ui::TableViewCell> HomeViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& indexPath) {
    // A new card for every row, as the list has always done; the table keeps only a few spare.
    auto cell = std::make_shared<HomeTableViewCell>(ui::TableViewCellStyle::defaultStyle, cellIdentifier);
    const auto& rows = crowdProjects();
    // An index outside the rows gets an empty card instead of reading past the vector.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        cell->setModel(rows[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

double HomeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Every row has the same height, and it depends only on the screen width.
    return HomeTableViewCell::rowHeightForScreenWidth(ui::Screen::main().size().width);
}

void HomeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The record the card on screen shows, so a reload meanwhile cannot open another project.
    if (auto cell = std::dynamic_pointer_cast<HomeTableViewCell>(tableView.cellForRowAtIndexPath(indexPath))) {
        if (cell->model()) {
            openProject(*cell->model());
            return;
        }
    }
    // This fallback is used when the table has no card for the row, or the card has no model. An
    // index outside the current rows opens nothing.
    const auto& rows = crowdProjects();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return;
    openProject(rows[static_cast<std::size_t>(indexPath.row)]);
}

void HomeViewController::openProject(const CrowdInfoModel& record) {
    auto detail = routes::detailsViewController.make(record);
    auto navigation = navigationController();
    // If the route makes no screen, or this controller is not inside a navigation controller,
    // nothing is pushed.
    if (!detail || !navigation) return;
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, true);
}

void HomeViewController::rollHeaderIV() {
    if (!headerScrollView_) return;
    const double width = ui::Screen::main().size().width;
    headerScrollView_->setContentOffset({rollHeaderOffset(headerScrollView_->contentOffset().x, width), 0}, true);
}

// Example with pages 375 wide: an offset of 370 rounds to page 1 and gives 750; an offset of 750
// is page 2 and gives 0; an offset of -400 rounds to -1 and gives 0. A width of zero, a negative
// width or NaN fails the first test and gives 0.
double HomeViewController::rollHeaderOffset(double offsetX, double pageWidth) {
    if (!(pageWidth > 0)) return 0;
    constexpr int pages = 3;
    const double page = std::round(offsetX / pageWidth);
    // The third page (or anything past it) goes back to the start.
    if (!(page >= 0 && page < pages - 1)) return 0;
    return (page + 1) * pageWidth;
}

}  // namespace zt
