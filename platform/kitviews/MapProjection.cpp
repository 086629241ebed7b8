/*
 * Converts both ways between coordinates and world points with spherical Mercator, scaled by
 * worldSize for the zoom level.
 */
#include "platform/kitviews/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kitviews {

// Doubles with each level: 256 at zoom 0, 512 at 1, 256 * 2^14 = 4194304 at 14.
double MapProjection::worldSize(double zoomLevel) { return tileSize * std::exp2(zoomLevel); }

gfx::Point MapProjection::worldPoint(kits::Coordinate c, double zoomLevel) {
    const double size = worldSize(zoomLevel);
    // Brings longitude into -180..180: 190 becomes -170.
    const double longitude = std::remainder(c.longitude, 360.0);
    const double latitude = std::clamp(c.latitude, -maxLatitude, maxLatitude) * std::numbers::pi / 180;
    const double x = (longitude + 180) / 360 * size;
    // y is 0 at the northern edge and size at the southern one; at the equator tan 0 + 1/cos 0 =
    // 1, log 1 = 0, so y = size / 2.
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

kits::Coordinate MapProjection::coordinate(gfx::Point p, double zoomLevel) {
    const double size = worldSize(zoomLevel);
    const double longitude = std::remainder(p.x / size * 360 - 180, 360.0);
    // Clamping y to the world square keeps the latitude within plus or minus maxLatitude; n runs
    // from pi at the top to -pi at the bottom.
    const double n = std::numbers::pi * (1 - 2 * std::clamp(p.y / size, 0.0, 1.0));
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

}  // namespace kitviews
