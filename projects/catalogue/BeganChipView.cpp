/*
 * Builds and fills the product page. initView creates every view once inside a scroll view, and
 * layoutSections stacks the sections under the name label by walking them in page order.
 * updataWithModel sets the texts, resizes the four labels, restacks and resets the content size.
 * Geocoding links updataWithModel with geocoderDidFinish through searchedAddress_, which holds the
 * address of the request still awaited, so only that answer may place a pin. The map delegate
 * callbacks switch off the page's scrolling while the map moves.
 */
#include "projects/catalogue/BeganChipView.h"

#include "net/ToolOperationUi.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/kitviews/PinAnnotationView.h"
#include "platform/ui/Screen.h"
#include "projects/launch/CustomHeadView.h"


namespace zt {
namespace {

constexpr gfx::Color kNameColour = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kTextColour = gfx::Color::rgb(140, 140, 140);

// Bottom edge of a view in its parent; the stacking below is built on it.
double bottom(const ui::View& view) { return view.frame().maxY(); }

// Labels wrap to any number of lines; initView sets their frame and updataWithModel their height.
std::shared_ptr<ui::Label> textLabel(int tag) {
    auto label = ui::View::create<ui::Label>();
    label->setNumberOfLines(0);
    label->setFont(gfx::Font::system(BeganChipView::textFontSize));
    label->setTextColor(kTextColour);
    label->setTag(tag);
    return label;
}

// y stays 0 until layoutSections sets it.
std::shared_ptr<CustomHeadView> header(double width, const char* icon, const char* title) {
    auto strip = ui::View::create<CustomHeadView>(gfx::Rect{10, 0, width - 20, 30});
    strip->updataWithImageTitle(gfx::Assets::named(icon), title);
    return strip;
}

}  // namespace

// initView passes sharedAs<BeganChipView>() to the map and the geocoder, so it runs here after the
// view is made. A view built by the constructor alone has no subviews.
std::shared_ptr<BeganChipView> BeganChipView::make(const gfx::Rect& frame) {
    auto view = ui::View::create<BeganChipView>(frame);
    view->initView();
    return view;
}

// Width and pager height come from the main screen, not from frame.
BeganChipView::BeganChipView(const gfx::Rect& frame)
    : ui::View(frame),
      width_(ui::Screen::main().size().width),
      pagerHeight_(pagerHeight(ui::Screen::main().size().height)) {}

BeganChipView::~BeganChipView() = default;

void BeganChipView::initView() {
    const double W = width_, P = pagerHeight_;
    scrollview_ = ui::View::create<ui::ScrollView>(bounds());
    scrollview_->setShowsHorizontalScrollIndicator(false);
    scrollview_->setShowsVerticalScrollIndicator(false);
    addSubview(scrollview_);

    pager_ = PicturePager::make(*scrollview_, W, P);

    nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{10, P + 10, W - 20, 30});
    nameLabel_->setFont(gfx::Font::system(20));
    nameLabel_->setTextColor(kNameColour);
    scrollview_->addSubview(nameLabel_);

    projectView_ = header(W, "图标钻石", "项目描述");
    projectDes_ = textLabel(projectDesTag);
    relativeView_ = header(W, "图标小屋", "相关文件");
    relativeDes_ = textLabel(relativeDesTag);
    mapLocView_ = header(W, "图标地图", "项目地点");
    mapView_ = ui::View::create<kitviews::MapView>(gfx::Rect{10, 0, W - 20, mapHeight});
    mapView_->setMapType(kitviews::MapType::standard);
    mapView_->setZoomLevel(mapZoomLevel);
    mapView_->setDelegate(sharedAs<BeganChipView>());
    geocodesearch_ = kits::Geocoder::create();
    geocodesearch_->setDelegate(sharedAs<BeganChipView>());
    mapDes_ = textLabel(mapDesTag);
    otherView_ = header(W, "图标盒子", "配套设备");
    otherDes_ = textLabel(otherDesTag);
    // Every text label starts labelStartHeight (30) high, so the first layout ends the page at P +
    // 550.
    for (const auto& label : {projectDes_, relativeDes_, mapDes_, otherDes_}) {
        label->setFrame({10, 0, W - 20, labelStartHeight});
    }
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{projectView_, projectDes_, relativeView_, relativeDes_,
                                                          mapLocView_, mapView_, mapDes_, otherView_, otherDes_}) {
        scrollview_->addSubview(view);
    }
    layoutSections();
    scrollview_->setContentSize({W, bottom(*otherDes_)});
}

void BeganChipView::layoutSections() {
    // Each view with the gap above it, in page order.
    const std::pair<ui::View*, double> stack[] = {
        {projectView_.get(), 5}, {projectDes_.get(), 10}, {relativeView_.get(), 10}, {relativeDes_.get(), 10},
        {mapLocView_.get(), 10}, {mapView_.get(), 5},     {mapDes_.get(), 5},        {otherView_.get(), 5},
        {otherDes_.get(), 10}};
    // With P as the pager height, the name ends at P + 40. The project strip spans P + 45 to P +
    // 75 and its text P + 85 to P + 115. The stack runs on through the 200-high map to the last
    // text, which ends at P + 550 while all labels are 30 high.
    double y = bottom(*nameLabel_);
    for (const auto& [view, gap] : stack) {
        // Only y moves, so a height set on a label before this call carries every later view down
        // by the same amount.
        view->setY(y + gap);
        y = bottom(*view);
    }
}

