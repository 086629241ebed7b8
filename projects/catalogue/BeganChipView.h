#pragma once
// One product on one vertically scrolling page: a pager of its pictures with a left and a right
// arrow, its name, and four sections under header strips: "项目描述" (skudesc), "相关文件"
// (innerDesc), "项目地点" (a map with a pin at the geocoded address, and the address) and "配套设备"
// (supportDetail). Used by the product detail of the launch flow and by a project's introduction.
//
// W x H is the main screen; the pager is P = H x 111 / 240 high; no layout scale applies. The pager
// is a table turned a quarter turn, one row (W wide) per picture.
//
// - The pager is a PicturePager (new lists start on their first page, the arrows wrap round).
// - Each product lays the four texts out afresh: a label is as high as its text needs, at least 30,
//   and every view below it follows. The page ends at the last section (P + 550) while every text
//   fits in 30 points, and 20 points below it once one does not. A record without picurl keeps the
//   pictures shown.
// - Each product starts a geocoding of its address; only the answer for the latest address puts its
//   pin (titled with the address) and centres the map, and the pin of an earlier product goes at
//   once. An address the geocoder does not know leaves the map without a pin.
// - Dragging the map pans the map, not the page.
//
// Make one with make(): the view is the delegate of its map and geocoder. Main thread only.

#include "net/discriptionModel.h"
#include "platform/kits/Geocoder.h"
#include "platform/kitviews/MapView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "projects/catalogue/PicturePager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class CustomHeadView;

class BeganChipView : public ui::View,
                      public kitviews::MapViewDelegate,
                      public kits::GeocoderDelegate {
public:
    static constexpr const char* placeholderPicture = PicturePager::placeholderPicture;
    static constexpr const char* cellIdentifier = PicturePager::cellIdentifier;
    static constexpr const char* annotationIdentifier = "annotationViewID";
    static constexpr int pictureTag = PicturePager::pictureTag;
    static constexpr int projectDesTag = 10001;
    static constexpr int relativeDesTag = 10002;
    static constexpr int mapDesTag = 10003;
    static constexpr int otherDesTag = 10004;
    static constexpr double labelStartHeight = 30;
    static constexpr double mapHeight = 200;
    static constexpr double mapZoomLevel = 14;
    static constexpr int textFontSize = 14;

    static double pagerHeight(double screenHeight) { return PicturePager::pagerHeight(screenHeight); }
    // The product views' pin: a red pin dropping in, its point on the coordinate, with a callout;
    // reused by "annotationViewID".
    static std::shared_ptr<kitviews::AnnotationView> pinView(kitviews::MapView& mapView,
                                                             const std::shared_ptr<kits::MapAnnotation>& annotation);

    static std::shared_ptr<BeganChipView> make(const gfx::Rect& frame);
    explicit BeganChipView(const gfx::Rect& frame);
    ~BeganChipView() override;

    // Shows a product (see the top of this file).
    void updataWithModel(const discriptionModel& model);
    // A new list of pictures, from its first page; an empty list changes nothing.
    void reloadHeadImageList(const std::vector<std::string>& list);
    // The arrows: the previous and the next picture, wrapping round.
    void BackForDetails();
    void toNextImage();

    const std::vector<std::string>& listArray() const { return pager_->listArray(); }
    std::size_t index() const { return pager_->index(); }

    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<ui::TableView>& tableListView() const { return pager_->tableListView(); }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return pager_->backImageView(); }
    const std::shared_ptr<ui::ImageView>& leftImageView() const { return pager_->leftImageView(); }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& projectDes() const { return projectDes_; }
    const std::shared_ptr<ui::Label>& relativeDes() const { return relativeDes_; }
    const std::shared_ptr<ui::Label>& mapDes() const { return mapDes_; }
    const std::shared_ptr<ui::Label>& otherDes() const { return otherDes_; }
    const std::shared_ptr<kitviews::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<CustomHeadView>& otherView() const { return otherView_; }

    void regionWillChange(kitviews::MapView& mapView, bool animated) override;
    void regionDidChange(kitviews::MapView& mapView, bool animated) override;
    std::shared_ptr<kitviews::AnnotationView> viewForAnnotation(
        kitviews::MapView& mapView, const std::shared_ptr<kits::MapAnnotation>& annotation) override;
    void geocoderDidFinish(kits::Geocoder& geocoder, const kits::GeocodeResult& result) override;

private:
    void initView();
    void removePins();
    // Sets each label to its text's height (at least labelStartHeight) and stacks the views below.
    void layoutSections();

    double width_;
    double pagerHeight_;
    std::optional<std::string> searchedAddress_;

    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<PicturePager> pager_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<CustomHeadView> projectView_;
    std::shared_ptr<ui::Label> projectDes_;
    std::shared_ptr<CustomHeadView> relativeView_;
    std::shared_ptr<ui::Label> relativeDes_;
    std::shared_ptr<CustomHeadView> mapLocView_;
    std::shared_ptr<kitviews::MapView> mapView_;
    std::shared_ptr<ui::Label> mapDes_;
    std::shared_ptr<CustomHeadView> otherView_;
    std::shared_ptr<ui::Label> otherDes_;
    std::shared_ptr<kits::Geocoder> geocodesearch_;
};

}  // namespace zt
