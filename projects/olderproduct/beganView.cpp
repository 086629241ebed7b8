/*
 * Builds the older product page in two stages. make() constructs the view, which only records the
 * main screen's width and pager height, then runs initView to create the pager and the fixed top:
 * the name, the icon and the first title. Each section setter then appends its views by reading
 * the frames of views already built, so the layout is a chain of bottom edges. When earlier
 * sections are missing, bottomOfBuilt picks the nearest view that exists. The pager calls are
 * plain forwards to pager_, and the four rating setters share rate().
 */
#include "projects/olderproduct/beganView.h"

#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"
#include "projects/catalogue/PicturePager.h"

#include <algorithm>

namespace zt {
namespace {

constexpr gfx::Color kNameColour = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kTextColour = gfx::Color::rgb(140, 140, 140);
constexpr gfx::Color kLineColour = gfx::Color::rgb(220, 220, 220);

// This is the bottom edge (maxY) of a view's frame. Every vertical position below the pager is
// derived from one of these.
double bottom(const ui::View& view) { return view.frame().maxY(); }

// sizeToFit runs last so it sees the final text and font; the 150 x 20 in the frame is only a
// starting size.
std::shared_ptr<ui::Label> title(const gfx::Rect& frame, const char* text) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(18));
    label->sizeToFit();
    return label;
}

}  // namespace

// The constructor builds no subviews, so a view made without make() has no pager_, and every pager
// forward would then dereference a null pointer.
std::shared_ptr<beganView> beganView::make(const gfx::Rect& frame) {
    auto view = ui::View::create<beganView>(frame);
    view->initView();
    return view;
}

// Both sizes come from the main screen, not from frame, so the frame given to make() does not move
// any subview.
beganView::beganView(const gfx::Rect& frame)
    : ZQView(frame),
      width_(ui::Screen::main().size().width),
      pagerHeight_(PicturePager::pagerHeight(ui::Screen::main().size().height)) {}

beganView::~beganView() = default;

void beganView::initView() {
    // Example on a 375-wide screen: the name spans x 25 to 350 at y P + 24 and ends at P + 54. The
    // icon sits at y P + 84, and the title at x 25 + 30 + 5 = 60, y P + 83, one point above the
    // icon.
    const double W = width_, P = pagerHeight_;
    pager_ = PicturePager::make(*this, W, P);

    nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{25, P + 24, W - 50, 30});
    nameLabel_->setFont(gfx::Font::system(20));
    nameLabel_->setTextColor(kNameColour);
    addSubview(nameLabel_);

    imageWithcrown_ = ui::View::create<ui::ImageView>(gfx::Rect{25, bottom(*nameLabel_) + 30, 30, 20});
    imageWithcrown_->setPicture(gfx::Assets::named("图标钻石"));
    addSubview(imageWithcrown_);
    featuresTitle_ = title({imageWithcrown_->frame().maxX() + 5, bottom(*nameLabel_) + 29, 150, 20}, "项目描述");
    addSubview(featuresTitle_);
}

// These calls go straight to pager_, which exists only after initView.
void beganView::reloadHeadImageList(const std::vector<std::string>& list) { pager_->reloadHeadImageList(list); }
void beganView::BackForDetails() { pager_->BackForDetails(); }
void beganView::toNextImage() { pager_->toNextImage(); }
const std::vector<std::string>& beganView::listArray() const { return pager_->listArray(); }
std::size_t beganView::index() const { return pager_->index(); }
const std::shared_ptr<ui::TableView>& beganView::tableListView() const { return pager_->tableListView(); }
const std::shared_ptr<ui::ImageView>& beganView::backImageView() const { return pager_->backImageView(); }
const std::shared_ptr<ui::ImageView>& beganView::leftImageView() const { return pager_->leftImageView(); }

// It is created lazily with the pager's size and paging on, but never added as a subview.
const std::shared_ptr<ui::ScrollView>& beganView::headerImageView() {
    if (!headerImageView_) {
        headerImageView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, width_, pagerHeight_});
        headerImageView_->setPagingEnabled(true);
    }
    return headerImageView_;
}

// Callers list candidates newest first, so a section whose predecessor was skipped lands below the
// nearest earlier view. It yields 0 when no view is built.
double beganView::bottomOfBuilt(std::initializer_list<const ui::View*> views) {
    for (const ui::View* view : views) {
        if (view) return bottom(*view);
    }
    return 0;
}

std::shared_ptr<ui::Label> beganView::sectionText(const std::string& text, double y, bool spaced) {
    // Empty text is never measured and gives a zero-height label. On a 375-wide screen the text
    // box is 339 wide at x 18.
    double height =
        text.empty() ? 0 : ToolOperationUi::getSizeWithStrWidthFont(text, width_ - 36, textFontSize).height;
    auto label = ui::View::create<ui::Label>(gfx::Rect{18, y, width_ - 36, height});
    label->setNumberOfLines(0);
    label->setFont(gfx::Font::system(textFontSize));
    label->setTextColor(kTextColour);
    label->setText(text);
    if (spaced && !text.empty()) {
        // The spacing between the lines needs room too, or the last line is cut off.
        label->setLineSpacing(textLineSpacing);
        // Taking the larger of the two keeps the height from dropping below the measure made
        // without spacing.
        height = std::max(height, label->sizeThatFits({width_ - 36, 0}).height);
        label->setHeight(height);
    }
    addSubview(label);
    return label;
}

