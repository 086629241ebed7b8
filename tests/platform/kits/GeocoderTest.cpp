#include "platform/kits/Geocoder.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/MapKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every forward result in arrival order, so a test can check that exactly one answer came
// and what it held.
struct Recorder : kits::GeocoderDelegate {
    void geocoderDidFinish(kits::Geocoder&, const kits::GeocodeResult& result) override { results.push_back(result); }
    std::vector<kits::GeocodeResult> results;
};

class GeocoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Forward searches need a started map kit; the second test resets `manager` and shows
        // geocode then returns false.
        ASSERT_TRUE(manager->start("0123456789abcdef", {}));
        geocoder->setDelegate(delegate);
    }
    void TearDown() override { fnd::RunLoop::main().runUntilIdle(); }

    // Held by shared_ptr so that a test can reset it, which stops the kit: MapKit::isStarted turns
    // false.
    std::shared_ptr<kits::StandInMapKit> manager = std::make_shared<kits::StandInMapKit>();
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<kits::Geocoder> geocoder = kits::Geocoder::create();
};

TEST_F(GeocoderTest, FindsTheSampleAddressesAndAnswersOnceOnTheMainLoop) {
    struct Case {
        std::string address;
        std::string city;
        // The answer must lie within 0.5 degrees of these figures on each axis.
        double latitude;  // roughly: the city's, within half a degree
        double longitude;
    };
    // Cases with an empty city rely on the address naming its own city; the last gives the city
    // apart and spaces its address.
    const Case cases[] = {
        {"浙江省杭州市西湖区天目山路518号", "", 30.27, 120.12},
        {"江苏省苏州市工业园区星湖街328号", "", 31.31, 120.73},
        {"四川省成都市双流区天府大道南段1688号", "", 30.42, 104.07},
        {"海南省三亚市海棠区海棠北路66号", "", 18.34, 109.74},
        {"上海市闵行区申长路988弄", "", 31.20, 121.32},
        {"北京市大兴区经济技术开发区科创十三街18号", "", 39.77, 116.56},
        {"广东省广州市南沙区海滨路171号", "", 22.79, 113.60},
        {"陕西省西安市雁塔区曲江池东路1号", "", 34.20, 108.99},
        {"北京市朝阳区建国路88号", "", 39.91, 116.47},
        {"朝阳区 望京街 10号", "北京", 39.92, 116.44},  // the city narrows; blanks do not matter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        delegate->results.clear();
        // True only means the search was accepted; the result arrives once the main loop runs, and
        // the next check proves it is not delivered inside geocode().
        ASSERT_TRUE(geocoder->geocode(c.address, c.city));
        EXPECT_TRUE(delegate->results.empty()) << "never inside geocode()";
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(delegate->results.size(), 1u);
        const auto& r = delegate->results[0];
        EXPECT_EQ(r.error, kits::GeocodeError::none);
        // The result repeats the address exactly as it was asked.
        EXPECT_EQ(r.address, c.address);
        EXPECT_NEAR(r.location.latitude, c.latitude, 0.5);
        EXPECT_NEAR(r.location.longitude, c.longitude, 0.5);
    }
}

TEST_F(GeocoderTest, OtherAddressesAreNotFoundAndBadSearchesAreRefused) {
    // These are accepted but answered notFound: an unknown place, a street with no city, and a
    // district that several cities could own.
    for (const char* address : {"火星基地一号", "天目山路518号" /* no city */, "朝阳区" /* which city? */}) {
        delegate->results.clear();
        ASSERT_TRUE(geocoder->geocode(address, ""));
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(delegate->results.size(), 1u) << address;
        EXPECT_EQ(delegate->results[0].error, kits::GeocodeError::notFound) << address;
    }

    delegate->results.clear();
    EXPECT_FALSE(geocoder->geocode("", "北京"));
    // Whitespace alone, including the ideographic space U+3000 and a tab, is treated like an empty
    // address and refused.
    EXPECT_FALSE(geocoder->geocode(" \u3000\t", ""));
    manager.reset();
    EXPECT_FALSE(kits::MapKit::isStarted());
    EXPECT_FALSE(geocoder->geocode("北京市朝阳区建国路88号", "")) << "the map kit is not running";
    // A refused search queues nothing, so even after the loop runs the delegate has no result.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->results.empty());
}

