/*
 * Runs the chat's map screen in one of two modes chosen before the view loads. In send mode,
 * viewDidLoad starts location. Each fix from the map starts a reverse geocoding. Each answer
 * records the place name and goes through removeToLocation, which hides the hint, centres the map,
 * moves the single pin and enables sending. In view mode, removeToLocation runs once with the
 * given coordinate. sendLocation hands the last pinned place and name to the delegate.
 */
#include "chat/location/LocationViewController.h"

#include "chat/ChatStrings.h"
#include "chat/ViewControllerHUD.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace zt {

LocationViewController::LocationViewController() = default;

// View mode: no send item, no locating, only the given coordinate.
std::shared_ptr<LocationViewController> LocationViewController::initWithLocation(kits::Coordinate location) {
    auto screen = std::make_shared<LocationViewController>();
    screen->isSendLocation_ = false;
    screen->currentLocationCoordinate_ = location;
    return screen;
}

std::shared_ptr<LocationViewController> LocationViewController::defaultLocation() {
    return std::make_shared<LocationViewController>();
}

void LocationViewController::viewDidLoad() {
    setTitle(ChatStrings::localizedString("location.messageType"));
    // Button actions capture the screen weakly, so the buttons do not keep it alive; a tap after
    // the screen is gone does nothing.
    const auto weak = weak_from_this();

    auto back = std::make_shared<ui::Button>(gfx::Rect{0, 0, 44, 44});
    back->setImage(gfx::Assets::named("back"));
    back->setAccessibilityLabel("返回");
    back->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        const auto self = std::dynamic_pointer_cast<LocationViewController>(weak.lock());
        if (!self) return;
        if (const auto nav = self->navigationController()) nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    mapView_ = std::make_shared<kitviews::MapView>(view()->bounds());
    mapView_->setDelegate(std::dynamic_pointer_cast<kitviews::MapViewDelegate>(shared_from_this()));
    mapView_->setMapType(kitviews::MapType::standard);
    view()->addSubview(mapView_);

    if (isSendLocation_) {
        mapView_->setShowsUserLocation(true);
        auto send = std::make_shared<ui::Button>(gfx::Rect{0, 0, 60, 44});
        send->setTitle(ChatStrings::localizedString("send"));
        send->setTitleColor(gfx::Color::rgb(32, 134, 158));
        send->setTitleColor(gfx::Color::rgb(255, 255, 255), ui::ControlState::highlighted);
        send->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
            if (const auto self = std::dynamic_pointer_cast<LocationViewController>(weak.lock())) self->sendLocation();
        });
        sendItem_ = ui::BarButtonItem::withCustomView(send);
        navigationItem()->setRightBarButtonItem(sendItem_);
        // Sending stays disabled until the first place is pinned in removeToLocation, so the
        // delegate never gets the default coordinate.
        sendItem_->setEnabled(false);
        startLocation();
    } else {
        removeToLocation(currentLocationCoordinate_);
    }
}

void LocationViewController::startLocation() {
    // The provider is made only when location services are on. The hint is shown either way and is
    // hidden only by a pinned place or a location failure.
    if (kits::LocationProvider::locationServicesEnabled()) {
        locationManager_ = kits::LocationProvider::create();
        locationManager_->setDelegate(std::dynamic_pointer_cast<kits::LocationProviderDelegate>(shared_from_this()));
        locationManager_->distanceFilter = kDistanceFilter;
        // The place is needed only while the screen is open: permission while in use is enough.
        locationManager_->requestWhenInUseAuthorization();
    }
    if (isSendLocation_ && sendItem_) sendItem_->setEnabled(false);
    ViewControllerHUD::showHudInViewHint(*this, view(), ChatStrings::localizedString("location.ongoning"));
}

void LocationViewController::didUpdateUserLocation(kitviews::MapView&, kits::Coordinate location) {
    auto geocoder = kits::Geocoder::create();
    geocoder->setDelegate(std::dynamic_pointer_cast<kits::GeocoderDelegate>(shared_from_this()));
    // A geocoder is kept only if its request started; otherwise it is released and no answer is
    // expected from it.
    if (geocoder->reverseGeocodeLocation(location)) geocoders_.push_back(std::move(geocoder));
}

void LocationViewController::geocoderDidReverseGeocode(kits::Geocoder& geocoder,
                                                       const kits::ReverseGeocodeResult& result) {
    // Answers from geocoders not in the list are ignored, and an answered geocoder is removed
    // before its result is checked, so failures do not pile up.
    const auto asked = std::find_if(geocoders_.begin(), geocoders_.end(), [&](const auto& g) { return g.get() == &geocoder; });
    if (asked == geocoders_.end()) return;
    geocoders_.erase(asked);
    // On an error or an empty result, the previous name and pin stay.
    if (result.error != kits::GeocodeError::none || result.placemarks.empty()) return;
    addressString_ = result.placemarks.front().name;
    // The pin goes to the geocoder's own result location, not to the newest fix.
    removeToLocation(result.location);
}

void LocationViewController::removeToLocation(kits::Coordinate coords) {
    ViewControllerHUD::hideHud(*this);
    currentLocationCoordinate_ = coords;
    if (mapView_) {
        // A square span of 0.01 degrees around the place, adjusted by the map to fit its view.
        const kitviews::CoordinateRegion region{coords, {kSpanDegrees, kSpanDegrees}};
        mapView_->setRegion(mapView_->regionThatFits(region), true);
    }
    if (isSendLocation_ && sendItem_) sendItem_->setEnabled(true);
    createAnnotationWithCoords(coords);
}

void LocationViewController::createAnnotationWithCoords(kits::Coordinate coords) {
    if (!mapView_) return;
    // One annotation is reused: it is removed, moved and added back, so the map never shows more
    // than one pin.
    if (annotation_) {
        mapView_->removeAnnotation(annotation_);
    } else {
        annotation_ = std::make_shared<kits::PointAnnotation>();
    }
    annotation_->setCoordinate(coords);
    mapView_->addAnnotation(annotation_);
}

void LocationViewController::didFailToLocateUser(kitviews::MapView&, int error) {
    ViewControllerHUD::hideHud(*this);
    // The hint is hidden for every failure, but only an unknown location shows the alert.
    if (error != kits::LocationError::locationUnknown) return;
    auto alert = std::make_shared<ui::AlertView>("", ChatStrings::localizedString("location.fail"), std::weak_ptr<ui::AlertViewDelegate>{},
                                                 ChatStrings::localizedString("ok"));
    alert->show();
}

void LocationViewController::locationProviderDidChangeAuthorization(kits::LocationProvider& provider,
                                                                    kits::AuthorizationStatus status) {
    // If the status is still undetermined, the while-in-use permission is asked for again.
    if (status == kits::AuthorizationStatus::notDetermined) provider.requestWhenInUseAuthorization();
}

void LocationViewController::sendLocation() {
    // Without a delegate nothing is sent, but the screen still closes. The address is empty when
    // no geocoding has succeeded.
    if (const auto target = delegate.lock()) {
        target->sendLocationLatitudeLongitudeAndAddress(currentLocationCoordinate_.latitude,
                                                        currentLocationCoordinate_.longitude, addressString_);
    }
    if (const auto nav = navigationController()) nav->popViewController(true);
}

}  // namespace zt
