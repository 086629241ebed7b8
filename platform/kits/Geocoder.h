#pragma once
// Forward geocoding: from an address text to a coordinate.
//
// geocode() answers at once whether the search was accepted: not while no map kit manager has
// started (MapKit::isStarted()), nor for an empty or blank address. An accepted search answers
// exactly once, later, on the main loop, through the delegate: a coordinate with error 0, or
// GeocodeError::notFound. The result carries the address that was searched, so that a caller that
// searched again can tell an older search's late answer from the one it waits for. Nothing is
// delivered once the geocoder is gone; geocoders are held by std::shared_ptr.
//
// There is no network geocoder here: the stand-in knows a small built-in list of places (city
// districts and streets of the sample products) and finds an address that names one of them;
// every other address is not found.
//
// Reverse geocoding names a coordinate: the stand-in answers the nearest built-in place within
// reverseRadiusMetres as the one placemark, and not found farther out. It is the phone's own
// service, not the map kit's, so it works without a started map kit manager; it refuses a coordinate
// off the globe. Its answer comes like a search's, through geocoderDidReverseGeocode.

#include "platform/kits/MapAnnotation.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class Geocoder;

namespace GeocodeError {
inline constexpr int none = 0;
inline constexpr int notFound = 1;
}  // namespace GeocodeError

struct GeocodeResult {
    int error = GeocodeError::none;
    Coordinate location;  // meaningful only without an error
    std::string address;  // the address searched
};

// A named place.
struct Placemark {
    std::string name;
    Coordinate location;
};

struct ReverseGeocodeResult {
    int error = GeocodeError::none;
    Coordinate location;                  // the coordinate asked about
    std::vector<Placemark> placemarks;  // nearest first; empty with an error
};

class GeocoderDelegate {
public:
    virtual ~GeocoderDelegate() = default;
    virtual void geocoderDidFinish(Geocoder& geocoder, const GeocodeResult& result) {
        (void)geocoder;
        (void)result;
    }
    virtual void geocoderDidReverseGeocode(Geocoder& geocoder, const ReverseGeocodeResult& result) {
        (void)geocoder;
        (void)result;
    }
};

class Geocoder : public std::enable_shared_from_this<Geocoder> {
public:
    using Factory = std::function<std::shared_ptr<Geocoder>()>;

    virtual ~Geocoder() = default;

    // A new geocoder: a StandInGeocoder, or what the factory makes (tests set one; empty goes back
    // to the stand-in).
    static std::shared_ptr<Geocoder> create();
    static void setFactory(Factory factory);

    // The delegate is not kept alive by the geocoder.
    void setDelegate(std::weak_ptr<GeocoderDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GeocoderDelegate> delegate() const { return delegate_.lock(); }

    // True when the search was accepted; the answer then follows (see the top of this file).
    // The city narrows the search where the address leaves it open; it may be empty.
    virtual bool geocode(const std::string& address, const std::string& city) = 0;
    // True when the coordinate was accepted; the answer then follows.
    virtual bool reverseGeocodeLocation(Coordinate location) = 0;

    static bool isOnTheGlobe(Coordinate location);

protected:
    // Hands the result to the delegate after `delaySeconds` on the process clock (0: the next pass
    // of the main loop).
    void deliver(GeocodeResult result, double delaySeconds = 0);
    void deliverReverse(ReverseGeocodeResult result, double delaySeconds = 0);

private:
    // Calls the delegate with the answer on the main loop, while this geocoder lives.
    void deliverToDelegate(std::function<void(GeocoderDelegate&, Geocoder&)> call, double delaySeconds);

    std::weak_ptr<GeocoderDelegate> delegate_;
};

class StandInGeocoder : public Geocoder {
public:
    static constexpr double reverseRadiusMetres = 50000;

    bool geocode(const std::string& address, const std::string& city) override;
    bool reverseGeocodeLocation(Coordinate location) override;

    // The nearest built-in place within reverseRadiusMetres, named by its city and place.
    static std::optional<Placemark> nearestPlace(Coordinate location);
    // Great-circle distance in metres.
    static double distanceMetres(Coordinate a, Coordinate b);

    // The built-in place an address names, if any (the most particular one: a street before its
    // district).
    static std::optional<Coordinate> find(const std::string& address, const std::string& city);
};

// For tests: answers what the test scripted for an address, after the scripted delay, or holds
// the answer until release(). An address without a script is not found, at once.
class ScriptedGeocoder : public Geocoder {
public:
    bool geocode(const std::string& address, const std::string& city) override;

    // No delay: the answer is held until release(). A result without an address carries the one
    // searched.
    void script(const std::string& address, GeocodeResult result, std::optional<double> delaySeconds = 0.0);
    // Delivers the held answer of the search with that number (0 = the first search); false when
    // that search holds none.
    bool release(std::size_t search);

    bool acceptAnswer = true;
    // Every address asked, accepted or not, in order.
    std::vector<std::string> searches;

    // Reverse geocoding: each request takes the next scripted answer in order (not found at once when
    // none is left); without a delay it is held until releaseReverse() with the request's number.
    bool reverseGeocodeLocation(Coordinate location) override;
    void scriptReverse(ReverseGeocodeResult result, std::optional<double> delaySeconds = 0.0);
    bool releaseReverse(std::size_t request);
    std::vector<Coordinate> reverseRequests;

private:
    std::vector<std::pair<ReverseGeocodeResult, std::optional<double>>> reverseScripts_;
    std::map<std::size_t, ReverseGeocodeResult> heldReverse_;
    struct Script {
        GeocodeResult result;
        std::optional<double> delay;
    };
    std::map<std::string, Script> scripts_;
    std::map<std::size_t, GeocodeResult> held_;
};

}  // namespace kits
