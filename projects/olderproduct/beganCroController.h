#pragma once
// "发起众筹", the older product page: the product of a project row (infoModel, its sku_id) in the
// older product view (beganView), inside a scroll view of the screen's size whose content is 1.5
// screens high. No screen of the program opens it; its route does.
//
// Every appearance asks for the product's description ("morve.app.api.productdetail", unsigned,
// "sku_id" in field encoding, no progress box):
// - no network: the toast "网络不通,请检查网络" and nothing is sent;
// - success (any letter case): the description rebuilds the page (initView), "dates" and "price"
//   are kept (datesArray, priceArray); a null "result" changes nothing;
// - refusal: "获取详细信息失败"; transport failure: nothing is shown.
//
// Building the page: the picture list, the name and the four sections go to the product view
// (which keeps what its sections showed first), the ratings as whole numbers, a new geocoding of
// the address whose answer puts the one pin on the view's map (zoom 14) and centres it; review
// level good (3); the review and footer buttons get their action once, however often the page is
// rebuilt. The review table and its footer are declared but never made, so the operations that
// address them do nothing; the review buttons and rating labels are the view's never-built
// ones, so their titles go nowhere.

#include "app/ZQViewController.h"
#include "net/CrowdInfoModel.h"
#include "net/GatewayCall.h"
#include "net/GetCouponModel.h"
#include "net/PriceModel.h"
#include "net/discriptionModel.h"
#include "platform/kits/Geocoder.h"
#include "platform/kitviews/MapView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "projects/olderproduct/viewWIthHight.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Control;
}

namespace zt {

class beganView;
class DiscriptFootView;
struct OlderProductReply;

class beganCroController : public ZQViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public kitviews::MapViewDelegate,
                           public kits::GeocoderDelegate {
public:
    static constexpr const char* unreachableMessage = "网络不通,请检查网络";
    static constexpr const char* refusedMessage = "获取详细信息失败";
    static constexpr int menuTableTag = 1541;
    static constexpr int goodTag = 126;
    static constexpr int middlingTag = 127;
    static constexpr int badTag = 128;
    static constexpr double mapZoomLevel = 14;

    // The description request of a product: "sku_id" in field encoding, unsigned.
    static GatewayCall descriptionCall(const Text& skuId);

    explicit beganCroController(CrowdInfoModel infoModel);
    ~beganCroController() override;

    CrowdInfoModel infoModel;
    GetCouponModel model;  // declared for an opener; not read
    discriptionModel descriptionmodel;
    std::vector<std::string> arrayWithImage;
    nlohmann::json datesArray = nlohmann::json::array();
    std::vector<PriceModel> priceArray;
    std::vector<std::string> commonMuArray;  // the review rows; nothing fills them
    std::vector<viewWIthHight> hightModelArray;
    int rowCount = 0;
    int pageIndex = 0;
    int levelIndex = 0;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<beganView>& productView() const { return productView_; }
    const std::shared_ptr<kits::Geocoder>& geocoder() const { return geocoder_; }
    std::size_t pictureIndex() const { return pictureIndex_; }
    // Never made.
    const std::shared_ptr<ui::TableView>& reviewTable() const { return reviewTable_; }
    const std::shared_ptr<DiscriptFootView>& footer() const { return footer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void initView();
    void setupRefresh();
    void footerRereshing();
    void headerRereshing();
    void seeMoreBtnAction();
    // The previous and the next picture of the page's own count, within the list: the product
    // view's headerImageView goes to that picture's offset, and the arrow with no picture beyond
    // it hides.
    void BackForDetails();
    void toNextImage();
    // A review button (tag 126 good, 127 middling, 128 bad) chose its level.
    void flashTheList(ui::Button& button);
    void getConpouInformationWithNetWorkRequest();
    void getConpouDiscriptionWithModel(const discriptionModel& description);

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void regionWillChange(kitviews::MapView& mapView, bool animated) override;
    void regionDidChange(kitviews::MapView& mapView, bool animated) override;
    std::shared_ptr<kitviews::AnnotationView> viewForAnnotation(
        kitviews::MapView& mapView, const std::shared_ptr<kits::MapAnnotation>& annotation) override;
    void geocoderDidFinish(kits::Geocoder& geocoder, const kits::GeocodeResult& result) override;

private:
    void showReply(const OlderProductReply& reply);
    void showPicture();
    // Each reply rebuilds the page, but a button keeps the one action it got first: true the first
    // time a control is asked about.
    bool firstWiring(const std::shared_ptr<ui::Control>& control);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<beganView> productView_;
    std::shared_ptr<kits::Geocoder> geocoder_;
    std::shared_ptr<ui::TableView> reviewTable_;
    std::shared_ptr<DiscriptFootView> footer_;
    std::size_t pictureIndex_ = 0;
    std::vector<std::weak_ptr<ui::Control>> wiredControls_;
    GatewayTicket ticket_;
};

}  // namespace zt
