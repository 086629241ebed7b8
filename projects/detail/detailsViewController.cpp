/*
 * Drives the project detail screen. initView builds the header and a records panel whose small
 * table lists the supports. Each appearance asks the gateway for the project record and for the
 * first page of support records. The record fills the header through DetailFigures and is kept for
 * the entry checks. The records refill the table and start a repeating timer that moves a
 * highlight down the rows through RecordsTicker until the screen leaves view. Support and help go
 * through the status check, login and, for support, a real-name check, and the status is checked
 * again at each step before the next screen is pushed.
 */
#include "projects/detail/detailsViewController.h"

#include "app/Gates.h"
#include "app/Routes.h"
#include "app/ZQNavigationController.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "projects/detail/DetailFigures.h"
#include "projects/detail/ditileView.h"
#include "projects/detail/userPayInformationCell.h"

namespace zt {

namespace {

// Grey 15-point heading for the records panel, left-aligned unless another alignment is given.
std::shared_ptr<ui::Label> headingLabel(const std::string& text, const gfx::Rect& frame,
                                        gfx::TextAlignment alignment = gfx::TextAlignment::left) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(text);
    label->setTextAlignment(alignment);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::rgb(60, 60, 60));
    return label;
}

}  // namespace

detailsViewController::detailsViewController(CrowdInfoModel model) : crowdModel(std::move(model)) {}

// Stops the repeating timer together with the controller.
detailsViewController::~detailsViewController() { stopTimer(); }

// A timer that was invalidated but not yet reset counts as stopped.
bool detailsViewController::tickerRunning() const { return timer_ && timer_->isValid(); }

void detailsViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void detailsViewController::initView() {
    setTitle("紫桐");
    view()->setBackgroundColor(gfx::Color::white());
    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width;

    scrollView_ = ui::View::create<ui::ScrollView>(view()->bounds());
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    view()->addSubview(scrollView_);

    headerView_ = ditileView::initWithFrame({0, 0, W, ditileView::heightForScreenHeight(screen.height)});
    scrollView_->addSubview(headerView_);
    // The ring starts full until a record arrives.
    headerView_->setProgressWithNumber(1.0, false);

    auto& panel = *headerView_->oneBackView;
    // The caption sits 35 below the header's QR-code line and the records panel 60 below it.
    const double y = headerView_->QRCodeLineView->frame().maxY();
    recordsPanel_ = ui::View::create<ui::ImageView>(gfx::Rect{15, y + 60, W - 30, 140});
    recordsPanel_->setPicture(gfx::Assets::named(recordsBackground));
    // The records move only by the ticker.
    recordsPanel_->setUserInteractionEnabled(false);
    panel.addSubview(recordsPanel_);

    const double P = recordsPanel_->width();
    headingStrip_ = ui::View::create<ui::View>(gfx::Rect{5, 5, P - 10, 25});
    const double S = headingStrip_->width();
    headingStrip_->addSubview(headingLabel("用户", {10, 0, 40, 30}));
    // The time heading starts 10 left of the strip's middle: with W = 375, P = 345 and it sits at
    // x = 157.5.
    headingStrip_->addSubview(headingLabel("时间", {(P - 10) * 0.5 - 10, 0, 40, 30}));
    // The count heading is right-aligned and ends 10 from the strip's right edge: with S = 335 it
    // spans 225 to 325.
    headingStrip_->addSubview(headingLabel("众筹份数", {S - 110, 0, 100, 30}, gfx::TextAlignment::right));
    recordsPanel_->addSubview(headingStrip_);

    // The table is 100 high, under the 25-high heading strip, inside the 140-high panel.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{10, 30, S - 10, 100}, ui::TableViewStyle::plain);
    tableView_->setDataSource(sharedAs<detailsViewController>());
    tableView_->setDelegate(sharedAs<detailsViewController>());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setTag(recordsTableTag);
    recordsPanel_->addSubview(tableView_);

    auto caption = ui::View::create<ui::Label>(gfx::Rect{15, y + 35, W - 30, 20});
    caption->setText("认筹记录");
    caption->setFont(gfx::Font::system(15));
    panel.addSubview(caption);

    // The scroll height is the header's height.
    scrollView_->setContentSize({W, headerView_->height()});
}

void detailsViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // Set before the requests, so a reply that arrives while the screen is shown may start the
    // ticker.
    inView_ = true;
    getCrowdDetailInfoWithNetworkRequest();
    getCrowdPeopleInformationWithNetWorkRequest();
}

void detailsViewController::viewWillDisappear(bool animated) {
    ZQViewController::viewWillDisappear(animated);
    inView_ = false;
    // Stops the ticker on leaving, and startTimer refuses while inView_ is false, so a late reply
    // does not restart it.
    stopTimer();
}

void detailsViewController::getCrowdDetailInfoWithNetworkRequest() {
    auto self = sharedAs<detailsViewController>();
    detailTicket_ = sendShowingProgress(
        loadingTitle, GatewayCall(services::chipdetail).value("chipId", crowdModel.projectId),
        &URLDeal::getCrowdDetailInforWithJsonInfo,
        [self](const CrowdDetailModel& model) { self->dealwithCrowdDetailInfoWithModel(model); },
        [self](const CrowdDetailModel&, const std::string& message) {
            // A refusal with an empty message shows nothing.
            if (!message.empty()) self->toast(message);
        },
        [self](const GatewayError&) { self->toast(networkFailureMessage); });
}

void detailsViewController::dealwithCrowdDetailInfoWithModel(const CrowdDetailModel& model) {
    // A success without a project keeps the figures shown.
    if (!model.result.is_object()) return;
    CrowdDetailInfoModel record;
    // Filled by key from the result object; CrowdInfomodel_ then holds it for the entry checks and
    // for the pushed screens.
    fillByKey(record, model.result);
    CrowdInfomodel_ = record;
    headerView_->fill(DetailFigures::from(record), sharedAs<detailsViewController>());
}

void detailsViewController::getCrowdPeopleInformationWithNetWorkRequest() {
    auto self = sharedAs<detailsViewController>();
    // Always page 1 of the records with status "1", recordsPageSize at a time.
    recordsTicket_ = GatewayCall(services::chiprecords)
                         .value("chipId", crowdModel.projectId)
                         .value("status", "1")
                         .value("pageStart", "1")
                         .value("pageSize", recordsPageSize)
                         .send(
                             &URLDeal::getCrowdPersonInformationWithJsonInfo,
                             [self](const GetBuyObj& model) { self->getCrowdPeopleInformationWithModel(model); },
                             [self](const GetBuyObj&, const std::string& message) {
                                 // On refusal the table is redrawn with the rows it already has,
                                 // and no ticker starts.
                                 self->tableView_->reloadData();
                                 if (!message.empty()) self->toast(message);
                             });
}

void detailsViewController::getCrowdPeopleInformationWithModel(const GetBuyObj& model) {
    auto rows = recordsFromList<BuyObj>(model.result);
    // An empty page keeps the rows shown.
    if (!rows.empty()) BuyObjArray_ = std::move(rows);
    tableView_->reloadData();
    // Every successful reply restarts the ticker from row 0, empty pages included.
    startTimer();
}

int detailsViewController::getDaysFromTo(double from, double to) { return DetailFigures::daysFromTo(from, to); }

void detailsViewController::startTimer() {
    // Any running timer goes first, so a second reply never leaves two timers running.
    stopTimer();
    // A reply that comes while the screen is out of view starts nothing: the next appearance asks again.
    if (!inView_) return;
    ticker_.restart();
    std::weak_ptr<detailsViewController> weak = sharedAs<detailsViewController>();
    // Repeats every tickInterval; it holds the controller only weakly and invalidates itself once
    // the controller is gone.
    timer_ = fnd::Timer::schedule(tickInterval, true, [weak](fnd::Timer& timer) {
        auto self = weak.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        self->nextFlashArray();
    });
}

void detailsViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void detailsViewController::nextFlashArray() {
    // With fewer than RecordsTicker::minimumRows records nothing is highlighted; with 6 records
    // the rows go 1, 2, 3, 4, 5, 0, 1 and so on.
    const auto row = ticker_.tick(BuyObjArray_.size());
    if (!row) return;
    tableView_->selectRowAtIndexPath(ui::IndexPath::forRow(*row, 0), true, ui::TableViewScrollPosition::middle);
}

