/*
 * Draws and drives an offline map: a street grid laid on the MapProjection world square,
 * annotation views at their coordinates, and a dot at the user's location. Drawing, layout and
 * point conversion all work from centreWorld(), which mixes the old and the target centre while a
 * glide runs, so grid and pins move together. Changes of centre or zoom go through
 * regionChanged(), which asks for both a redraw and a layout. A pan and a tap recognizer feed
 * handlePan and handleTap, and the location provider reports through a listener that holds the map
 * weakly.
 */
#include "platform/kitviews/MapView.h"

#include "platform/gfx/Painter.h"
#include "platform/kits/Geocoder.h"
#include "platform/kitviews/MapProjection.h"
#include "platform/kitviews/PinAnnotationView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kitviews {
namespace {

constexpr gfx::Color kGround = gfx::Color::rgb(242, 239, 233);
constexpr gfx::Color kGrid = gfx::Color::rgb(228, 224, 216);
constexpr gfx::Color kStreet = gfx::Color::white();
constexpr gfx::Color kStreetEdge = gfx::Color::rgb(214, 208, 198);
constexpr gfx::Color kAvenue = gfx::Color::rgb(252, 214, 112);
constexpr gfx::Color kCaption = gfx::Color::rgb(150, 150, 150);
constexpr gfx::Color kSatelliteGround = gfx::Color::rgb(74, 92, 70);
constexpr gfx::Color kUserDot = gfx::Color::rgb(0, 122, 255);
constexpr double kUserDotRadius = 7;

// Spacing of the drawn lines, in world points: they move with the map as streets do.
constexpr double kGridStep = 32;
constexpr double kStreetStep = 128;
constexpr double kAvenueStep = 512;

// Every multiple of `step` between `from` and `to`.
template <typename F>
void eachMultiple(double from, double to, double step, F&& f) {
    // Starts at the largest multiple not above `from`: from 70 with step 32 gives 64, 96, 128 and
    // so on up to `to`, so each line keeps its world position as the map moves.
    for (double v = std::floor(from / step) * step; v <= to; v += step) f(v);
}

}  // namespace

// Hears the location provider for the map, which it does not keep alive.
class MapView::UserLocationListener : public kits::LocationProviderDelegate {
public:
    explicit UserLocationListener(std::weak_ptr<MapView> map) : map_(std::move(map)) {}
    // The map owns this listener through locationListener_; holding the map weakly avoids a cycle,
    // and fixes arriving after the map is gone are dropped.
    void locationProviderDidUpdateLocation(kits::LocationProvider&, kits::Coordinate location) override {
        if (auto map = map_.lock()) map->userLocationUpdated(location);
    }
    void locationProviderDidFail(kits::LocationProvider&, int error) override {
        if (auto map = map_.lock()) map->userLocationFailed(error);
    }

private:
    std::weak_ptr<MapView> map_;
};

MapView::MapView() { setup(); }

MapView::MapView(const gfx::Rect& frame) : ui::View(frame) { setup(); }

MapView::~MapView() {
    // Ends locating when the map goes away while still showing the user's location.
    if (locationProvider_) locationProvider_->stopUpdatingLocation();
}

void MapView::setup() {
    // Annotation views near the edge are cut at the map's bounds.
    setClipsToBounds(true);
    // The closures find the map through the recognizer's view instead of capturing it, so they
    // hold no reference to the map; a view that is not a MapView is ignored.
    pan_ = ui::GestureRecognizer::make<ui::PanGestureRecognizer>([](ui::PanGestureRecognizer& pan) {
        if (auto map = std::dynamic_pointer_cast<MapView>(pan.view())) map->handlePan(pan);
    });
    tap_ = ui::GestureRecognizer::make<ui::TapGestureRecognizer>([](ui::TapGestureRecognizer& tap) {
        if (auto map = std::dynamic_pointer_cast<MapView>(tap.view())) map->handleTap(tap);
    });
    addGestureRecognizer(pan_);
    addGestureRecognizer(tap_);
}

