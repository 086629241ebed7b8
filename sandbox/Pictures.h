#pragma once
// Simple coloured PNG pictures for the sample data, drawn once when the data is seeded.

#include <string>
#include <vector>

namespace sandbox {

enum class PictureKind { Banner, Cover, Photo, Head };

// A picture of the given kind; the index picks its colours and shapes, so that pictures differ.
std::vector<unsigned char> drawPicture(PictureKind kind, int index);

}  // namespace sandbox
