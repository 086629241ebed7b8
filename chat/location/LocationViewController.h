#pragma once
// The chat's map screen. Send mode: locates the user (permission asked "while in use" only), names
// the place by reverse geocoding, pins it, and its send item hands the last named place to the
// delegate and closes. View mode: shows a given coordinate with a pin and nothing else.
//
// Every send screen is a new one: a screen shared between chats would carry one chat's place and
// delegate into another.

#include "platform/kits/Geocoder.h"
#include "platform/kits/LocationProvider.h"
#include "platform/kits/MapAnnotation.h"
#include "platform/kitviews/MapView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class Button;
}  // namespace ui

namespace zt {

class LocationViewDelegate {
public:
    virtual ~LocationViewDelegate() = default;
    virtual void sendLocationLatitudeLongitudeAndAddress(double latitude, double longitude,
                                                         const std::optional<std::string>& address) {
        (void)latitude;
        (void)longitude;
        (void)address;
    }
};

class LocationViewController : public ui::ViewController,
                               public kitviews::MapViewDelegate,
                               public kits::LocationProviderDelegate,
                               public kits::GeocoderDelegate {
public:
    static constexpr double kSpanDegrees = 0.01;
    static constexpr double kDistanceFilter = 5;

    // Send mode.
    LocationViewController();
    // View mode at the coordinate.
    static std::shared_ptr<LocationViewController> initWithLocation(kits::Coordinate location);
    // A new send-mode screen.
    static std::shared_ptr<LocationViewController> defaultLocation();

    void viewDidLoad() override;

    void sendLocation();
    void startLocation();
    void removeToLocation(kits::Coordinate coords);
    void createAnnotationWithCoords(kits::Coordinate coords);

    // --- Map, provider and geocoder ---
    void didUpdateUserLocation(kitviews::MapView& mapView, kits::Coordinate location) override;
    void didFailToLocateUser(kitviews::MapView& mapView, int error) override;
    void locationProviderDidChangeAuthorization(kits::LocationProvider& provider,
                                                kits::AuthorizationStatus status) override;
    void geocoderDidReverseGeocode(kits::Geocoder& geocoder, const kits::ReverseGeocodeResult& result) override;

    bool isSendLocation() const { return isSendLocation_; }
    kits::Coordinate currentLocationCoordinate() const { return currentLocationCoordinate_; }
    const std::optional<std::string>& addressString() const { return addressString_; }
    std::shared_ptr<kitviews::MapView> mapView() const { return mapView_; }
    std::shared_ptr<kits::PointAnnotation> annotation() const { return annotation_; }
    std::shared_ptr<kits::LocationProvider> locationManager() const { return locationManager_; }
    std::shared_ptr<ui::BarButtonItem> sendItem() const { return sendItem_; }

    std::weak_ptr<LocationViewDelegate> delegate;

private:
    bool isSendLocation_ = true;
    kits::Coordinate currentLocationCoordinate_;
    std::optional<std::string> addressString_;
    std::shared_ptr<kitviews::MapView> mapView_;
    std::shared_ptr<kits::PointAnnotation> annotation_;
    std::shared_ptr<kits::LocationProvider> locationManager_;
    // One geocoding for each fix, each kept until it answers: every successful answer names and pins
    // its own fix when it comes, so fixes that come faster than answers still enable sending. They
    // go with the screen, whose answers then reach nothing.
    std::vector<std::shared_ptr<kits::Geocoder>> geocoders_;
    std::shared_ptr<ui::BarButtonItem> sendItem_;
};

}  // namespace zt
