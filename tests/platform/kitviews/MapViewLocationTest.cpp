// The map's regions (a centre and a span fitted to the view) and the user's location: located
// through a scripted provider on the manual clock, drawn as a dot, reported to the delegate.
#include "platform/kits/LocationProvider.h"
#include "platform/kitviews/MapProjection.h"
#include "platform/kitviews/MapView.h"
#include "platform/shell/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kits::AuthorizationStatus;
using kits::Coordinate;
using kitviews::CoordinateRegion;
using kitviews::MapView;

// These two points share a longitude and lie 0.088 degrees of latitude apart.
constexpr Coordinate kJianguoRoad{39.9080, 116.4700};
constexpr Coordinate kWangjing{39.9960, 116.4700};

struct Delegate : kitviews::MapViewDelegate {
    // Every fix and every error code is kept in the order it arrives.
    void didUpdateUserLocation(MapView&, Coordinate location) override { fixes.push_back(location); }
    void didFailToLocateUser(MapView&, int error) override { failures.push_back(error); }
    std::vector<Coordinate> fixes;
    std::vector<int> failures;
};

class MapViewLocationTest : public ::testing::Test {
protected:
    // Authorization is reset so an answer from an earlier test does not carry over. The factory
    // hands the map this test's scripted provider whenever it starts locating. The map sits below
    // a 64-point bar, 375 x 603.
    void SetUp() override {
        headless.installManualClock();
        kits::LocationProvider::resetAuthorization();
        kits::LocationProvider::setFactory([this] { return provider; });
        map->setDelegate(delegate);
        root->addSubview(map);
        headless.setRootView(root);
        headless.runUntilIdle();
    }
    void TearDown() override {
        headless.advance(5);
        kits::LocationProvider::setFactory({});
        kits::LocationProvider::resetAuthorization();
    }

    shell::Headless headless;
    std::shared_ptr<ui::View> root = ui::View::create(gfx::Rect{0, 0, 375, 667});
    std::shared_ptr<MapView> map = std::make_shared<MapView>(gfx::Rect{0, 64, 375, 603});
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<kits::ScriptedLocationProvider> provider = std::make_shared<kits::ScriptedLocationProvider>();
};

TEST_F(MapViewLocationTest, ARegionIsShownAtTheZoomWhereItsWholeSpanFits) {
    struct Case {
        kitviews::CoordinateSpan span;
        // A zoom of -1 means no clamping is expected: a 120 x 300 span stops at the minimum zoom,
        // and a zero span stops at the maximum.
        double zoom;  // expected, when clamped
    };
    const Case cases[] = {
        {{0.01, 0.01}, -1},  // the location screen's span
        {{0.05, 0.002}, -1},  // tall: the latitude decides
        {{0.001, 0.2}, -1},   // wide: the longitude decides
        {{120, 300}, MapView::minimumZoomLevel},
        {{0, 0}, MapView::maximumZoomLevel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.span.latitudeDelta << " x " << c.span.longitudeDelta);
        const CoordinateRegion asked{kJianguoRoad, c.span};
        // regionThatFits must predict exactly the span that setRegion then shows.
        const CoordinateRegion fits = map->regionThatFits(asked);
        map->setRegion(asked, false);
        const CoordinateRegion shown = map->region();
        EXPECT_EQ(map->centerCoordinate(), kJianguoRoad);
        EXPECT_NEAR(shown.span.latitudeDelta, fits.span.latitudeDelta, 1e-9);
        EXPECT_NEAR(shown.span.longitudeDelta, fits.span.longitudeDelta, 1e-9);
        // Clamped cases are checked only by their zoom level; the shown span need not cover the
        // asked one there.
        if (c.zoom >= 0) {
            EXPECT_DOUBLE_EQ(map->zoomLevel(), c.zoom);
            continue;
        }
        // The whole span is shown, and one of its sides fills the view.
        EXPECT_GE(shown.span.latitudeDelta, c.span.latitudeDelta - 1e-9);
        EXPECT_GE(shown.span.longitudeDelta, c.span.longitudeDelta - 1e-9);
        // A side "fills" the view when it is shown within 0.1% of the asked span, for example at
        // most 0.01001 for 0.01.
        const bool latitudeFills = shown.span.latitudeDelta < c.span.latitudeDelta * 1.001;
        const bool longitudeFills = shown.span.longitudeDelta < c.span.longitudeDelta * 1.001;
        EXPECT_TRUE(latitudeFills || longitudeFills);
        // The asked span's corners, projected into the view, must fall inside its bounds. Points
        // further north have smaller y, so the north-east corner is checked against minY and the
        // south-west corner against maxY.
        const auto northEast = map->pointForCoordinate({kJianguoRoad.latitude + c.span.latitudeDelta / 2,
                                                        kJianguoRoad.longitude + c.span.longitudeDelta / 2});
        const auto southWest = map->pointForCoordinate({kJianguoRoad.latitude - c.span.latitudeDelta / 2,
                                                        kJianguoRoad.longitude - c.span.longitudeDelta / 2});
        EXPECT_LE(northEast.x, map->bounds().maxX() + 1e-6);
        EXPECT_GE(northEast.y, map->bounds().minY() - 1e-6);
        EXPECT_GE(southWest.x, map->bounds().minX() - 1e-6);
        EXPECT_LE(southWest.y, map->bounds().maxY() + 1e-6);
    }

    // Animated, the centre answers the target at once and the zoom level is already the new one.
    map->setRegion({kWangjing, {0.01, 0.01}}, true);
    EXPECT_EQ(map->centerCoordinate(), kWangjing);
    // In a 375 x 603 portrait view the width is the narrower side, so the longitude span stays at
    // 0.01 and the latitude span grows past it.
    EXPECT_NEAR(map->region().span.longitudeDelta, 0.01, 1e-6);  // a portrait map: the width decides
    EXPECT_GT(map->region().span.latitudeDelta, 0.01);
    // After one second the animation has ended, and the new centre lies at the map's vertical
    // middle.
    headless.advance(1);
    EXPECT_NEAR(map->pointForCoordinate(kWangjing).y, map->bounds().midY(), 1e-6);
}

