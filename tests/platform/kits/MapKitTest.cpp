/*
 * Checks the map manager. Starting succeeds with a non-empty key and fails with an empty one, and
 * a later key still starts the same manager. The static isStarted() stays true while any started
 * manager is alive. A factory set with setFactory supplies what create() returns until the factory
 * is cleared.
 */
#include "platform/kits/MapKit.h"

#include <gtest/gtest.h>

namespace {

struct Delegate : kits::MapGeneralDelegate {};

TEST(MapKit, StartsWithAKeyAndNotWithoutOne) {
    auto delegate = std::make_shared<Delegate>();

    auto manager = kits::MapKit::create();
    EXPECT_TRUE(manager->start("0123456789abcdefABCDEF00", delegate));

    auto withoutKey = std::make_shared<kits::StandInMapKit>();
    EXPECT_FALSE(withoutKey->start("", delegate));
    EXPECT_FALSE(withoutKey->started());
    // A key given later still starts it.
    EXPECT_TRUE(withoutKey->start("0123456789abcdefABCDEF00", delegate));
    EXPECT_TRUE(withoutKey->started());
}

TEST(MapKit, CountsAsStartedWhileAStartedManagerLives) {
    EXPECT_FALSE(kits::MapKit::isStarted());
    auto stopped = std::make_shared<kits::StandInMapKit>();
    stopped->start("", {});
    EXPECT_FALSE(kits::MapKit::isStarted());

    auto first = std::make_shared<kits::StandInMapKit>();
    auto second = std::make_shared<kits::RecordingMapKit>();
    first->start("key", {});
    // first has now started twice. Once it is reset, only second keeps isStarted() true, and
    // resetting second turns it false.
    first->start("key", {});  // once, however often it starts
    second->start("key", {});
    first.reset();
    EXPECT_TRUE(kits::MapKit::isStarted());
    second.reset();
    EXPECT_FALSE(kits::MapKit::isStarted());
}

TEST(MapKit, AFactoryReplacesTheManagerTheProgramMakes) {
    auto recording = std::make_shared<kits::RecordingMapKit>();
    // With startAnswer false, start() returns false, yet the call and its delegate are still
    // recorded. The delegate is held weakly, which is why lock() is used to read it.
    recording->startAnswer = false;
    kits::MapKit::setFactory([recording] { return recording; });
    auto manager = kits::MapKit::create();
    // The factory is cleared straight away. The manager kept is the recording one, while a later
    // create() gives a different object.
    kits::MapKit::setFactory({});

    auto delegate = std::make_shared<Delegate>();
    EXPECT_FALSE(manager->start("key", delegate));
    EXPECT_EQ(recording->calls, std::vector<std::string>{"start key"});
    EXPECT_EQ(recording->delegate.lock(), delegate);
    EXPECT_NE(kits::MapKit::create(), manager);
}

}  // namespace
