// The tile-less map: where coordinates fall, annotation views and their reuse, the pin's drop and
// callout, drags, and a small screen that keeps only its latest search's pin.
#include "platform/kits/Geocoder.h"
#include "platform/kitviews/MapProjection.h"
#include "platform/kitviews/MapView.h"
#include "platform/kitviews/PinAnnotationView.h"
#include "platform/shell/Headless.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kits::Coordinate;
using kitviews::MapView;
using kitviews::PinAnnotationView;

// Fixed coordinates used as map centres, pin sites and scripted geocoder answers; later checks
// compare read-back coordinates to these exact values.
constexpr Coordinate kJianguoRoad{39.9080, 116.4700};
constexpr Coordinate kTianmushanRoad{30.2775, 120.1230};

// The world square is 256 points wide at zoom 0 and doubles with each zoom level. At zoom 2 it is
// 1024 wide, so longitude 90 lands at (90+180)/360·1024 = 768 and the equator at 512. Latitudes
// beyond maxLatitude end on the top edge, as the 89.9 case shows.
TEST(MapProjection, PlacesCoordinatesOnTheMercatorSquare) {
    struct Case {
        Coordinate coordinate;
        double zoom;
        gfx::Point world;
    };
    const Case cases[] = {
        {{0, 0}, 0, {128, 128}},
        {{0, -180}, 0, {0, 128}},
        {{kitviews::MapProjection::maxLatitude, 0}, 1, {256, 0}},
        {{89.9, 0}, 1, {256, 0}},  // past the edge: on the edge
        {{0, 90}, 2, {768, 512}},
    };
    for (const auto& c : cases) {
        const auto p = kitviews::MapProjection::worldPoint(c.coordinate, c.zoom);
        EXPECT_NEAR(p.x, c.world.x, 1e-6) << c.coordinate.latitude << "," << c.coordinate.longitude;
        EXPECT_NEAR(p.y, c.world.y, 1e-6) << c.coordinate.latitude << "," << c.coordinate.longitude;
    }
    // Round trip at zoom 14: coordinate to world point and back must agree to 1e-9 degrees, a
    // southern-hemisphere point included.
    for (const auto& c : {kJianguoRoad, kTianmushanRoad, Coordinate{-33.86, 151.21}}) {
        const auto back = kitviews::MapProjection::coordinate(kitviews::MapProjection::worldPoint(c, 14), 14);
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
}

// Hands out reusable pins as a product page does, and notes the region calls.
struct Delegate : kitviews::MapViewDelegate {
    // Counts every request in asked. With givePins off it returns nothing, so the map falls back
    // to a pin of its own. Otherwise it takes a queued view under the shared identifier or makes a
    // dropping pin. It then points the view at the new annotation, since a reused view still
    // carries its old one.
    std::shared_ptr<kitviews::AnnotationView> viewForAnnotation(
        MapView& map, const std::shared_ptr<kits::MapAnnotation>& annotation) override {
        ++asked;
        if (!givePins) return nullptr;
        auto view = map.dequeueReusableAnnotationViewWithIdentifier("annotationViewID");
        if (!view) {
            auto pin = std::make_shared<PinAnnotationView>(annotation, "annotationViewID");
            pin->setAnimatesDrop(true);
            view = pin;
        }
        // Lifting the view by half its height puts its bottom edge, not its centre, on the
        // coordinate; the tests check the frame's maxY against the coordinate's point.
        view->setCenterOffset({0, -view->height() / 2});
        view->setAnnotation(annotation);
        view->setCanShowCallout(true);
        return view;
    }
    void regionWillChange(MapView&, bool) override { calls.push_back("will"); }
    void regionDidChange(MapView&, bool) override { calls.push_back("did"); }

    bool givePins = true;
    int asked = 0;
    std::vector<std::string> calls;
};

class MapViewTest : public ::testing::Test {
protected:
    // The manual clock is installed before anything animates. The delegate is set before any
    // annotation is added, so every view request reaches it. runUntilIdle settles the first layout
    // before a test starts.
    void SetUp() override {
        headless.installManualClock();
        map->setDelegate(delegate);
        map->setZoomLevel(14);
        map->setCenterCoordinate(kJianguoRoad, false);
        root->addSubview(map);
        headless.setRootView(root);
        headless.runUntilIdle();
    }
    // Runs the manual clock on by five seconds before the fixture and its views go.
    void TearDown() override { headless.advance(5); }

    // The point of the map's view in window coordinates.
    gfx::Point inWindow(gfx::Point p) const { return map->convertPointTo(p, nullptr); }

    shell::Headless headless;
    std::shared_ptr<ui::View> root = ui::View::create(gfx::Rect{0, 0, 375, 667});
    // The frame sits at (10, 100) in the root, so the map's own middle is (177.5, 100): half of
    // 355 and half of 200. inWindow adds that offset for taps and drags.
    std::shared_ptr<MapView> map = std::make_shared<MapView>(gfx::Rect{10, 100, 355, 200});
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(MapViewTest, TheCentreStandsInTheMiddleAndPinsPointAtTheirCoordinates) {
    const auto middle = map->pointForCoordinate(kJianguoRoad);
    EXPECT_NEAR(middle.x, 177.5, 1e-6);
    EXPECT_NEAR(middle.y, 100, 1e-6);
    // Half a thousandth of a degree north and east must land right of and above the middle, and
    // convert back to the same latitude.
    const auto northEast = map->pointForCoordinate({kJianguoRoad.latitude + 0.005, kJianguoRoad.longitude + 0.005});
    EXPECT_GT(northEast.x, middle.x);
    EXPECT_LT(northEast.y, middle.y);
    const auto back = map->coordinateForPoint(northEast);
    EXPECT_NEAR(back.latitude, kJianguoRoad.latitude + 0.005, 1e-9);

    // Slightly north and west of the centre, close enough to stay inside the 355 by 200 view at
    // zoom 14.
    const Coordinate nearby{39.9100, 116.4650};
    auto annotation = std::make_shared<kits::PointAnnotation>(nearby, "北京市朝阳区建国路88号");
    map->addAnnotation(annotation);
    // Lets the drop animation run its full length before the frame is read.
    headless.advance(PinAnnotationView::dropDuration);
    auto view = map->viewForAnnotation(annotation);
    ASSERT_NE(view, nullptr);
    const auto tip = map->pointForCoordinate(nearby);
    EXPECT_NEAR(view->frame().midX(), tip.x, 1e-6);
    EXPECT_NEAR(view->frame().maxY(), tip.y, 1e-6);

    // Moving the map moves the pin with it.
    map->setCenterCoordinate(nearby, false);
    headless.runUntilIdle();
    // Layout is forced so the pin's frame is read after the map has placed it for the new centre;
    // its tip then stands at the map's middle.
    map->layoutIfNeeded();
    EXPECT_NEAR(view->frame().midX(), 177.5, 1e-6);
    EXPECT_NEAR(view->frame().maxY(), 100, 1e-6);
}

TEST_F(MapViewTest, RemovedAnnotationsLeaveTheirViewsForReuse) {
    auto first = std::make_shared<kits::PointAnnotation>(kJianguoRoad, "一");
    map->addAnnotation(first);
    // One annotation added, one request to the delegate.
    EXPECT_EQ(delegate->asked, 1);
    auto firstView = map->viewForAnnotation(first);
    map->selectAnnotation(first);
    // Everything is removed while one annotation is selected. Its view leaves the map and loses
    // its selection, but it is kept for reuse, as the next add shows.
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_EQ(map->viewForAnnotation(first), nullptr);
    EXPECT_EQ(firstView->superview(), nullptr);
    EXPECT_FALSE(firstView->isSelected());

    auto second = std::make_shared<kits::PointAnnotation>(kTianmushanRoad, "二");
    map->addAnnotation(second);
    // The delegate's dequeue returns the kept view, and its setAnnotation call points it at the
    // second annotation.
    EXPECT_EQ(map->viewForAnnotation(second), firstView) << "the kept view comes back";
    EXPECT_EQ(firstView->annotation(), second);

    // Without a view from the delegate the map shows a pin of its own, which it does not keep.
    delegate->givePins = false;
    auto third = std::make_shared<kits::PointAnnotation>(kJianguoRoad, "三");
    map->addAnnotation(third);
    // With no view from the delegate, the map makes a red PinAnnotationView itself.
    auto own = std::dynamic_pointer_cast<PinAnnotationView>(map->viewForAnnotation(third));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pinColor(), kitviews::PinColor::red);
    map->removeAnnotation(third);
    // The map's own pin is not queued after removal: nothing comes back for the empty identifier.
    EXPECT_EQ(map->dequeueReusableAnnotationViewWithIdentifier(""), nullptr);
}

TEST_F(MapViewTest, APinDropsInOnTheClockAndATapShowsItsTitle) {
    auto annotation = std::make_shared<kits::PointAnnotation>(kJianguoRoad, "北京市朝阳区建国路88号");
    map->addAnnotation(annotation);
    auto pin = map->viewForAnnotation(annotation);
    // frame() is the resting place; presentation() is where the drop animation currently draws the
    // pin.
    const double restingY = pin->frame().minY();
    EXPECT_LT(pin->presentation().frame().minY(), restingY - 50) << "it starts above its place";
    // Halfway through the drop the pin is still above its place; after the other half it rests
    // there to within 1e-6.
    headless.advance(PinAnnotationView::dropDuration / 2);
    EXPECT_LT(pin->presentation().frame().minY(), restingY);
    headless.advance(PinAnnotationView::dropDuration / 2);
    EXPECT_NEAR(pin->presentation().frame().minY(), restingY, 1e-6);

    // Tapping selects the pin and opens its callout, which shows the annotation's title in a
    // label. Both rects are compared in window coordinates.
    ASSERT_TRUE(headless.tap(*pin));
    EXPECT_TRUE(pin->isSelected());
    ASSERT_NE(pin->calloutView(), nullptr);
    EXPECT_NE(headless.labelWithText("北京市朝阳区建国路88号"), nullptr);
    EXPECT_LT(pin->calloutView()->convertRectTo(pin->calloutView()->bounds(), nullptr).maxY(),
              pin->convertRectTo(pin->bounds(), nullptr).minY()) << "the bubble stands above the pin";

    headless.advance(1);  // not a double tap
    // A tap on empty map deselects the pin and takes the callout away; map point (20, 20) is far
    // from the pin at the centre.
    headless.tapAt(inWindow({20, 20}));
    EXPECT_FALSE(pin->isSelected());
    EXPECT_EQ(headless.labelWithText("北京市朝阳区建国路88号"), nullptr);
}

TEST_F(MapViewTest, ADragPansTheMapNotThePageAroundIt) {
    // The page is 2000 tall on a 667 screen, so it can scroll vertically; the drag below would
    // move it if the page took the gesture.
    auto page = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 375, 667});
    page->setContentSize({375, 2000});
    map->removeFromSuperview();
    page->addSubview(map);
    root->addSubview(page);
    headless.runUntilIdle();

    const Coordinate before = map->centerCoordinate();
    // The drag runs from map point (100, 150) to (200, 50), which is 100 right and 100 up.
    headless.drag(inWindow({100, 150}), inWindow({200, 50}), 10, 0.5);
    headless.advance(2);
    // One will/did pair for the whole drag, and the page's offset stays at zero.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will", "did"}));
    EXPECT_EQ(page->contentOffset(), (gfx::Point{0, 0}));
    EXPECT_FALSE(map->isDragging());
    // The ground follows the finger: right and up shows what lies west and south.
    EXPECT_LT(map->centerCoordinate().longitude, before.longitude);
    EXPECT_LT(map->centerCoordinate().latitude, before.latitude);
    // The old centre has moved with the finger, from (177.5, 100) to (277.5, 0).
    const auto moved = map->pointForCoordinate(before);
    EXPECT_NEAR(moved.x, 177.5 + 100, 1e-6);
    EXPECT_NEAR(moved.y, 100 - 100, 1e-6);
}

