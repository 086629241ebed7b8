#pragma once
// Where the phone is. There is no positioning here: the stand-in reports the place of the setting
// "userLocation" ("latitude,longitude"); tests script fixes, failures and permission answers with
// ScriptedLocationProvider on the manual clock.
//
// Permission is the process's, shared by every provider, and only "while in use" is offered: a
// request for it while no decision is made asks once (the stand-in grants it on the next pass); a
// request for "always" changes nothing (the program does not offer it), so the status stays "not
// determined" and the delegate, told the status when it is set, asks for "while in use" instead.
// Every provider's delegate hears each change of the status.
//
// startUpdatingLocation() delivers fixes while updating and permitted; refused permission fails with
// LocationError::denied, no place at all with locationUnknown. While no decision is made, updating
// waits for one. Every report comes on the main loop, never inside a call; nothing is delivered once
// the provider is gone. Providers are held by std::shared_ptr. Main thread only.

#include "platform/kits/MapAnnotation.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kits {

class LocationProvider;

namespace LocationError {
inline constexpr int locationUnknown = 0;  // no place found (yet)
inline constexpr int denied = 1;           // the user refused permission
}  // namespace LocationError

// Numbered as the phone platform numbers them.
enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorizedAlways = 3, authorizedWhenInUse = 4 };

class LocationProviderDelegate {
public:
    virtual ~LocationProviderDelegate() = default;
    virtual void locationProviderDidUpdateLocation(LocationProvider& provider, Coordinate location) {
        (void)provider;
        (void)location;
    }
    virtual void locationProviderDidFail(LocationProvider& provider, int error) {
        (void)provider;
        (void)error;
    }
    virtual void locationProviderDidChangeAuthorization(LocationProvider& provider, AuthorizationStatus status) {
        (void)provider;
        (void)status;
    }
};

class LocationProvider : public std::enable_shared_from_this<LocationProvider> {
public:
    using Factory = std::function<std::shared_ptr<LocationProvider>()>;

    virtual ~LocationProvider() = default;

    // A new provider: a StandInLocationProvider, or what the factory makes (tests set one; empty
    // goes back to the stand-in).
    static std::shared_ptr<LocationProvider> create();
    static void setFactory(Factory factory);

    // Whether the phone's location services are on; the stand-in's always are.
    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();
    // Back to "not determined" (tests).
    static void resetAuthorization();
    static bool isAuthorized(AuthorizationStatus status);

    // Not kept alive by the provider. Setting one tells it the current status on the next pass.
    void setDelegate(std::weak_ptr<LocationProviderDelegate> delegate);
    std::shared_ptr<LocationProviderDelegate> delegate() const { return delegate_.lock(); }

    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

    // Metres; the stand-in's place does not move, so it only matters to scripted fixes.
    double distanceFilter = 0;

protected:
    // Asks the user; the answer comes through answerPermission().
    virtual void askPermission() = 0;
    // Updating began, or permission came while updating.
    virtual void locate() = 0;

    // Sets the process's status and tells every provider's delegate.
    static void answerPermission(AuthorizationStatus status);
    void deliverLocation(Coordinate location);
    void deliverFailure(int error);

private:
    void authorizationChanged(AuthorizationStatus status);

    std::weak_ptr<LocationProviderDelegate> delegate_;
    bool updating_ = false;
    bool registered_ = false;
};

class StandInLocationProvider : public LocationProvider {
public:
    // The setting's place; nothing for an empty or malformed value.
    static std::optional<Coordinate> configuredLocation();
    static std::optional<Coordinate> parseCoordinate(const std::string& text);

protected:
    void askPermission() override;
    void locate() override;
};

// For tests: fixes and failures are delivered when a test says, after a delay on the process clock,
// and only while updating (a fix also only while permitted). A permission request is answered with
// permissionAnswer after permissionDelay, or held until answer() when permissionAnswer is empty.
class ScriptedLocationProvider : public LocationProvider {
public:
    void deliverFix(Coordinate location, double delaySeconds = 0);
    void deliverError(int error, double delaySeconds = 0);
    // Answers a held request (or changes the user's mind in the settings).
    void answer(AuthorizationStatus status);

    std::optional<AuthorizationStatus> permissionAnswer = AuthorizationStatus::authorizedWhenInUse;
    double permissionDelay = 0;
    int permissionRequests = 0;
    int locates = 0;

protected:
    void askPermission() override;
    void locate() override { ++locates; }
};

}  // namespace kits