std::pair<std::shared_ptr<ui::ImageView>, std::shared_ptr<ui::Label>> beganView::heading(
    double below, const char* icon, gfx::Size iconSize, double iconGap, double titleGap, const char* text) {
    // Every caller passes gaps of 15 and 19, so the title's top is 4 below the icon's. The title
    // starts 5 right of the icon, e.g. x 25 + 28 + 5 = 58.
    auto image = ui::View::create<ui::ImageView>(gfx::Rect{25, below + iconGap, iconSize.width, iconSize.height});
    image->setPicture(gfx::Assets::named(icon));
    addSubview(image);
    auto label = title({image->frame().maxX() + 5, below + titleGap, 150, 20}, text);
    addSubview(label);
    return {image, label};
}

void beganView::setFeaturesString(const Text& text) {
    if (!text) return;
    featuresString_ = text;
    // featuresLabel_ doubles as the built flag: once it is set, later texts are stored but never
    // reach the label.
    if (featuresLabel_) return;
    featuresLabel_ = sectionText(*text, bottom(*featuresTitle_) + 16, true);
    // The documents heading is built right after the features text, so houseTitle_ exists only if
    // this setter built its section.
    std::tie(houseImageView_, houseTitle_) = heading(bottom(*featuresLabel_), "图标小屋", {28, 28}, 15, 19, "相关文件");
}

void beganView::setHouseString(const Text& text) {
    if (!text) return;
    houseString_ = text;
    if (houseLabel_) return;
    // If the features section was never built, houseTitle_ and featuresLabel_ are null, and the
    // text goes 16 below featuresTitle_.
    houseLabel_ = sectionText(*text, bottomOfBuilt({houseTitle_.get(), featuresLabel_.get(), featuresTitle_.get()}) + 16,
                              true);
    std::tie(trafficImageView_, trafficTitle_) = heading(bottom(*houseLabel_), "图标地图", {28, 28}, 15, 19, "项目地点");
    // The map hangs 15 below the location title and is mapHeight (200) high.
    mapView_ = ui::View::create<kitviews::MapView>(gfx::Rect{16, bottom(*trafficTitle_) + 15, width_ - 36, mapHeight});
    mapView_->setMapType(kitviews::MapType::standard);
    addSubview(mapView_);
}

void beganView::setMapString(const Text& text) {
    // Unlike the other setters, this one stores an absent text too and builds with an empty
    // string, so the facilities heading starts at the top of a 0-high label.
    mapString_ = text;
    if (mapLabel_) return;
    // 28 below the map, which ends 215 below its title.
    mapLabel_ = sectionText(text.value_or(""),
                            bottomOfBuilt({mapView_.get(), houseLabel_.get(), houseTitle_.get(), featuresLabel_.get(),
                                           featuresTitle_.get()}) +
                                28,
                            false);
    std::tie(facilitiesImageView_, facilitiesLabel_) =
        heading(bottom(*mapLabel_), "图标盒子", {31, 26}, 15, 19, "配套设施");
}

void beganView::setFacilitiesString(const Text& text) {
    if (!text) return;
    facilitiesString_ = text;
    if (facilLabel_) return;
    facilLabel_ = sectionText(*text,
                              bottomOfBuilt({facilitiesLabel_.get(), mapLabel_.get(), mapView_.get(), houseLabel_.get(),
                                             houseTitle_.get(), featuresLabel_.get(), featuresTitle_.get()}) +
                                  20,
                              true);
    // A 1-point line, 20 below the facilities text and as wide as the texts.
    separatorLine_ = ui::View::create(gfx::Rect{18, bottom(*facilLabel_) + 20, width_ - 36, 1});
    separatorLine_->setBackgroundColor(kLineColour);
    addSubview(separatorLine_);
}

std::optional<std::string> beganView::starText(std::int32_t value) {
    // For example, 3 gives "3星"; 0, 6 and negative values give none.
    if (value < 1 || value > 5) return std::nullopt;
    return std::to_string(value) + "星";
}

void beganView::rate(std::int32_t value, std::int32_t& stored, const std::shared_ptr<ui::Label>& label) {
    // The number is stored even when it is out of range, but the label then keeps its previous
    // text. A null label is skipped.
    stored = value;
    const auto text = starText(value);
    if (text && label) label->setText(*text);
}

// A label the owner assigns after this call shows nothing until the next call.
void beganView::setStartNumber(std::int32_t value) { rate(value, startNumber_, starLabelTitle); }
void beganView::setDescriptNumber(std::int32_t value) { rate(value, descriptNumber_, descripStarLabel); }
void beganView::setCommunicateNumber(std::int32_t value) { rate(value, communicateNumber_, communicateStarLabel); }
void beganView::setMoreNumber(std::int32_t value) { rate(value, moreNumber_, moreStarLabel); }

}  // namespace zt
