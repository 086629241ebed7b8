/*
 * Drives the older product page from each appearance: viewWillAppear sends the description
 * request, and a reply mapped by OlderProductReply::of reaches showReply. showReply rebuilds the
 * page through initView and then stores the dates and prices. initView makes the scroll view and
 * the product view once and refills them on every reply, using firstWiring so that buttons do not
 * gather repeated actions. The arrows move pictureIndex_ within arrayWithImage, the review buttons
 * set levelIndex, and the table callbacks tell the menu table apart by tag 1541.
 */
#include "projects/olderproduct/beganCroController.h"

#include "net/Services.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "projects/catalogue/BeganChipView.h"
#include "projects/olderproduct/DiscriptFootView.h"
#include "projects/olderproduct/OlderProductReply.h"
#include "projects/olderproduct/OlderProductRules.h"
#include "projects/olderproduct/beganCell.h"
#include "projects/olderproduct/beganView.h"

namespace zt {
namespace {

// Background picture names: the first marks the chosen review button, the second marks the others.
constexpr const char* kChosenReview = "图层-17";
constexpr const char* kOtherReview = "图层-16";

// The product view may leave a label unbuilt, so a null label is skipped instead of being
// dereferenced.
void setTextIfBuilt(const std::shared_ptr<ui::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

// An absent sku_id is sent as an empty value; a refusal is given the fixed refusedMessage.
GatewayCall beganCroController::descriptionCall(const Text& skuId) {
    GatewayCall call(services::productdetail);
    call.value("sku_id", skuId.value_or("")).refusal(Refusal::fixed, refusedMessage);
    return call;
}

beganCroController::beganCroController(CrowdInfoModel project) : infoModel(std::move(project)) {}

beganCroController::~beganCroController() = default;

void beganCroController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("发起众筹");
    view()->setBackgroundColor(gfx::Color::white());
}

void beganCroController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The request is sent on every appearance, so coming back to the page fetches the product and
    // rebuilds the page again.
    getConpouInformationWithNetWorkRequest();
    rowCount = 2;
    if (reviewTable_) reviewTable_->reloadData();
    if (footer_) footer_->setHidden(false);
}

void beganCroController::viewDidDisappear(bool animated) {
    ZQViewController::viewDidDisappear(animated);
    if (reviewTable_) ui::RefreshFooter::remove(*reviewTable_);
}

void beganCroController::didReceiveMemoryWarning() { ZQViewController::didReceiveMemoryWarning(); }

void beganCroController::getConpouInformationWithNetWorkRequest() {
    // A status of 0 means no network: the toast is shown and ticket_ stays as it was.
    if (ToolOperation::CheckNetWorkStatus() == 0) {
        toast(unreachableMessage);
        return;
    }
    // The reply and failure callbacks hold only a weak pointer, so an answer that arrives after
    // the controller is gone does nothing.
    std::weak_ptr<beganCroController> weak = sharedAs<beganCroController>();
    ticket_ = descriptionCall(infoModel.sku_id)
                  .send(&OlderProductReply::of, fnd::weakCall(weak, &beganCroController::showReply),
                        [weak](const OlderProductReply&, const std::string& message) {
                            if (auto self = weak.lock()) self->toast(message);
                        });
}

void beganCroController::showReply(const OlderProductReply& reply) {
    if (!reply.content) return;
    // The description is applied first, so initView runs before datesArray and priceArray change.
    getConpouDiscriptionWithModel(reply.content->description);
    datesArray = reply.content->dates;
    priceArray = reply.content->prices;
}

void beganCroController::getConpouDiscriptionWithModel(const discriptionModel& description) {
    descriptionmodel = description;
    initView();
}

void beganCroController::initView() {
    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width, H = screen.height;
    rowCount = 2;
    pictureIndex_ = 0;
    // The scroll and product views are made only on the first build; the content is 1.5 screens
    // high, so a screen 667 high gives 1000.5.
    if (!scrollView_) {
        scrollView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, W, H});
        scrollView_->setContentSize({W, 1.5 * H});
        productView_ = beganView::make(gfx::Rect{0, 0, W, 1.5 * H});
        view()->addSubview(scrollView_);
        scrollView_->addSubview(productView_);
    }
    const discriptionModel& d = descriptionmodel;
    auto& product = *productView_;

    // A picurl such as "a;b" gives two picture names; an absent picurl gives an empty list.
    arrayWithImage = d.picurl ? fnd::Text::split(*d.picurl, ";") : std::vector<std::string>{};
    product.reloadHeadImageList(arrayWithImage);

    // A new geocoder: an answer for the product shown before no longer arrives.
    geocoder_ = kits::Geocoder::create();
    geocoder_->setDelegate(sharedAs<beganCroController>());
    // The return value only says whether the request went out; the location arrives later in
    // geocoderDidFinish. An absent address is sent as empty text.
    if (geocoder_->geocode(d.address.value_or(""), "")) {
        fnd::log("geo检索发送成功");
    } else {
        fnd::log("geo检索发送失败");
    }

    product.nameLabel()->setText(d.name.value_or(""));
    product.setFeaturesString(d.skudesc);
    product.setHouseString(d.innerDesc);
    product.setMapString(d.address);
    product.setFacilitiesString(d.supportDetail);
    // The map comes with the documents' section: it gets its zoom and delegate once it is there.
    if (const auto& map = product.mapView()) {
        map->setZoomLevel(mapZoomLevel);
        map->setDelegate(sharedAs<beganCroController>());
    }

    // Each score is the text's leading whole number, or 0 when the text is absent.
    product.setStartNumber(OlderProductRules::score(d.skuScore));
    product.setCommunicateNumber(OlderProductRules::score(d.communicateScore));
    product.setDescriptNumber(OlderProductRules::score(d.descScore));
    product.setMoreNumber(OlderProductRules::score(d.perfectScore));

    setTextIfBuilt(product.descriptionLabel, "符合描述");
    setTextIfBuilt(product.communicateLabel, "沟通愉悦");
    setTextIfBuilt(product.moreValueLabel, "物超所值");
    setTextIfBuilt(product.PeopleNumberLabel, OlderProductRules::peopleTitle(d.commendationCount));

    std::weak_ptr<beganCroController> weak = sharedAs<beganCroController>();
    // The tuples hold references to the view's button members, so a button the view never built
    // shows up as null and is skipped.
    const std::tuple<const std::shared_ptr<ui::Button>&, const char*, const Text&, int> buttons[] = {
        {product.goodBtn, "好评", d.goodCount, goodTag},
        {product.margenBtn, "中评", d.generalCount, middlingTag},
        {product.badBtn, "差评", d.badCount, badTag}};
    for (const auto& [button, kind, count, tag] : buttons) {
        if (!button) continue;
        // For example, a goodCount of "5" titles the good button "好评(5)" and gives it tag 126.
        const std::string title = OlderProductRules::reviewTitle(kind, count);
        button->setTitle(title, ui::ControlState::normal);
        button->setTitle(title, ui::ControlState::highlighted);
        button->setTag(tag);
        if (!firstWiring(button)) continue;
        // The pressed control is cast back to a Button; a press from another kind of control, or
        // one after the controller is gone, does nothing.
        button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& pressed) {
            auto self = weak.lock();
            if (auto* review = dynamic_cast<ui::Button*>(&pressed); self && review) self->flashTheList(*review);
        });
    }
    // The good button is shown as chosen, which matches the level 3 set at the end of the build.
    if (product.goodBtn) {
        product.goodBtn->setBackgroundImage(gfx::Assets::named(kChosenReview), ui::ControlState::normal);
        product.goodBtn->setBackgroundImage(gfx::Assets::named(kChosenReview), ui::ControlState::highlighted);
    }
    if (footer_ && firstWiring(footer_->seeMoreBtn())) {
        footer_->seeMoreBtn()->addAction(ui::ControlEvent::touchUpInside,
                                         fnd::weakCall(weak, &beganCroController::seeMoreBtnAction));
    }
    pageIndex = 1;
    levelIndex = 3;
}

