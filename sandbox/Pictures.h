#pragma once
// Simple coloured PNG pictures for the sample data, drawn once when the data is seeded and served
// from the table pictures at their path.

#include "sandbox/Database.h"

#include <string>
#include <vector>

namespace sandbox {

enum class PictureKind { Banner, Cover, Photo, Head };

// A picture of the given kind; the index picks its colours and shapes, so that pictures differ.
std::vector<unsigned char> drawPicture(PictureKind kind, int index);

// "/pictures/<kind>-<n>.png"
std::string picturePath(const char* kind, int n);
// Draws and stores the pictures <kind>-1 ... <kind>-<count>.
void storePictures(Database& db, const char* kind, PictureKind pictureKind, int count);

}  // namespace sandbox
