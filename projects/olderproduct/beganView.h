#pragma once
// The older product view: the picture pager with its two arrows (a PicturePager, as in the newer
// product view), the product's name, and four sections with an icon and a title each ("项目描述",
// "相关文件", "项目地点" with a map, "配套设施"), built step by step as the owner hands over the
// texts. W x H is the main screen (no layout scale); the pager is P = H x 111 / 240 high.
//
// - At first the view shows the pager, the arrows, the name and the "项目描述" title with its icon.
// - A section setter builds its section's views on its first call, from that call's text, and only
//   stores the text of a later call: what is shown stays. The features, documents and facilities
//   setters ignore an absent text; the address setter builds an empty address label (0 high).
// - Each built view goes below the one before it in page order; when that one was never built (a
//   setter called out of order, or with no text) it goes below the nearest view built before it.
// - Ratings from 1 to 5 show "1星" to "5星" on their label; other values are only stored. The view
//   builds no rating label, button or people label: they are the owner's to assign, and every
//   setter copes with their absence.
// - A section's text is as high as it needs at the system font of 14 within W - 36, with the room
//   its line spacing of 5 takes (the address has none).
// - The map is the owner's to zoom, pin and delegate; the view sends nothing and geocodes nothing.
//
// Make one with make(). Main thread only.

#include "app/ZQView.h"
#include "net/KeyRule.h"
#include "platform/kitviews/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class PicturePager;

class beganView : public ZQView {
public:
    static constexpr int textFontSize = 14;
    static constexpr double textLineSpacing = 5;
    static constexpr double mapHeight = 200;

    static std::shared_ptr<beganView> make(const gfx::Rect& frame);
    explicit beganView(const gfx::Rect& frame);
    ~beganView() override;

    // The pager (see PicturePager).
    void reloadHeadImageList(const std::vector<std::string>& list);
    void BackForDetails();
    void toNextImage();
    const std::vector<std::string>& listArray() const;
    std::size_t index() const;
    const std::shared_ptr<ui::TableView>& tableListView() const;
    const std::shared_ptr<ui::ImageView>& backImageView() const;
    const std::shared_ptr<ui::ImageView>& leftImageView() const;
    // The pager's rectangle as a paging scroll view, made on first use and never shown.
    const std::shared_ptr<ui::ScrollView>& headerImageView();

    // Sections, in page order (see the top of this file).
    void setFeaturesString(const Text& text);
    void setHouseString(const Text& text);
    void setMapString(const Text& text);
    void setFacilitiesString(const Text& text);
    const Text& featuresString() const { return featuresString_; }
    const Text& houseString() const { return houseString_; }
    const Text& mapString() const { return mapString_; }
    const Text& facilitiesString() const { return facilitiesString_; }

    // Ratings: of the product, of its match with the description, of the merchant's communication,
    // of its value for money.
    void setStartNumber(std::int32_t value);
    void setDescriptNumber(std::int32_t value);
    void setCommunicateNumber(std::int32_t value);
    void setMoreNumber(std::int32_t value);
    std::int32_t startNumber() const { return startNumber_; }
    std::int32_t descriptNumber() const { return descriptNumber_; }
    std::int32_t communicateNumber() const { return communicateNumber_; }
    std::int32_t moreNumber() const { return moreNumber_; }
    // "1星" to "5星", none for any other value.
    static std::optional<std::string> starText(std::int32_t value);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& imageWithcrown() const { return imageWithcrown_; }
    const std::shared_ptr<ui::Label>& featuresTitle() const { return featuresTitle_; }
    // Built by the section setters; none before.
    const std::shared_ptr<ui::Label>& featuresLabel() const { return featuresLabel_; }
    const std::shared_ptr<ui::ImageView>& houseImageView() const { return houseImageView_; }
    const std::shared_ptr<ui::Label>& houseTitle() const { return houseTitle_; }
    const std::shared_ptr<ui::Label>& houseLabel() const { return houseLabel_; }
    const std::shared_ptr<ui::ImageView>& trafficImageView() const { return trafficImageView_; }
    const std::shared_ptr<ui::Label>& trafficTitle() const { return trafficTitle_; }
    const std::shared_ptr<kitviews::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& mapLabel() const { return mapLabel_; }
    const std::shared_ptr<ui::ImageView>& facilitiesImageView() const { return facilitiesImageView_; }
    const std::shared_ptr<ui::Label>& facilitiesLabel() const { return facilitiesLabel_; }
    const std::shared_ptr<ui::Label>& facilLabel() const { return facilLabel_; }
    const std::shared_ptr<ui::View>& separatorLine() const { return separatorLine_; }

    // Never built by the view: whatever an owner assigns.
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> starLabelTitle;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Label> descripStarLabel;
    std::shared_ptr<ui::Label> communicateLabel;
    std::shared_ptr<ui::Label> communicateStarLabel;
    std::shared_ptr<ui::Label> moreValueLabel;
    std::shared_ptr<ui::Label> moreStarLabel;
    std::shared_ptr<ui::Label> PeopleNumberLabel;
    std::shared_ptr<ui::ImageView> goodImageView;
    std::shared_ptr<ui::Button> goodBtn;
    std::shared_ptr<ui::Button> margenBtn;
    std::shared_ptr<ui::Button> badBtn;
    std::shared_ptr<ui::View> featureBackView;
    std::shared_ptr<ui::Label> trafficLabel;

private:
    void initView();
    // The bottom of the first of `views` that is built (featuresTitle always is).
    static double bottomOfBuilt(std::initializer_list<const ui::View*> views);
    std::shared_ptr<ui::Label> sectionText(const std::string& text, double y, bool spaced);
    // An icon and a title, `below` the bottom given.
    std::pair<std::shared_ptr<ui::ImageView>, std::shared_ptr<ui::Label>> heading(
        double below, const char* icon, gfx::Size iconSize, double iconGap, double titleGap, const char* title);
    static void rate(std::int32_t value, std::int32_t& stored, const std::shared_ptr<ui::Label>& label);

    double width_;
    double pagerHeight_;
    std::shared_ptr<PicturePager> pager_;
    std::shared_ptr<ui::ScrollView> headerImageView_;

    Text featuresString_, houseString_, mapString_, facilitiesString_;
    std::int32_t startNumber_ = 0, descriptNumber_ = 0, communicateNumber_ = 0, moreNumber_ = 0;

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> imageWithcrown_;
    std::shared_ptr<ui::Label> featuresTitle_;
    std::shared_ptr<ui::Label> featuresLabel_;
    std::shared_ptr<ui::ImageView> houseImageView_;
    std::shared_ptr<ui::Label> houseTitle_;
    std::shared_ptr<ui::Label> houseLabel_;
    std::shared_ptr<ui::ImageView> trafficImageView_;
    std::shared_ptr<ui::Label> trafficTitle_;
    std::shared_ptr<kitviews::MapView> mapView_;
    std::shared_ptr<ui::Label> mapLabel_;
    std::shared_ptr<ui::ImageView> facilitiesImageView_;
    std::shared_ptr<ui::Label> facilitiesLabel_;
    std::shared_ptr<ui::Label> facilLabel_;
    std::shared_ptr<ui::View> separatorLine_;
};

}  // namespace zt