// Expired entries are dropped first, then the control is compared by identity. A control seen
// before gives false; a new control is recorded and gives true.
bool beganCroController::firstWiring(const std::shared_ptr<ui::Control>& control) {
    std::erase_if(wiredControls_, [](const auto& wired) { return wired.expired(); });
    for (const auto& wired : wiredControls_) {
        if (wired.lock() == control) return false;
    }
    wiredControls_.push_back(control);
    return true;
}

void beganCroController::setupRefresh() {
    if (!reviewTable_) return;
    std::weak_ptr<beganCroController> weak = sharedAs<beganCroController>();
    // The header starts refreshing at once; both handlers are bound weakly to the controller.
    ui::RefreshHeader::attach(*reviewTable_, fnd::weakCall(weak, &beganCroController::headerRereshing))
        ->beginRefreshing();
    ui::RefreshFooter::attach(*reviewTable_, fnd::weakCall(weak, &beganCroController::footerRereshing));
    reviewTable_->reloadData();
}

void beganCroController::footerRereshing() {}

void beganCroController::headerRereshing() { pageIndex = 1; }

void beganCroController::seeMoreBtnAction() { footerRereshing(); }

void beganCroController::BackForDetails() {
    // At the first picture the index stays at 0, but the view is still moved and the arrows are
    // updated.
    if (pictureIndex_ > 0) --pictureIndex_;
    showPicture();
}

