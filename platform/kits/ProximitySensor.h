#pragma once
// The proximity sensor: whether something (an ear) is near the screen. There is no sensor on a
// desktop, so this is a stand-in whose state tests and the driver set with setNear().
//
// The sensor reports only while it is on: a change of setNear() while it is off is remembered but not
// reported, and turning it off reads as "not near" without a report, as a real sensor stops telling.
// Reports go to the one delegate, synchronously, on the main thread. Main thread only.

#include <memory>

namespace kits {

class ProximitySensorDelegate {
public:
    virtual ~ProximitySensorDelegate() = default;
    virtual void proximitySensorChanged(bool isCloseToUser) { (void)isCloseToUser; }
};

class ProximitySensor {
public:
    static ProximitySensor& shared();

    // Not kept alive by the sensor.
    void setDelegate(std::weak_ptr<ProximitySensorDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ProximitySensorDelegate> delegate() const { return delegate_.lock(); }

    bool isEnabled() const { return enabled_; }
    // Turning it on while something is near reports "near" at once.
    void setEnabled(bool enabled);
    // False while the sensor is off.
    bool isCloseToUser() const { return enabled_ && near_; }

    // The stand-in's input: what a real sensor would see.
    void setNear(bool near);

    // Off, nothing near, no delegate (tests).
    void reset();

private:
    void report();

    std::weak_ptr<ProximitySensorDelegate> delegate_;
    bool enabled_ = false;
    bool near_ = false;
};

}  // namespace kits
