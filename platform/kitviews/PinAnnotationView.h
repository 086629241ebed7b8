#pragma once
// The map's pin: a round head on a needle whose point stands on the coordinate (the centre offset
// is half the pin's height upwards). It may drop in from above when it appears on the map, on the
// process clock.

#include "platform/kitviews/AnnotationView.h"

namespace kitviews {

enum class PinColor { red, green, purple };

class PinAnnotationView : public AnnotationView {
public:
    static constexpr double pinWidth = 20;
    static constexpr double pinHeight = 38;
    static constexpr double dropDuration = 0.3;

    PinAnnotationView(std::shared_ptr<kits::MapAnnotation> annotation, std::string reuseIdentifier);

    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor color);
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }

    void didAppearOnMap() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    PinColor pinColor_ = PinColor::red;
    bool animatesDrop_ = false;
};

}  // namespace kitviews
