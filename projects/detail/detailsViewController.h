#pragma once
// The project detail, titled "紫桐", opened from a row of the home list with that row
// (crowdModel). It shows the project's figures in the header (ditileView), its latest supports in
// a small panel whose highlight moves on by itself (the records ticker), and the two ways in:
// "我要支持" (support) and "找亲友" (friends' help).
//
// - Each appearance asks for the detail ("morve.app.api.chipdetail", progress box "正在加载！")
//   and for the first 100 successful supports ("morve.app.api.chiprecords", by "businessId"). A
//   new appearance supersedes the requests of the one before, so an older reply never overwrites
//   a newer one. A refusal toasts its message; a transport failure of the detail toasts
//   "网络连接失败！", one of the records stays silent. A failed detail keeps the last figures.
// - The ticker (1 s) starts at a successful records reply while the screen is in view, from row
//   0; it holds the screen weakly and stops when the screen is about to leave view.
// - Entries: open only for a project in progress (status "3" of the fresh detail, the row's while
//   the detail has none); support also not for a completed one. Support passes the login gate,
//   then the real-name gate (presented once the login screen has gone) and opens
//   routes::SureSpurtViewController with the detail record; friends' help passes the login gate
//   only and opens routes::ShareViewController. The status is judged again when the login or the
//   verification comes back. The header's arrow opens routes::BeganChipsViewController with the
//   row. Nothing is pushed while this screen is not the top of its stack, so a tap pushes at most
//   one screen.

#include "app/ZQViewController.h"
#include "net/CrowdDetailInfoModel.h"
#include "net/CrowdDetailModel.h"
#include "net/CrowdInfoModel.h"
#include "net/GatewayCall.h"
#include "net/GetBuyObj.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "projects/detail/BuyObj.h"
#include "projects/detail/RecordsTicker.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace zt {

class ditileView;

class detailsViewController : public ZQViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr int recordsTableTag = 150;
    static constexpr double recordRowHeight = 32;
    static constexpr double tickInterval = 1;
    static constexpr const char* recordsPageSize = "100";
    static constexpr const char* loadingTitle = "正在加载！";
    static constexpr const char* networkFailureMessage = "网络连接失败！";
    static constexpr const char* supportClosedMessage = "只有进行中的众筹项目才能支持！";
    static constexpr const char* helpClosedMessage = "只有进行中的众筹项目才能亲友助力！";
    static constexpr const char* supportLoginMessage = "登陆之后才能进行支持！";
    static constexpr const char* helpLoginMessage = "登陆之后才能找亲友支持！";
    static constexpr const char* skippedMessage = "实名认证之后才能参与支持！";
    static constexpr const char* recordsBackground = "userImageBack";

    explicit detailsViewController(CrowdInfoModel crowdModel);
    ~detailsViewController() override;

    // The home list's row this screen was opened with.
    const CrowdInfoModel crowdModel;
    // The record of the last successful detail reply; none before.
    const std::optional<CrowdDetailInfoModel>& CrowdInfomodel() const { return CrowdInfomodel_; }
    // The supports shown, in reply order.
    const std::vector<BuyObj>& BuyObjArray() const { return BuyObjArray_; }
    // "1" after the support entry, "2" after friends' help; empty before either.
    const std::string& chooseType() const { return chooseType_; }
    // The ticker's row and whether it runs.
    int i() const { return ticker_.row(); }
    bool tickerRunning() const;
    // A detail or records request of the last appearance is still unanswered.
    bool loading() const { return detailTicket_.pending() || recordsTicket_.pending(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void getCrowdDetailInfoWithNetworkRequest();
    void getCrowdPeopleInformationWithNetWorkRequest();
    void dealwithCrowdDetailInfoWithModel(const CrowdDetailModel& model);
    void getCrowdPeopleInformationWithModel(const GetBuyObj& model);

    // Whole days from the start of one date's day to the start of the other's.
    static int getDaysFromTo(double from, double to);

    void startTimer();
    void nextFlashArray();

    // The entries, sent by the header's buttons, and the header's arrow.
    void mySupport();
    void friendHelp();
    void pushToNextController();

    // Presents the picture viewer as the root of a stack of its own, animated. No picture of the
    // screen is tappable, so nothing calls it.
    void tapImage(ui::TapGestureRecognizer& recognizer);

    // The answers of the gates.
    void loginSuccess();
    void loginCancel();
    void commitRealAuten();
    void closeRealAuthen();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ditileView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::ImageView>& recordsPanel() const { return recordsPanel_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    void stopTimer();
    // An entry ("1" support, "2" friends' help): open projects only, then the login gate.
    void enter(const std::string& type);
    // In progress by the freshest status known; support also wants shares left (friends' help
    // stays open on a completed project, as its button does).
    bool openForEntries(bool support) const;
    // A screen is pushed only from the top of the stack: one push per tap.
    void pushOnTop(const std::shared_ptr<ui::ViewController>& screen);
    void pushSupport();
    void pushShare();
    void requireRealNameThenSupport();

    std::optional<CrowdDetailInfoModel> CrowdInfomodel_;
    std::vector<BuyObj> BuyObjArray_;
    std::string chooseType_;
    RecordsTicker ticker_;
    std::shared_ptr<fnd::Timer> timer_;
    bool inView_ = false;
    GatewayTicket detailTicket_;
    GatewayTicket recordsTicket_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ditileView> headerView_;
    std::shared_ptr<ui::ImageView> recordsPanel_;
    std::shared_ptr<ui::View> headingStrip_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