TEST_F(MapViewLocationTest, TheUserIsLocatedOncePermittedDrawnAsADotAndReported) {
    map->setRegion({kJianguoRoad, {0.01, 0.01}}, false);
    map->setShowsUserLocation(true);
    // Turning the location on starts the provider's updates before any permission is given, but
    // the next lines show that a fix from that time is dropped.
    EXPECT_TRUE(provider->isUpdating());
    provider->deliverFix(kJianguoRoad);
    headless.runUntilIdle();
    EXPECT_TRUE(delegate->fixes.empty()) << "no fix without permission";
    EXPECT_FALSE(map->userLocation());

    provider->answer(AuthorizationStatus::authorizedWhenInUse);
    // This fix arrives after 2.0 seconds on the manual clock: at 1.9 seconds there is none, and at
    // 2.1 there is exactly one.
    provider->deliverFix(kJianguoRoad, 2.0);
    headless.advance(1.9);
    EXPECT_TRUE(delegate->fixes.empty());
    headless.advance(0.2);
    ASSERT_EQ(delegate->fixes.size(), 1u);
    EXPECT_EQ(delegate->fixes[0], kJianguoRoad);
    EXPECT_EQ(map->userLocation(), kJianguoRoad);
    EXPECT_TRUE(map->isUserLocationVisible());

    // The dot stands at the user's place: blue in the middle of the map.
    const auto at = map->convertPointTo(map->pointForCoordinate(kJianguoRoad), nullptr);
    const auto canvas = headless.render();
    const auto dot = canvas.pixel(static_cast<int>(at.x * headless.scale()), static_cast<int>(at.y * headless.scale()));
    EXPECT_GT(dot.b, 0.8);
    EXPECT_LT(dot.r, 0.2);

    // The error code reaches the delegate as it is, once.
    provider->deliverError(kits::LocationError::locationUnknown);
    headless.runUntilIdle();
    EXPECT_EQ(delegate->failures, std::vector<int>{kits::LocationError::locationUnknown});

    // Turning the location off stops the updates and forgets the user's place; a fix delivered
    // afterwards leaves the count at one.
    map->setShowsUserLocation(false);
    EXPECT_FALSE(provider->isUpdating());
    EXPECT_FALSE(map->userLocation());
    provider->deliverFix(kWangjing);
    headless.runUntilIdle();
    EXPECT_EQ(delegate->fixes.size(), 1u);
}

TEST_F(MapViewLocationTest, ARefusedPermissionFailsTheLocating) {
    // The refusal is settled before the map asks, so turning the location on reports denied at
    // once and never yields a location.
    provider->permissionAnswer = AuthorizationStatus::denied;
    provider->requestWhenInUseAuthorization();
    headless.runUntilIdle();
    map->setShowsUserLocation(true);
    headless.runUntilIdle();
    EXPECT_EQ(delegate->failures, std::vector<int>{kits::LocationError::denied});
    EXPECT_FALSE(map->userLocation());
}

TEST_F(MapViewLocationTest, WithTheStandInTheUserIsWhereTheSettingSays) {
    kits::LocationProvider::setFactory({});
    map->setShowsUserLocation(true);
    kits::LocationProvider::create()->requestWhenInUseAuthorization();
    headless.runUntilIdle();
    ASSERT_EQ(delegate->fixes.size(), 1u);
    EXPECT_EQ(delegate->fixes[0], (Coordinate{39.9087, 116.3975}));
}

}  // namespace