void MapView::setMapType(MapType type) {
    mapType_ = type;
    setNeedsDisplay();
}

void MapView::setZoomLevel(double zoomLevel) {
    // Out-of-range levels are clamped: 25 becomes 19, 1 becomes 3. glideFrom_ is a world point at
    // the old zoom, so a running glide is dropped and the centre jumps to its target.
    zoomLevel_ = std::clamp(zoomLevel, minimumZoomLevel, maximumZoomLevel);
    glideFrom_.reset();
    regionChanged();
}

gfx::Point MapView::centreWorld() const {
    const gfx::Point target = MapProjection::worldPoint(center_, zoomLevel_);
    // No glide, or a finished one: the target itself. Otherwise a straight mix; at glide_ = 0.25
    // the drawn centre is a quarter of the way from glideFrom_ to the target.
    if (!glideFrom_ || glide_ >= 1) return target;
    return {glideFrom_->x + (target.x - glideFrom_->x) * glide_, glideFrom_->y + (target.y - glideFrom_->y) * glide_};
}

void MapView::setCenterCoordinate(kits::Coordinate center, bool animated) {
    // Taken before center_ changes, so a new glide starts from where the map is drawn now, even in
    // the middle of another glide.
    const gfx::Point from = centreWorld();
    center_ = center;
    if (!animated) {
        glideFrom_.reset();
        regionChanged();
        return;
    }
    glideFrom_ = from;
    glide_ = 0;
    std::weak_ptr<MapView> weak = sharedAs<MapView>();
    // Over 0.3 seconds glide_ runs from 0 to 1; each step redraws and lays out at the mixed
    // centre, and the weak pointer ends the steps quietly if the map is freed.
    ui::View::animate(0.3, [&] {
        ui::Animation::animateValue(weak, "centre", 0, 1, [weak](double t) {
            if (auto self = weak.lock()) {
                self->glide_ = t;
                self->regionChanged();
            }
        });
    });
}

double MapView::zoomLevelToFit(const CoordinateRegion& region) const {
    const auto b = bounds();
    // At least one point each way, so a view not yet laid out still gives a finite zoom instead of
    // log2 of zero.
    const double width = std::max(b.width(), 1.0);
    const double height = std::max(b.height(), 1.0);
    // Extents at zoom level 0, in world points.
    const double dx = MapProjection::worldSize(0) * std::abs(region.span.longitudeDelta) / 360;
    const double north = region.center.latitude + std::abs(region.span.latitudeDelta) / 2;
    const double south = region.center.latitude - std::abs(region.span.latitudeDelta) / 2;
    // The map keeps the centre in the middle, and Mercator stretches the half nearer the pole more:
    // the taller half decides.
    const double yCentre = MapProjection::worldPoint(region.center, 0).y;
    const double dy = 2 * std::max(yCentre - MapProjection::worldPoint({north, region.center.longitude}, 0).y,
                                   MapProjection::worldPoint({south, region.center.longitude}, 0).y - yCentre);
    // Starts at the deepest level; each non-zero extent lowers it to log2(view size / extent). A
    // 320-point-wide view and a 7.1-point span give log2(45), about 5.5. A zero span leaves 19.
    double zoom = maximumZoomLevel;
    if (dx > 0) zoom = std::min(zoom, std::log2(width / dx));
    if (dy > 0) zoom = std::min(zoom, std::log2(height / dy));
    // A region too wide for level 3 is still shown at 3, so its span may not fit.
    return std::clamp(zoom, minimumZoomLevel, maximumZoomLevel);
}