bool detailsViewController::openForEntries(bool support) const {
    // The fetched record's status wins once it has one; before that the status from the list card
    // is used.
    const Text& status = CrowdInfomodel_ && CrowdInfomodel_->status ? CrowdInfomodel_->status : crowdModel.status;
    // Only status "3" accepts entries, and an absent status counts as closed.
    if (status != std::optional<std::string>("3")) return false;
    if (!support) return true;
    // Support also needs the project not completed; before the record arrives it cannot be found
    // completed, so support stays open.
    return !(CrowdInfomodel_ && DetailFigures::completedOf(CrowdInfomodel_->saledNum, CrowdInfomodel_->totalNum));
}

void detailsViewController::mySupport() { enter("1"); }

void detailsViewController::friendHelp() { enter("2"); }

void detailsViewController::enter(const std::string& type) {
    // Checked before asking for login, so a closed project never shows the login.
    if (!openForEntries(type == "1")) {
        toast(type == "1" ? supportClosedMessage : helpClosedMessage);
        return;
    }
    // Kept for the login callbacks, which see only this value.
    chooseType_ = type;
    Gates::requireLogin(sharedAs<detailsViewController>(), &detailsViewController::loginSuccess,
                        &detailsViewController::loginCancel);
}

void detailsViewController::loginSuccess() {
    const bool support = chooseType_ == "1";
    // Checked again after login, against whatever record is held by then.
    if (!openForEntries(support)) {
        toast(support ? supportClosedMessage : helpClosedMessage);
        return;
    }
    if (support) {
        requireRealNameThenSupport();
    } else {
        pushShare();
    }
}

void detailsViewController::requireRealNameThenSupport() {
    Gates::requireRealName(sharedAs<detailsViewController>(), &detailsViewController::commitRealAuten,
                           &detailsViewController::closeRealAuthen);
}

// The message tells which action the cancelled login was for.
void detailsViewController::loginCancel() { toast(chooseType_ == "1" ? supportLoginMessage : helpLoginMessage); }

void detailsViewController::commitRealAuten() {
    // Checked once more after the real-name step, before the support screen.
    if (!openForEntries(true)) {
        toast(supportClosedMessage);
        return;
    }
    pushSupport();
}

void detailsViewController::closeRealAuthen() { toast(skippedMessage); }

void detailsViewController::tapImage(ui::TapGestureRecognizer&) {
    auto viewer = routes::PictureInfoViewController.make();
    // An absent route opens nothing.
    if (!viewer) return;
    presentViewController(std::make_shared<ZQNavigationController>(viewer), true);
}

void detailsViewController::pushOnTop(const std::shared_ptr<ui::ViewController>& screen) {
    // A null screen, or a push while another screen is on top, is dropped, so a double tap pushes
    // once.
    if (!screen || !isOnTop()) return;
    screen->hidesBottomBarWhenPushed = true;
    pushFromTop(screen);
}

void detailsViewController::pushSupport() {
    // Both need the fetched record, so before it arrives these steps push nothing.
    if (CrowdInfomodel_ && isOnTop()) pushOnTop(routes::SureSpurtViewController.make(*CrowdInfomodel_));
}

void detailsViewController::pushShare() {
    if (CrowdInfomodel_ && isOnTop()) pushOnTop(routes::ShareViewController.make(*CrowdInfomodel_));
}

void detailsViewController::pushToNextController() {
    // Built from the list card, so it works before the record arrives.
    if (isOnTop()) pushOnTop(routes::BeganChipsViewController.make(crowdModel));
}

int detailsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(BuyObjArray_.size());
}

std::shared_ptr<ui::TableViewCell> detailsViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // A new row from the interface file for every record, as the panel has always done.
    auto cell = userPayInformationCell::loadFromInterfaceFile();
    // An interface file that fails to load gives a blank row instead of null.
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < BuyObjArray_.size()) {
        cell->setBuyModel(BuyObjArray_[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

double detailsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Every record row has the same fixed height.
    return recordRowHeight;
}

}  // namespace zt