void BeganChipView::updataWithModel(const discriptionModel& model) {
    if (model.picurl) reloadHeadImageList(fnd::Text::split(*model.picurl, ";"));

    const std::string address = model.address.value_or("");
    // Recorded before sending, so geocoderDidFinish can tell this request's answer from older
    // ones.
    searchedAddress_ = address;
    // The pin of the product shown before does not belong to this one.
    removePins();
    if (geocodesearch_->geocode(address, "")) {
        fnd::log("geo检索发送成功");
    } else {
        // With nothing awaited, any answer that still arrives is dropped, even one for an earlier
        // address.
        searchedAddress_.reset();
        fnd::log("geo检索发送失败");
    }

    nameLabel_->setText(model.name.value_or(""));
    const std::pair<ui::Label*, const Text*> texts[] = {{projectDes_.get(), &model.skudesc},
                                                        {relativeDes_.get(), &model.innerDesc},
                                                        {mapDes_.get(), &model.address},
                                                        {otherDes_.get(), &model.supportDetail}};
    bool grown = false;
    for (const auto& [label, text] : texts) {
        // A missing or empty text shows as empty.
        const std::string shown = text && *text ? **text : std::string();
        label->setText(shown);
        // Measured at the label's width, W - 20, in the labels' font. An empty text needs 0 and
        // keeps the label at 30.
        const double needed =
            shown.empty() ? 0 : ToolOperationUi::getSizeWithStrWidthFont(shown, width_ - 20, textFontSize).height;
        grown = grown || needed > labelStartHeight;
        // A text needing 47 points makes its label 47 high and marks the page grown; one needing
        // 25 stays at 30.
        label->setHeight(std::max(labelStartHeight, needed));
    }
    layoutSections();
    // The page ends at the last section while every text fits its label; a grown label gives it a
    // margin of 20 below.
    scrollview_->setContentSize({width_, bottom(*otherDes_) + (grown ? 20 : 0)});
}

void BeganChipView::reloadHeadImageList(const std::vector<std::string>& list) { pager_->reloadHeadImageList(list); }

void BeganChipView::BackForDetails() { pager_->BackForDetails(); }

void BeganChipView::toNextImage() { pager_->toNextImage(); }

// Page scrolling is off for as long as the map region moves, so a drag on the map pans only the
// map.
void BeganChipView::regionWillChange(kitviews::MapView&, bool) { scrollview_->setScrollEnabled(false); }

void BeganChipView::regionDidChange(kitviews::MapView&, bool) { scrollview_->setScrollEnabled(true); }

std::shared_ptr<kitviews::AnnotationView> BeganChipView::viewForAnnotation(
    kitviews::MapView& mapView, const std::shared_ptr<kits::MapAnnotation>& annotation) {
    return pinView(mapView, annotation);
}

std::shared_ptr<kitviews::AnnotationView> BeganChipView::pinView(
    kitviews::MapView& mapView, const std::shared_ptr<kits::MapAnnotation>& annotation) {
    // A queued view with this identifier is reused; a new red pin is made only when none is free.
    auto view = mapView.dequeueReusableAnnotationViewWithIdentifier(annotationIdentifier);
    if (!view) {
        auto pin = std::make_shared<kitviews::PinAnnotationView>(annotation, annotationIdentifier);
        pin->setPinColor(kitviews::PinColor::red);
        pin->setAnimatesDrop(true);
        view = pin;
    }
    // Lifts the view by half its height so its bottom edge, not its centre, sits on the
    // coordinate: a 40-high pin moves up 20.
    view->setCenterOffset({0, -view->frame().height() / 2});
    // A reused view still carries the annotation it showed before, so the new one is set.
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    return view;
}

void BeganChipView::removePins() {
    // Being const auto, this is a copy of the list taken before every annotation is removed.
    const auto pins = mapView_->annotations();
    mapView_->removeAnnotations(pins);
}

void BeganChipView::geocoderDidFinish(kits::Geocoder&, const kits::GeocodeResult& result) {
    // An answer for an address shown before comes too late to count.
    if (!searchedAddress_ || result.address != *searchedAddress_) return;
    // Cleared first, so a repeated answer for the same address is ignored.
    searchedAddress_.reset();
    removePins();
    // A failed lookup ends here and leaves the map without a pin.
    if (result.error != kits::GeocodeError::none) return;
    mapView_->addAnnotation(std::make_shared<kits::PointAnnotation>(result.location, result.address));
    // Moves to the pin without animation and keeps the zoom level set in initView.
    mapView_->setCenterCoordinate(result.location, false);
}

}  // namespace zt