CoordinateRegion MapView::region() const {
    const auto b = bounds();
    // Uses center_, not the drawn centre, so during a glide it answers for the target. The
    // latitude span is measured through the projection because Mercator degrees are uneven in y;
    // the longitude span is linear in width.
    const gfx::Point centre = MapProjection::worldPoint(center_, zoomLevel_);
    const auto north = MapProjection::coordinate({centre.x, centre.y - b.height() / 2}, zoomLevel_);
    const auto south = MapProjection::coordinate({centre.x, centre.y + b.height() / 2}, zoomLevel_);
    return {center_, {north.latitude - south.latitude, b.width() * 360 / MapProjection::worldSize(zoomLevel_)}};
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
    // Measured as region() does, but around the asked centre at the zoom that fits it.
    const double zoom = zoomLevelToFit(region);
    const auto b = bounds();
    const gfx::Point centre = MapProjection::worldPoint(region.center, zoom);
    const auto north = MapProjection::coordinate({centre.x, centre.y - b.height() / 2}, zoom);
    const auto south = MapProjection::coordinate({centre.x, centre.y + b.height() / 2}, zoom);
    return {region.center, {north.latitude - south.latitude, b.width() * 360 / MapProjection::worldSize(zoom)}};
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    // A centre that Geocoder::isOnTheGlobe rejects leaves both zoom and centre as they are.
    if (!kits::Geocoder::isOnTheGlobe(region.center)) return;
    // Zoom first and the glide dropped, so setCenterCoordinate starts any glide from the old
    // centre as it lies at the new zoom.
    zoomLevel_ = zoomLevelToFit(region);
    glideFrom_.reset();
    setCenterCoordinate(region.center, animated);
}

void MapView::setShowsUserLocation(bool shows) {
    // The same value twice does nothing, so a second provider is never started.
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (shows) {
        // Listener and provider live only while showing; the listener holds the map weakly.
        locationListener_ = std::make_shared<UserLocationListener>(sharedAs<MapView>());
        locationProvider_ = kits::LocationProvider::create();
        locationProvider_->setDelegate(locationListener_);
        locationProvider_->startUpdatingLocation();
    } else {
        if (locationProvider_) locationProvider_->stopUpdatingLocation();
        locationProvider_.reset();
        locationListener_.reset();
        // The last fix is forgotten, and the redraw clears the dot.
        userLocation_.reset();
        setNeedsDisplay();
    }
}

bool MapView::isUserLocationVisible() const {
    if (!userLocation_) return false;
    const gfx::Point p = pointForCoordinate(*userLocation_);
    const auto b = bounds();
    // The edges count: a location exactly on the boundary is visible.
    return p.x >= b.minX() && p.x <= b.maxX() && p.y >= b.minY() && p.y <= b.maxY();
}

void MapView::userLocationUpdated(kits::Coordinate location) {
    // A fix that arrives after showing was turned off is ignored.
    if (!showsUserLocation_) return;
    userLocation_ = location;
    setNeedsDisplay();
    if (auto d = delegate()) d->didUpdateUserLocation(*this, location);
}

void MapView::userLocationFailed(int error) {
    if (!showsUserLocation_) return;
    if (auto d = delegate()) d->didFailToLocateUser(*this, error);
}

void MapView::regionChanged() {
    // Both: the grid is drawn from the centre, and layoutSubviews moves annotation views to match.
    setNeedsDisplay();
    setNeedsLayout();
}

gfx::Point MapView::pointForCoordinate(kits::Coordinate coordinate) const {
    const gfx::Point world = MapProjection::worldPoint(coordinate, zoomLevel_);
    const gfx::Point centre = centreWorld();
    const auto b = bounds();
    // The world offset from the drawn centre, added to the view's middle: a coordinate 10 world
    // points east of the centre in a 300-wide view lands at x = 160.
    return {b.midX() + world.x - centre.x, b.midY() + world.y - centre.y};
}

kits::Coordinate MapView::coordinateForPoint(gfx::Point point) const {
    const gfx::Point centre = centreWorld();
    const auto b = bounds();
    // The inverse of pointForCoordinate, at the drawn centre and the current zoom.
    return MapProjection::coordinate({centre.x + point.x - b.midX(), centre.y + point.y - b.midY()}, zoomLevel_);
}