void beganCroController::toNextImage() {
    // At the last picture, or when there are no pictures, the index stays where it is.
    if (pictureIndex_ + 1 < arrayWithImage.size()) ++pictureIndex_;
    showPicture();
}

void beganCroController::showPicture() {
    if (!productView_) return;
    const double W = ui::Screen::main().size().width;
    // Pictures lie side by side, one screen wide each, so index 2 on a screen 375 wide gives an
    // offset of 750.
    productView_->headerImageView()->setContentOffset({W * static_cast<double>(pictureIndex_), 0});
    productView_->backImageView()->setHidden(pictureIndex_ == 0);
    productView_->leftImageView()->setHidden(pictureIndex_ + 1 >= arrayWithImage.size());
}

void beganCroController::flashTheList(ui::Button& button) {
    const int tag = button.tag();
    // Any tag other than the three review tags leaves everything as it was.
    if (tag != goodTag && tag != middlingTag && tag != badTag) return;
    if (productView_) {
        for (const auto& review : {productView_->goodBtn, productView_->margenBtn, productView_->badBtn}) {
            if (!review) continue;
            // The pressed button, matched by address, gets the chosen background and the other
            // built buttons get the other one.
            review->setBackgroundImage(gfx::Assets::named(review.get() == &button ? kChosenReview : kOtherReview),
                                       ui::ControlState::normal);
        }
    }
    pageIndex = 1;
    // Tag 126 gives level 3, 127 gives 2 and 128 gives 1; the page goes back to 1.
    levelIndex = tag == goodTag ? 3 : tag == middlingTag ? 2 : 1;
}

int beganCroController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

int beganCroController::tableViewNumberOfRowsInSection(ui::TableView& tableView, int) {
    // The menu table always has five rows; any other table has one row per commonMuArray entry.
    if (tableView.tag() == menuTableTag) return 5;
    return static_cast<int>(commonMuArray.size());
}

std::shared_ptr<ui::TableViewCell> beganCroController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    // Review rows get a new beganCell each time, not a reused one, and no text is set on it.
    if (tableView.tag() != menuTableTag) return std::make_shared<beganCell>();
    auto cell = tableView.dequeueReusableCellWithIdentifier("listCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, "listCell");
    static constexpr std::pair<const char*, const char*> rows[] = {
        {"list1", "用户中心"}, {"list2", "修改密码"}, {"list4", ""}, {"list5", "关于我们"}, {"list5", "退出"}};
    // Rows outside 0 to 4 come back as a plain cell, reused or new, with nothing set on it.
    if (indexPath.row >= 0 && indexPath.row < 5) {
        const auto& [image, text] = rows[indexPath.row];
        cell->imageView()->setPicture(gfx::Assets::named(image));
        cell->textLabel()->setText(text);
        cell->textLabel()->setTextColor(gfx::Color::black());
    }
    return cell;
}

double beganCroController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // Menu rows are 44 high; review rows follow hightModelArray and are at least 160 high.
    if (tableView.tag() == menuTableTag) return 44;
    return OlderProductRules::reviewRowHeight(hightModelArray, indexPath.row);
}

void beganCroController::regionWillChange(kitviews::MapView&, bool) {
    // The page's scrolling is off while the map's region changes, and regionDidChange turns it
    // back on.
    if (scrollView_) scrollView_->setScrollEnabled(false);
}

void beganCroController::regionDidChange(kitviews::MapView&, bool) {
    if (scrollView_) scrollView_->setScrollEnabled(true);
}

std::shared_ptr<kitviews::AnnotationView> beganCroController::viewForAnnotation(
    kitviews::MapView& mapView, const std::shared_ptr<kits::MapAnnotation>& annotation) {
    return BeganChipView::pinView(mapView, annotation);
}

void beganCroController::geocoderDidFinish(kits::Geocoder&, const kits::GeocodeResult& result) {
    const auto map = productView_ ? productView_->mapView() : nullptr;
    if (!map) return;
    const auto pins = map->annotations();
    // The old pins are removed before the error check, so a failed geocoding leaves the map with
    // no pin.
    map->removeAnnotations(pins);
    if (result.error != kits::GeocodeError::none) return;
    // One pin is placed at the found location, carrying its address, and the map centres there
    // without animation.
    map->addAnnotation(std::make_shared<kits::PointAnnotation>(result.location, result.address));
    map->setCenterCoordinate(result.location, false);
}

}  // namespace zt
