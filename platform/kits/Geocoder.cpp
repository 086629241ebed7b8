/*
 * Geocoding answers reach a delegate later, on the main run loop. deliver() and deliverReverse()
 * wrap the result in a call that deliverToDelegate() posts, or schedules after a delay, holding
 * only a weak pointer to the geocoder. StandInGeocoder finds an address by looking for both names
 * of a kPlaces row in the blank-free city and address, and reverse-geocodes to the nearest row
 * within reverseRadiusMetres. ScriptedGeocoder answers from scripts the tests set, records each
 * request, and holds undelayed answers until release() or releaseReverse() names their request
 * number.
 */
#include "platform/kits/Geocoder.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/MapKit.h"

#include <array>
#include <cmath>
#include <numbers>
#include <mutex>
#include <string_view>

namespace kits {

namespace {

std::mutex factoryMutex;
Geocoder::Factory& factorySlot() {
    static Geocoder::Factory slot;
    return slot;
}

struct Place {
    std::string_view city;   // must appear in the city or the address
    std::string_view place;  // the street or district named in the address
    Coordinate location;
};

// Streets first, so that an address that names a street and its district finds the street.
constexpr std::array<Place, 14> kPlaces = {{
    {"杭州", "天目山路", {30.2775, 120.1230}},
    {"苏州", "星湖街", {31.3120, 120.7340}},
    {"成都", "天府大道", {30.4200, 104.0690}},
    {"三亚", "海棠北路", {18.3390, 109.7360}},
    {"上海", "申长路", {31.1960, 121.3170}},
    {"北京", "科创十三街", {39.7740, 116.5580}},
    {"广州", "海滨路", {22.7900, 113.6000}},
    {"西安", "曲江池东路", {34.2010, 108.9880}},
    {"北京", "建国路", {39.9080, 116.4700}},
    {"北京", "朝阳区", {39.9215, 116.4434}},
    {"上海", "浦东新区", {31.2215, 121.5447}},
    {"深圳", "南山区", {22.5329, 113.9305}},
    {"广州", "天河区", {23.1246, 113.3612}},
    {"杭州", "西湖区", {30.2597, 120.1300}},
}};

// Blanks of every kind an address may carry, the full-width one included.
std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        // The full-width blank is three bytes here: i += 2 plus the loop's ++i step over all of
        // them, so "a", a full-width blank and "b" become "ab".
        if (text.compare(i, 3, "\u3000") == 0) {
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

std::shared_ptr<Geocoder> Geocoder::create() {
    Factory factory;
    {
        // Copied out and called outside the lock, so a factory may itself call setFactory().
        std::lock_guard lock(factoryMutex);
        factory = factorySlot();
    }
    if (factory) return factory();
    return std::make_shared<StandInGeocoder>();
}

void Geocoder::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    factorySlot() = std::move(factory);
}

void Geocoder::deliver(GeocodeResult result, double delaySeconds) {
    deliverToDelegate([result = std::move(result)](GeocoderDelegate& delegate,
                                                   Geocoder& geocoder) { delegate.geocoderDidFinish(geocoder, result); },
                      delaySeconds);
}

void Geocoder::deliverReverse(ReverseGeocodeResult result, double delaySeconds) {
    deliverToDelegate([result = std::move(result)](GeocoderDelegate& delegate, Geocoder& geocoder) {
        delegate.geocoderDidReverseGeocode(geocoder, result);
    }, delaySeconds);
}

void Geocoder::deliverToDelegate(std::function<void(GeocoderDelegate&, Geocoder&)> call, double delaySeconds) {
    auto task = [weak = weak_from_this(), call = std::move(call)] {
        // A geocoder destroyed before the task runs drops the answer; one without a delegate logs
        // it instead.
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) {
            call(*delegate, *self);
        } else {
            fnd::log("geocoder: nobody hears the answer");
        }
    };
    // A delay of zero or less posts the task rather than scheduling it.
    if (delaySeconds > 0) {
        fnd::RunLoop::main().after(delaySeconds, std::move(task));
    } else {
        fnd::RunLoop::main().post(std::move(task));
    }
}

bool Geocoder::isOnTheGlobe(Coordinate location) {
    // NaN and infinities fail isfinite; 90 and 180 themselves are accepted, while 90.0001 is not.
    return std::isfinite(location.latitude) && std::isfinite(location.longitude) && std::abs(location.latitude) <= 90 &&
           std::abs(location.longitude) <= 180;
}

// --- StandInGeocoder ---

double StandInGeocoder::distanceMetres(Coordinate a, Coordinate b) {
    constexpr double earthRadius = 6371000;
    const auto rad = [](double degrees) { return degrees * std::numbers::pi / 180; };
    const double dLat = rad(b.latitude - a.latitude);
    const double dLon = rad(b.longitude - a.longitude);
    // Haversine: one degree of latitude gives 2 * 6371000 * asin(sin(0.5°)), about 111195 m; min()
    // keeps rounding from pushing asin past 1.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(rad(a.latitude)) * std::cos(rad(b.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<Placemark> StandInGeocoder::nearestPlace(Coordinate location) {
    const Place* nearest = nullptr;
    double best = reverseRadiusMetres;
    for (const auto& place : kPlaces) {
        const double d = distanceMetres(location, place.location);
        // Using <= lets a place exactly at reverseRadiusMetres count, and on equal distances the
        // later row wins.
        if (d <= best) {
            best = d;
            nearest = &place;
        }
    }
    if (!nearest) return std::nullopt;
    // Named by the row's city and place together, and placed at the row's location, not the one
    // asked about.
    return Placemark{std::string(nearest->city) + std::string(nearest->place), nearest->location};
}

bool StandInGeocoder::reverseGeocodeLocation(Coordinate location) {
    // Off the globe, nothing is delivered and the caller hears false.
    if (!isOnTheGlobe(location)) return false;
    ReverseGeocodeResult result;
    result.location = location;
    if (auto place = nearestPlace(location)) {
        result.placemarks.push_back(std::move(*place));
    } else {
        result.error = GeocodeError::notFound;
    }
    deliverReverse(std::move(result));
    return true;
}

std::optional<Coordinate> StandInGeocoder::find(const std::string& address, const std::string& city) {
    // City first, then address, so the city name may come from either; the first row whose two
    // names both appear wins.
    const std::string text = withoutBlanks(city + address);
    for (const auto& place : kPlaces) {
        if (text.find(place.city) != std::string::npos && text.find(place.place) != std::string::npos) {
            return place.location;
        }
    }
    return std::nullopt;
}

bool StandInGeocoder::geocode(const std::string& address, const std::string& city) {
    if (!MapKit::isStarted()) {
        fnd::log("geocoder: the map kit has not started");
        return false;
    }
    // An address made only of blanks is refused even when a city is given.
    if (withoutBlanks(address).empty()) return false;
    GeocodeResult result;
    // The caller's address, blanks kept.
    result.address = address;
    if (auto found = find(address, city)) {
        result.location = *found;
    } else {
        result.error = GeocodeError::notFound;
    }
    deliver(std::move(result));
    return true;
}

// --- ScriptedGeocoder ---

void ScriptedGeocoder::script(const std::string& address, GeocodeResult result, std::optional<double> delaySeconds) {
    scripts_[address] = {std::move(result), delaySeconds};
}

bool ScriptedGeocoder::geocode(const std::string& address, const std::string& city) {
    (void)city;
    // The request number is the search's index in searches, counted even when the request is then
    // refused; release() takes this number.
    const std::size_t number = searches.size();
    searches.push_back(address);
    if (!acceptAnswer) return false;
    const auto it = scripts_.find(address);
    if (it == scripts_.end()) {
        // An unscripted address is answered notFound without a delay.
        deliver({GeocodeError::notFound, {}, address});
        return true;
    }
    GeocodeResult result = it->second.result;
    if (result.address.empty()) result.address = address;
    // With no delay, the answer is held under its number until release(); a delay of 0 still
    // delivers, through post.
    if (!it->second.delay) {
        held_[number] = std::move(result);
        return true;
    }
    deliver(std::move(result), *it->second.delay);
    return true;
}

bool ScriptedGeocoder::reverseGeocodeLocation(Coordinate location) {
    const std::size_t number = reverseRequests.size();
    reverseRequests.push_back(location);
    if (!acceptAnswer || !isOnTheGlobe(location)) return false;
    if (reverseScripts_.empty()) {
        deliverReverse({GeocodeError::notFound, location, {}});
        return true;
    }
    // Scripts answer accepted requests in the order they were scripted, one each, and the asked
    // location replaces the scripted one.
    auto [result, delay] = std::move(reverseScripts_.front());
    reverseScripts_.erase(reverseScripts_.begin());
    result.location = location;
    if (!delay) {
        heldReverse_[number] = std::move(result);
        return true;
    }
    deliverReverse(std::move(result), *delay);
    return true;
}

void ScriptedGeocoder::scriptReverse(ReverseGeocodeResult result, std::optional<double> delaySeconds) {
    reverseScripts_.emplace_back(std::move(result), delaySeconds);
}

bool ScriptedGeocoder::releaseReverse(std::size_t request) {
    const auto it = heldReverse_.find(request);
    // Unknown or already released numbers answer false; the answer is erased after delivery, so
    // each goes out once.
    if (it == heldReverse_.end()) return false;
    deliverReverse(std::move(it->second));
    heldReverse_.erase(it);
    return true;
}

bool ScriptedGeocoder::release(std::size_t search) {
    const auto it = held_.find(search);
    // Works as releaseReverse() does, for address searches.
    if (it == held_.end()) return false;
    deliver(std::move(it->second));
    held_.erase(it);
    return true;
}

}  // namespace kits
