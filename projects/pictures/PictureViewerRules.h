#pragma once
// What the picture viewer decides apart from drawing: the page counter after a swipe, the zoom a
// pinch step may reach, and where pictures and captions stand on a screen of a given height.

#include <cstddef>
#include <string>

namespace zt::pictureviewer {

// Zoom stays between these, however long the user pinches.
inline constexpr double minimumZoom = 0.5;
inline constexpr double maximumZoom = 5;

// The page shown at that offset, from 1, within 1 and the number of pictures.
std::size_t pageNumber(double offsetX, double pageWidth, std::size_t pictures);
// "n/N"
std::string counterText(std::size_t page, std::size_t pictures);
// The factor to apply for a pinch step of `step` to a picture at zoom `current`, so that the zoom
// it reaches stays within the bounds (1 when the step is no number or not positive).
double zoomStep(double current, double step);

// Picture height and caption y, in points, for the screen's height and the layout scale.
double pictureHeight(double screenHeight, double scaleY);
double captionY(double screenHeight, double scaleY);

}  // namespace zt::pictureviewer