TEST_F(GeocoderTest, AnAnswerForAGeocoderThatHasGoneReachesNobody) {
    ASSERT_TRUE(geocoder->geocode("北京市朝阳区建国路88号", ""));
    // Dropping the geocoder before the loop runs means its queued answer reaches no delegate.
    geocoder.reset();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(delegate->results.empty());
}

TEST(ScriptedGeocoder, AnswersWithItsDelaysInTheirOrderOrWhenReleased) {
    // With a manual clock, time moves only when loop.advance is called, so delays can be stepped
    // exactly.
    auto clock = std::make_shared<fnd::ManualClock>();
    fnd::setClock(clock);
    auto delegate = std::make_shared<Recorder>();
    auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
    geocoder->setDelegate(delegate);
    // The third argument is the delay in seconds; nullopt holds the answer until release is
    // called.
    geocoder->script("slow", {kits::GeocodeError::none, {1, 2}, ""}, 2.0);
    geocoder->script("fast", {kits::GeocodeError::none, {3, 4}, ""}, 0.5);
    geocoder->script("held", {kits::GeocodeError::none, {5, 6}, ""}, std::nullopt);

    EXPECT_TRUE(geocoder->geocode("slow", ""));
    EXPECT_TRUE(geocoder->geocode("fast", ""));
    EXPECT_TRUE(geocoder->geocode("held", ""));
    EXPECT_TRUE(geocoder->geocode("unknown", ""));
    auto& loop = fnd::RunLoop::main();
    // An unscripted address is answered notFound at once, so it is the only answer after the first
    // drain.
    loop.runUntilIdle();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].error, kits::GeocodeError::notFound);
    // One second passes fast's 0.5 s but not slow's 2.0 s; the next advance brings the total to
    // three seconds. Answers follow their delays, not the order of searches.
    loop.advance(1);
    ASSERT_EQ(delegate->results.size(), 2u);
    EXPECT_EQ(delegate->results[1].address, "fast");
    loop.advance(2);
    ASSERT_EQ(delegate->results.size(), 3u);
    EXPECT_EQ(delegate->results[2].address, "slow");
    EXPECT_EQ(delegate->results[2].location, (kits::Coordinate{1, 2}));

    // release takes the index of the search: index 0, slow, had no held answer; index 2, held, is
    // released and delivered on the next drain.
    EXPECT_FALSE(geocoder->release(0)) << "the first search holds nothing";
    EXPECT_TRUE(geocoder->release(2));
    loop.runUntilIdle();
    ASSERT_EQ(delegate->results.size(), 4u);
    EXPECT_EQ(delegate->results[3].address, "held");

    geocoder->acceptAnswer = false;
    // With acceptAnswer false, geocode returns false, yet `searches` still records the address.
    EXPECT_FALSE(geocoder->geocode("fast", ""));
    EXPECT_EQ(geocoder->searches, (std::vector<std::string>{"slow", "fast", "held", "unknown", "fast"}));
    loop.advance(60);
    // Puts the default clock back so that later tests do not run on the manual one.
    fnd::setClock(nullptr);
}

}  // namespace

