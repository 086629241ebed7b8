#pragma once
// What a map shows at a place: a coordinate and a title. The map views that draw them are in
// kitviews; these are the kit's plain records.

#include <string>

namespace kits {

// Degrees on the WGS 84 ellipsoid, north and east positive.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const = 0;
    // Shown in the callout; empty for none.
    virtual std::string title() const { return {}; }
};

class PointAnnotation : public MapAnnotation {
public:
    PointAnnotation() = default;
    PointAnnotation(Coordinate coordinate, std::string title)
        : coordinate_(coordinate), title_(std::move(title)) {}

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(Coordinate coordinate) { coordinate_ = coordinate; }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

private:
    Coordinate coordinate_;
    std::string title_;
};

}  // namespace kits
