/*
 * Holds the process's single location permission in two globals, along with the report paths every
 * provider shares. A request runs the subclass's askPermission(), whose answer goes through
 * answerPermission() to each registered provider's authorizationChanged(). That reports the status
 * and, while updating, calls locate() or fails. Every report is posted to the main loop and
 * rechecks the provider when it runs.
 */
#include "platform/kits/LocationProvider.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace kits {

namespace {

AuthorizationStatus gStatus = AuthorizationStatus::notDetermined;
// Set while a request waits for its answer; further requests return early, so a held scripted
// request asks only once.
bool gAsking = false;  // one question at a time

LocationProvider::Factory& factorySlot() {
    static LocationProvider::Factory slot;
    return slot;
}

// Every provider that has a delegate, to hear changes of the shared status.
std::vector<std::weak_ptr<LocationProvider>>& providers() {
    // Expired entries are pruned only when another provider registers.
    static std::vector<std::weak_ptr<LocationProvider>> list;
    return list;
}

// Trims only the ' ' character, then needs the whole rest parsed to a finite value: " 31.5 " gives
// 31.5, while "31.5x", an empty text or "inf" give nothing.
std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<LocationProvider> LocationProvider::create() {
    if (factorySlot()) return factorySlot()();
    return std::make_shared<StandInLocationProvider>();
}

void LocationProvider::setFactory(Factory factory) { factorySlot() = std::move(factory); }

bool LocationProvider::locationServicesEnabled() { return true; }

AuthorizationStatus LocationProvider::authorizationStatus() { return gStatus; }

void LocationProvider::resetAuthorization() {
    gStatus = AuthorizationStatus::notDetermined;
    gAsking = false;
}

bool LocationProvider::isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorizedWhenInUse || status == AuthorizationStatus::authorizedAlways;
}

void LocationProvider::setDelegate(std::weak_ptr<LocationProviderDelegate> delegate) {
    delegate_ = std::move(delegate);
    // Registers once per provider, however often the delegate is replaced.
    if (!registered_) {
        registered_ = true;
        auto& list = providers();
        std::erase_if(list, [](const auto& weak) { return weak.expired(); });
        list.push_back(weak_from_this());
    }
    // The status is read when the post runs, so an answer arriving in between is what the delegate
    // hears.
    fnd::RunLoop::main().post([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            if (auto d = self->delegate()) d->locationProviderDidChangeAuthorization(*self, gStatus);
        }
    });
}

void LocationProvider::requestWhenInUseAuthorization() {
    if (gStatus != AuthorizationStatus::notDetermined || gAsking) return;
    gAsking = true;
    askPermission();
}

void LocationProvider::requestAlwaysAuthorization() {
    fnd::log("location: only permission while in use is offered");
}

void LocationProvider::startUpdatingLocation() {
    if (updating_) return;
    updating_ = true;
    // While undetermined nothing happens here; since updating_ is already set,
    // authorizationChanged() locates or fails once an answer comes.
    if (isAuthorized(gStatus)) {
        locate();
    } else if (gStatus != AuthorizationStatus::notDetermined) {
        deliverFailure(LocationError::denied);
    }
}

void LocationProvider::stopUpdatingLocation() { updating_ = false; }

void LocationProvider::answerPermission(AuthorizationStatus status) {
    // Cleared even when the answer repeats the status, so a status still undetermined can be asked
    // for again.
    gAsking = false;
    if (status == gStatus) return;
    gStatus = status;
    auto list = providers();
    for (const auto& weak : list) {
        if (auto provider = weak.lock()) provider->authorizationChanged(status);
    }
}

void LocationProvider::authorizationChanged(AuthorizationStatus status) {
    // The status is captured, so each change is reported as it was even if another follows before
    // the pass.
    fnd::RunLoop::main().post([weak = weak_from_this(), status] {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->locationProviderDidChangeAuthorization(*self, status);
    });
    if (!updating_) return;
    if (isAuthorized(status)) {
        locate();
    } else if (status != AuthorizationStatus::notDetermined) {
        deliverFailure(LocationError::denied);
    }
}

void LocationProvider::deliverLocation(Coordinate location) {
    fnd::RunLoop::main().post([weak = weak_from_this(), location] {
        auto self = weak.lock();
        // Rechecked on the pass: a fix after stopping, or after permission was withdrawn, is
        // dropped; failures below need only updating_.
        if (!self || !self->updating_ || !isAuthorized(gStatus)) return;
        if (auto d = self->delegate()) d->locationProviderDidUpdateLocation(*self, location);
    });
}

void LocationProvider::deliverFailure(int error) {
    fnd::RunLoop::main().post([weak = weak_from_this(), error] {
        auto self = weak.lock();
        if (!self || !self->updating_) return;
        if (auto d = self->delegate()) d->locationProviderDidFail(*self, error);
    });
}

// --- StandInLocationProvider ---

std::optional<Coordinate> StandInLocationProvider::parseCoordinate(const std::string& text) {
    // Splits at the first comma: "31.23,121.47" gives latitude 31.23 and longitude 121.47; "1,2,3"
    // fails because "2,3" is not one number, and "91,0" fails the range check.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto latitude = parseNumber(std::string_view(text).substr(0, comma));
    const auto longitude = parseNumber(std::string_view(text).substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

std::optional<Coordinate> StandInLocationProvider::configuredLocation() {
    const std::string& text = fnd::Settings::current().userLocation;
    if (text.empty()) return std::nullopt;
    auto location = parseCoordinate(text);
    if (!location) fnd::log("location: the setting userLocation is not \"latitude,longitude\"");
    return location;
}

// Posting makes the grant arrive on the next pass, never inside the request.
void StandInLocationProvider::askPermission() {
    // Nobody to ask on a desktop: the answer is yes, as a user who taps "while in use".
    fnd::RunLoop::main().post([] { answerPermission(AuthorizationStatus::authorizedWhenInUse); });
}

void StandInLocationProvider::locate() {
    if (auto location = configuredLocation()) {
        deliverLocation(*location);
    } else {
        deliverFailure(LocationError::locationUnknown);
    }
}

// --- ScriptedLocationProvider ---

void ScriptedLocationProvider::askPermission() {
    // Counted even when held; repeat requests do not reach here until an answer clears gAsking.
    ++permissionRequests;
    if (!permissionAnswer) return;
    const AuthorizationStatus status = *permissionAnswer;
    fnd::RunLoop::main().after(permissionDelay, [status] { answerPermission(status); });
}

// Synchronous: the status changes at once, while delegates still hear it on a later pass.
void ScriptedLocationProvider::answer(AuthorizationStatus status) { answerPermission(status); }

void ScriptedLocationProvider::deliverFix(Coordinate location, double delaySeconds) {
    // deliverLocation() posts again, so the delegate hears the fix one pass after the delay, and
    // only if the provider still lives, is updating and is permitted.
    fnd::RunLoop::main().after(delaySeconds, [weak = weak_from_this(), location] {
        if (auto self = std::static_pointer_cast<ScriptedLocationProvider>(weak.lock())) self->deliverLocation(location);
    });
}

void ScriptedLocationProvider::deliverError(int error, double delaySeconds) {
    fnd::RunLoop::main().after(delaySeconds, [weak = weak_from_this(), error] {
        if (auto self = std::static_pointer_cast<ScriptedLocationProvider>(weak.lock())) self->deliverFailure(error);
    });
}

}  // namespace kits
