/*
 * A single function-local instance that reports only real changes: both setters return early on an
 * unchanged value, and reset() clears state without reporting.
 */
#include "platform/kits/ProximitySensor.h"

namespace kits {

ProximitySensor& ProximitySensor::shared() {
    static ProximitySensor sensor;
    return sensor;
}

void ProximitySensor::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Turning the sensor off sends no report.
    if (enabled_ && near_) report();
}

void ProximitySensor::setNear(bool near) {
    if (near == near_) return;
    near_ = near;
    if (enabled_) report();
}

void ProximitySensor::report() {
    if (auto delegate = delegate_.lock()) delegate->proximitySensorChanged(near_);
}

void ProximitySensor::reset() {
    delegate_.reset();
    enabled_ = false;
    near_ = false;
}

}  // namespace kits