void MapView::addAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation) {
    // Null annotations and ones already on the map are ignored, so each annotation has one view.
    if (!annotation || viewForAnnotation(annotation)) return;
    annotations_.push_back(annotation);
    std::shared_ptr<AnnotationView> view;
    if (auto d = delegate()) view = d->viewForAnnotation(*this, annotation);
    // Without a delegate or its view, a pin with an empty identifier is made; removeAnnotation
    // will not keep it for reuse.
    if (!view) view = std::make_shared<PinAnnotationView>(annotation, std::string());
    // A dequeued view may still carry an earlier annotation; it is moved to this one.
    if (view->annotation() != annotation) view->setAnnotation(annotation);
    views_.emplace_back(annotation, view);
    addSubview(view);
    // Placed at once rather than waiting for layout: the coordinate's point plus centerOffset, so
    // point (100, 200) with offset (0, -20) gives (100, 180).
    const gfx::Point at = pointForCoordinate(annotation->coordinate());
    const gfx::Point offset = view->centerOffset();
    view->setCenter({at.x + offset.x, at.y + offset.y});
    // Told only once it stands in its place.
    view->didAppearOnMap();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<kits::MapAnnotation>>& annotations) {
    for (const auto& a : annotations) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation) {
    const auto it = std::find_if(views_.begin(), views_.end(), [&](const auto& e) { return e.first == annotation; });
    // An annotation not on this map is ignored.
    if (it == views_.end()) return;
    auto view = it->second;
    views_.erase(it);
    std::erase(annotations_, annotation);
    // Clears the map's record; the view's own selection is dropped by prepareForReuse.
    if (selected_.lock() == annotation) selected_.reset();
    view->removeFromSuperview();
    view->prepareForReuse();
    // Only views with an identifier are kept; the others are let go here.
    if (!view->reuseIdentifier().empty()) reusable_[view->reuseIdentifier()].push_back(view);
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<kits::MapAnnotation>>& annotations) {
    // A copy: the caller may hand in this map's own list.
    const auto copy = annotations;
    for (const auto& a : copy) removeAnnotation(a);
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    // A missing or empty queue gives null; otherwise the most recently removed view comes back
    // first.
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation) const {
    for (const auto& [a, view] : views_) {
        if (a == annotation) return view;
    }
    return nullptr;
}

void MapView::selectAnnotation(const std::shared_ptr<kits::MapAnnotation>& annotation) {
    auto view = viewForAnnotation(annotation);
    if (!view) return;
    // The previous selection is dropped first, so at most one view is selected.
    deselectAnnotation();
    selected_ = annotation;
    view->setSelected(true);
    // Raised so the view and its callout draw above the other annotation views.
    bringSubviewToFront(view.get());
}

void MapView::deselectAnnotation() {
    // selected_ is weak: once the annotation is gone, lock gives null and no view is found.
    if (auto view = viewForAnnotation(selected_.lock())) view->setSelected(false);
    selected_.reset();
}

std::shared_ptr<kits::MapAnnotation> MapView::selectedAnnotation() const { return selected_.lock(); }

void MapView::handlePan(ui::PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case ui::GestureState::began:
            dragging_ = true;
            // A running glide is dropped, and the drag is measured from the target centre's world
            // point.
            glideFrom_.reset();
            dragStartWorld_ = MapProjection::worldPoint(center_, zoomLevel_);
            if (auto d = delegate()) d->regionWillChange(*this, false);
            // Falls into changed, so the first movement is applied at once.
            [[fallthrough]];
        case ui::GestureState::changed: {
            const gfx::Point t = pan.translationInView(this);
            // A drag of 40 points to the right moves the centre 40 world points west, so the map
            // follows the finger.
            center_ = MapProjection::coordinate({dragStartWorld_.x - t.x, dragStartWorld_.y - t.y}, zoomLevel_);
            regionChanged();
            break;
        }
        case ui::GestureState::ended:
        case ui::GestureState::cancelled:
            // Only a drag this view began reports regionDidChange, and only once.
            if (!dragging_) break;
            dragging_ = false;
            if (auto d = delegate()) d->regionDidChange(*this, false);
            break;
        default:
            break;
    }
}