// A small product-page screen: one map and one geocoder; each address asked replaces the pin.
class MapScreen : public ui::ViewController, public kits::GeocoderDelegate, public kitviews::MapViewDelegate {
public:
    explicit MapScreen(std::shared_ptr<kits::Geocoder> geocoder) : geocoder_(std::move(geocoder)) {}

    void viewDidLoad() override {
        map = std::make_shared<MapView>(gfx::Rect{0, 64, 375, 200});
        // The screen registers itself as delegate of both its map and its geocoder; answers come
        // back through geocoderDidFinish.
        map->setDelegate(sharedAs<MapScreen>());
        geocoder_->setDelegate(sharedAs<MapScreen>());
        view()->addSubview(map);
    }

    void show(const std::string& address) {
        // wanted_ is set before the request, so any answer, even one delivered during geocode, is
        // judged against this latest address.
        wanted_ = address;
        geocoder_->geocode(address, "");
    }

    void geocoderDidFinish(kits::Geocoder&, const kits::GeocodeResult& result) override {
        // An older search's late answer: the page has moved on.
        if (result.address != wanted_) return;
        // Pins are cleared before the error check, so a failed search still removes the previous
        // search's pin.
        map->removeAnnotations(map->annotations());
        if (result.error != kits::GeocodeError::none) return;
        map->addAnnotation(std::make_shared<kits::PointAnnotation>(result.location, result.address));
        map->setCenterCoordinate(result.location, false);
    }