namespace {

struct ReverseListener : kits::GeocoderDelegate {
    void geocoderDidReverseGeocode(kits::Geocoder&, const kits::ReverseGeocodeResult& result) override {
        results.push_back(result);
    }
    std::vector<kits::ReverseGeocodeResult> results;
};

TEST(ReverseGeocoder, NamesTheNearestKnownPlaceWithoutAMapKitAndNothingFarAway) {
    // Reverse searches need no map kit; this asserts none is running.
    ASSERT_FALSE(kits::MapKit::isStarted());
    auto geocoder = kits::Geocoder::create();
    auto listener = std::make_shared<ReverseListener>();
    geocoder->setDelegate(listener);
    struct Case {
        kits::Coordinate location;
        std::string name;  // empty: not found
    };
    // A location near a known place gets its name, and a street nearer than its district wins;
    // far-off points give notFound with no placemarks.
    const Case cases[] = {
        {{39.9087, 116.3975}, "北京朝阳区"},   // the default setting's place, 4 km from the district's centre
        {{39.9081, 116.4690}, "北京建国路"},   // the street, nearer than its district
        {{30.2600, 120.1310}, "杭州西湖区"},
        {{22.79, 113.61}, "广州海滨路"},
        {{48.8566, 2.3522}, ""},               // far from every known place
        {{0, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listener->results.clear();
        ASSERT_TRUE(geocoder->reverseGeocodeLocation(c.location));
        EXPECT_TRUE(listener->results.empty()) << "never inside the call";
        fnd::RunLoop::main().runUntilIdle();
        ASSERT_EQ(listener->results.size(), 1u);
        const auto& r = listener->results[0];
        // The result repeats the location it was asked about.
        EXPECT_EQ(r.location, c.location);
        if (c.name.empty()) {
            EXPECT_EQ(r.error, kits::GeocodeError::notFound);
            EXPECT_TRUE(r.placemarks.empty());
        } else {
            EXPECT_EQ(r.error, kits::GeocodeError::none);
            ASSERT_EQ(r.placemarks.size(), 1u);
            EXPECT_EQ(r.placemarks[0].name, c.name);
        }
    }
    // A latitude past 90, a longitude below -180 and NaN are refused at the call.
    for (kits::Coordinate off : {kits::Coordinate{91, 0}, kits::Coordinate{0, -180.5}, kits::Coordinate{NAN, 0}}) {
        EXPECT_FALSE(geocoder->reverseGeocodeLocation(off));
    }
    fnd::RunLoop::main().runUntilIdle();
}

TEST(ReverseGeocoder, TheScriptedGeocoderAnswersInOrderAndHoldsUntilReleased) {
    auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
    auto listener = std::make_shared<ReverseListener>();
    geocoder->setDelegate(listener);
    // Scripted reverse answers are used in request order; this first one is held by its nullopt
    // delay, and the second answers on the next drain.
    geocoder->scriptReverse({kits::GeocodeError::none, {}, {{"第一处", {1, 1}}}}, std::nullopt);
    geocoder->scriptReverse({kits::GeocodeError::none, {}, {{"第二处", {2, 2}}}});
    ASSERT_TRUE(geocoder->reverseGeocodeLocation({1, 1}));
    ASSERT_TRUE(geocoder->reverseGeocodeLocation({2, 2}));
    // The script is used up, so the third request is answered notFound.
    ASSERT_TRUE(geocoder->reverseGeocodeLocation({3, 3}));  // nothing left: not found
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(listener->results.size(), 2u);
    // The first answer is still held, so the second request's answer arrives first.
    EXPECT_EQ(listener->results[0].placemarks[0].name, "第二处");
    EXPECT_EQ(listener->results[1].error, kits::GeocodeError::notFound);
    // Releases the held answer of request 0; a second release of it finds nothing and returns
    // false.
    ASSERT_TRUE(geocoder->releaseReverse(0));
    EXPECT_FALSE(geocoder->releaseReverse(0));
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(listener->results.size(), 3u);
    EXPECT_EQ(listener->results[2].placemarks[0].name, "第一处");
    EXPECT_EQ(listener->results[2].location, (kits::Coordinate{1, 1}));
    // All three requests are recorded, including the one answered notFound.
    EXPECT_EQ(geocoder->reverseRequests.size(), 3u);
}

}  // namespace