void MapView::handleTap(ui::TapGestureRecognizer& tap) {
    const gfx::Point p = tap.locationInView(this);
    // The top-most view under the finger: later subviews stand above earlier ones.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        // frame and p are both in the map's own points.
        if (it->second->frame().contains(p)) {
            selectAnnotation(it->first);
            return;
        }
    }
    // Nothing under the finger: the selection is dropped.
    deselectAnnotation();
}

void MapView::layoutSubviews() {
    for (const auto& [annotation, view] : views_) {
        const gfx::Point at = pointForCoordinate(annotation->coordinate());
        const gfx::Point offset = view->centerOffset();
        const gfx::Point centre{at.x + offset.x, at.y + offset.y};
        // Only a real move: setting the same centre would stop a pin that is dropping.
        if (view->center() != centre) view->setCenter(centre);
    }
}

void MapView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const auto b = bounds();
    const gfx::Point centre = centreWorld();
    // World coordinates of the view's top-left corner.
    const double left = centre.x - b.width() / 2;
    const double top = centre.y - b.height() / 2;
    // World to view: a world x equal to `left` lands at b.minX().
    const auto toX = [&](double worldX) { return b.minX() + worldX - left; };
    const auto toY = [&](double worldY) { return b.minY() + worldY - top; };

    // The map type only changes the ground; grid, streets and caption are drawn the same.
    if (mapType_ == MapType::satellite) {
        painter.fillRect(b, kSatelliteGround);
    } else {
        painter.fillRect(b, kGround);
    }
    eachMultiple(left, left + b.width(), kGridStep, [&](double x) {
        painter.drawLine({toX(x), b.minY()}, {toX(x), b.maxY()}, kGrid, 0.5);
    });
    eachMultiple(top, top + b.height(), kGridStep, [&](double y) {
        painter.drawLine({b.minX(), toY(y)}, {b.maxX(), toY(y)}, kGrid, 0.5);
    });
    // All edges of a step, 1.5 points wider, go down before its fills, so each street gets a thin
    // border and crossings show as plain fill.
    const auto streets = [&](double step, double width, gfx::Color edge, gfx::Color fill) {
        // The range is widened by the line width, so a street whose middle lies just outside still
        // shows its edge inside.
        eachMultiple(left - width, left + b.width() + width, step, [&](double x) {
            painter.drawLine({toX(x), b.minY()}, {toX(x), b.maxY()}, edge, width + 1.5);
        });
        eachMultiple(top - width, top + b.height() + width, step, [&](double y) {
            painter.drawLine({b.minX(), toY(y)}, {b.maxX(), toY(y)}, edge, width + 1.5);
        });
        eachMultiple(left - width, left + b.width() + width, step, [&](double x) {
            painter.drawLine({toX(x), b.minY()}, {toX(x), b.maxY()}, fill, width);
        });
        eachMultiple(top - width, top + b.height() + width, step, [&](double y) {
            painter.drawLine({b.minX(), toY(y)}, {b.maxX(), toY(y)}, fill, width);
        });
    };
    streets(kStreetStep, 6, kStreetEdge, kStreet);
    // Avenues after streets: every multiple of 512 is also one of 128, and the avenue covers that
    // street.
    streets(kAvenueStep, 9, kStreetEdge, kAvenue);

    gfx::TextStyle caption;
    caption.font = gfx::Font::system(10);
    caption.color = kCaption;
    // The caption sits in a 14-point strip at the bottom, 6 points in from each side.
    painter.drawText("示意地图 · 无在线地图", caption, {b.minX() + 6, b.maxY() - 16, b.width() - 12, 14});

    if (userLocation_) {
        const gfx::Point at = pointForCoordinate(*userLocation_);
        const double r = kUserDotRadius;
        // A white disc 2 points larger each way lies under the blue dot as a ring.
        painter.fillEllipse({at.x - r - 2, at.y - r - 2, 2 * r + 4, 2 * r + 4}, gfx::Color::white());
        painter.fillEllipse({at.x - r, at.y - r, 2 * r, 2 * r}, kUserDot);
    }
}

}  // namespace kitviews