    std::shared_ptr<MapView> map;

private:
    std::shared_ptr<kits::Geocoder> geocoder_;
    std::string wanted_;
};

TEST(MapScreen, TheLateAnswerOfAnOlderSearchIsNotApplied) {
    shell::Headless headless;
    headless.installManualClock();
    auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
    // The first address is asked first but scripted to answer after 3 seconds, the second after 1,
    // so the answers arrive in the opposite order.
    geocoder->script("北京市朝阳区建国路88号", {kits::GeocodeError::none, kJianguoRoad, ""}, 3.0);
    geocoder->script("浙江省杭州市西湖区天目山路518号", {kits::GeocodeError::none, kTianmushanRoad, ""}, 1.0);
    auto screen = std::make_shared<MapScreen>(geocoder);
    ui::setRootViewController(*headless.window(), screen);
    headless.runUntilIdle();

    screen->show("北京市朝阳区建国路88号");
    screen->show("浙江省杭州市西湖区天目山路518号");
    // At one second only the second search has answered, and its pin is the only one.
    headless.advance(1);
    ASSERT_EQ(screen->map->annotations().size(), 1u);
    EXPECT_EQ(screen->map->annotations()[0]->title(), "浙江省杭州市西湖区天目山路518号");

    // The first search answers at three seconds, but its address differs from wanted_. It is
    // ignored, so the pin and the centre stay at the second search's coordinate.
    headless.advance(3);  // Beijing answers now, too late
    ASSERT_EQ(screen->map->annotations().size(), 1u);
    EXPECT_EQ(screen->map->annotations()[0]->coordinate(), kTianmushanRoad);
    EXPECT_EQ(screen->map->centerCoordinate(), kTianmushanRoad);

    // Not found: the old pin goes and none comes.
    screen->show("火星基地一号");
    // An address with no script fails. runUntilIdle delivers that answer, and it empties the map.
    headless.runUntilIdle();
    EXPECT_TRUE(screen->map->annotations().empty());
    headless.advance(5);
}

}  // namespace
