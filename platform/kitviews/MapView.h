#pragma once
// A map without network tiles: a plain street grid drawn in the Mercator projection around a
// centre coordinate at a zoom level, with the annotations' views standing where their coordinates
// fall.
//
// Annotations. addAnnotation asks the delegate for the annotation's view (viewForAnnotation; the
// delegate may take one from dequeueReusableAnnotationViewWithIdentifier) and makes a red pin when
// it gives none. Removing an annotation takes its view off the map and keeps it for reuse under its
// identifier (views without one are dropped).
//
// Regions. A region is a centre and a span in degrees; the map shows it at the zoom level at which
// the whole span fits the view (regionThatFits), so the region shown may be larger than asked.
//
// The user's location. With showsUserLocation the map locates the user through a location provider
// (kits::LocationProvider::create()), draws a blue dot where the user is and tells the delegate of
// each fix and each failure. Asking for permission is the screen's business; while none is given the
// map waits. Turning it off stops locating and forgets the location.
//
// Touches. A drag pans the map: the delegate hears regionWillChange when the drag starts and
// regionDidChange when it ends; the map's own drag wins over a scroll view it lies in. A tap on an
// annotation's view selects it (its callout shows); a tap elsewhere drops the selection.

#include "platform/kits/LocationProvider.h"
#include "platform/kits/MapAnnotation.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

namespace kitviews {

class AnnotationView;
class MapView;

// The kit's map types.
enum class MapType { standard = 1, satellite = 2 };

// Degrees of latitude (north to south) and longitude (west to east) that a region covers.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    kits::Coordinate center;
    CoordinateSpan span;
};

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void regionWillChange(MapView& mapView, bool animated) {
        (void)mapView;
        (void)animated;
    }
    virtual void regionDidChange(MapView& mapView, bool animated) {
        (void)mapView;
        (void)animated;
    }
    // Null: the map shows a red pin.
    virtual std::shared_ptr<AnnotationView> viewForAnnotation(MapView& mapView,
                                                              const std::shared_ptr<kits::MapAnnotation>& annotation) {
        (void)mapView;
        (void)annotation;
        return nullptr;
    }
    virtual void didUpdateUserLocation(MapView& mapView, kits::Coordinate location) {
        (void)mapView;
        (void)location;
    }
    // kits::LocationError: locationUnknown, denied.
    virtual void didFailToLocateUser(MapView& mapView, int error) {
        (void)mapView;
        (void)error;
    }
};

class MapView : public ui::View {
public:
    static constexpr double minimumZoomLevel = 3;
    static constexpr double maximumZoomLevel = 19;

    MapView();
    explicit MapView(const gfx::Rect& frame);
    ~MapView() override;

    // Not kept alive by the map.
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    MapType mapType() const { return mapType_; }
    void setMapType(MapType type);
    // Clamped to minimumZoomLevel..maximumZoomLevel.
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double zoomLevel);
    kits::Coordinate centerCoordinate() const { return center_; }
    // Animated: the map glides there on the clock; centerCoordinate() answers the target at once.
    void setCenterCoordinate(kits::Coordinate center, bool animated);

    // What the view shows now (at the target of a glide).
    CoordinateRegion region() const;
    // The region shown for `region`: its centre, at the largest zoom level at which its span fits.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    // Animated: the centre glides; the zoom level changes at once.
    void setRegion(const CoordinateRegion& region, bool animated);

    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    // The last fix while showing the user's location.
    std::optional<kits::Coordinate> userLocation() const { return userLocation_; }
    bool isUserLocationVisible() const;

    const std::vector<std::shared_ptr<kits::MapAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<kits::MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<kits::MapAnnotation>>& annotations);

    // A view kept from a removed annotation, or null.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // The view that shows the annotation on this map, or null.
    std::shared_ptr<AnnotationView> viewForAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation) const;

    void selectAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation);
    void deselectAnnotation();
    std::shared_ptr<kits::MapAnnotation> selectedAnnotation() const;

    // Between coordinates and points of this view.
    gfx::Point pointForCoordinate(kits::Coordinate coordinate) const;
    kits::Coordinate coordinateForPoint(gfx::Point point) const;

    bool isDragging() const { return dragging_; }

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    class UserLocationListener;
    void setup();
    double zoomLevelToFit(const CoordinateRegion& region) const;
    void userLocationUpdated(kits::Coordinate location);
    void userLocationFailed(int error);
    void handlePan(ui::PanGestureRecognizer& pan);
    void handleTap(ui::TapGestureRecognizer& tap);
    void regionChanged();
    // The world point (MapProjection) at the view's centre as drawn now.
    gfx::Point centreWorld() const;

    std::weak_ptr<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::standard;
    double zoomLevel_ = 14;
    kits::Coordinate center_{39.9042, 116.4074};
    // While a centre glides, what is drawn lies between these.
    std::optional<gfx::Point> glideFrom_;
    double glide_ = 1;

    std::vector<std::shared_ptr<kits::MapAnnotation>> annotations_;
    std::vector<std::pair<std::shared_ptr<kits::MapAnnotation>, std::shared_ptr<AnnotationView>>> views_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reusable_;
    std::weak_ptr<kits::MapAnnotation> selected_;

    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    bool dragging_ = false;
    gfx::Point dragStartWorld_;

    bool showsUserLocation_ = false;
    std::optional<kits::Coordinate> userLocation_;
    std::shared_ptr<kits::LocationProvider> locationProvider_;
    std::shared_ptr<UserLocationListener> locationListener_;
};

}  // namespace kitviews
