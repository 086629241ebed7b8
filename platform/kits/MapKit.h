#pragma once
// The map kit's manager: the program makes one at launch, starts it with the map key and keeps it
// for the whole run. There is no network map here, so starting only checks that a key is given.
// The kit's other services (geocoding, Geocoder.h) work only while a started manager lives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kits {

// What the kit tells the program about its network and its key. Every report is optional.
class MapGeneralDelegate {
public:
    virtual ~MapGeneralDelegate() = default;
    // 0 = fine, else the kit's error number.
    virtual void mapNetworkStateChanged(int error) { (void)error; }
    virtual void mapPermissionChecked(int error) { (void)error; }
};

class MapKit {
public:
    using Factory = std::function<std::shared_ptr<MapKit>()>;

    virtual ~MapKit();

    // A new manager: a StandInMapKit, or what the factory makes. Tests set a factory; an empty one
    // goes back to the stand-in.
    static std::shared_ptr<MapKit> create();
    static void setFactory(Factory factory);

    // True when the manager started. The delegate is not kept alive by the kit.
    virtual bool start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate) = 0;

    // Whether a manager of this process has started and still lives.
    static bool isStarted();

protected:
    MapKit() = default;
    MapKit(const MapKit&) = delete;
    MapKit& operator=(const MapKit&) = delete;
    // Counts this manager as started (once); the count drops when it goes.
    void markStarted();

private:
    bool countedAsStarted_ = false;
};

class StandInMapKit : public MapKit {
public:
    // An empty key cannot start a manager: false, and it stays stopped.
    bool start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate) override;

    bool started() const { return started_; }

private:
    bool started_ = false;
    std::weak_ptr<MapGeneralDelegate> delegate_;
};

// Records each start ("start <key>") and answers startAnswer; a start answered true counts as a
// started manager.
class RecordingMapKit : public MapKit {
public:
    bool start(const std::string& key, std::weak_ptr<MapGeneralDelegate> delegate) override;

    bool startAnswer = true;
    std::vector<std::string> calls;
    std::weak_ptr<MapGeneralDelegate> delegate;
};

}  // namespace kits
