/*
 * Makes map-kit managers through an optional test factory and counts, process-wide, the managers
 * that have started and are not yet destroyed; isStarted() reads that count.
 */
#include "platform/kits/MapKit.h"

#include "platform/foundation/Log.h"

#include <atomic>
#include <mutex>

namespace kits {

namespace {
std::mutex factoryMutex;
std::atomic<int> startedManagers{0};
MapKit::Factory& factorySlot() {
    static MapKit::Factory slot;
    return slot;
}
}  // namespace

std::shared_ptr<MapKit> MapKit::create() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        // Copied under the lock and called outside it, so a factory that itself calls create() or
        // setFactory() cannot deadlock.
        factory = factorySlot();
    }
    if (factory) return factory();
    return std::make_shared<StandInMapKit>();
}

void MapKit::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    factorySlot() = std::move(factory);
}

MapKit::~MapKit() {
    // Only a manager counted by markStarted() takes one off.
    if (countedAsStarted_) --startedManagers;
}

bool MapKit::isStarted() { return startedManagers.load() > 0; }

void MapKit::markStarted() {
    if (countedAsStarted_) return;
    countedAsStarted_ = true;
    ++startedManagers;
}

bool StandInMapKit::start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate) {
    // An empty key leaves the delegate and the count untouched.
    if (key.empty()) {
        fnd::log("map kit: no map key is configured");
        return false;
    }
    delegate_ = std::move(delegate);
    started_ = true;
    markStarted();
    return true;
}

bool RecordingMapKit::start(const std::string& key, std::weak_ptr<MapGeneralDelegate> given) {
    calls.push_back("start " + key);
    delegate = std::move(given);
    if (startAnswer) markStarted();
    return startAnswer;
}

}  // namespace kits
