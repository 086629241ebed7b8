#pragma once
// Where a coordinate falls on the drawn map: the spherical Mercator projection that tiled maps use.
// At zoom level z the whole world is a square of 256 * 2^z points, x growing east from longitude
// -180 and y growing south from the northern edge (latitude about 85.05).

#include "platform/gfx/Geometry.h"
#include "platform/kits/MapAnnotation.h"

namespace kitviews {

class MapProjection {
public:
    static constexpr double tileSize = 256;
    // Beyond this latitude the square world ends.
    static constexpr double maxLatitude = 85.0511287798066;

    static double worldSize(double zoomLevel);
    // Latitudes past the edge are drawn on the edge; longitudes wrap.
    static gfx::Point worldPoint(kits::Coordinate coordinate, double zoomLevel);
    static kits::Coordinate coordinate(gfx::Point worldPoint, double zoomLevel);
};

}  // namespace kitviews
