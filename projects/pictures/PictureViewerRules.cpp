/*
 * Pure functions with no view state. Each one guards its inputs, so a bad offset, width or scale
 * gives a neutral answer.
 */
#include "projects/pictures/PictureViewerRules.h"

#include <algorithm>
#include <cmath>

namespace zt::pictureviewer {

std::size_t pageNumber(double offsetX, double pageWidth, std::size_t pictures) {
    if (pictures == 0) return 0;
    if (!(pageWidth > 0) || !std::isfinite(offsetX) || offsetX < 0) return 1;
    // Example: offset 640 with width 320 gives floor(3) = 3; past the last page the result is held
    // at pictures.
    const double page = std::floor(offsetX / pageWidth + 1);
    return page >= static_cast<double>(pictures) ? pictures : std::max<std::size_t>(1, static_cast<std::size_t>(page));
}

std::string counterText(std::size_t page, std::size_t pictures) {
    return std::to_string(page) + "/" + std::to_string(pictures);
}

double zoomStep(double current, double step) {
    if (!std::isfinite(step) || !(step > 0) || !std::isfinite(current) || !(current > 0)) return 1;
    // Example: current 4 with step 2 clamps 8 to 5, so the factor is 1.25.
    const double reached = std::clamp(current * step, minimumZoom, maximumZoom);
    return reached / current;
}

// A 480-high screen gets the shorter layout; every other height gets the taller one.
double pictureHeight(double screenHeight, double scaleY) { return (screenHeight == 480 ? 200 : 300) * scaleY; }

double captionY(double screenHeight, double scaleY) { return (screenHeight == 480 ? 268 : 368) * scaleY; }

}  // namespace zt::pictureviewer
