#pragma once
// Connects the kits to the views at start: the stand-ins' sheets, the camera's movie recording,
// pictures from the network for image views, and web pages for web views (ui knows nothing of the
// kits by itself). The program, the headless driver and the screen fixture call it once before the
// first screen.

namespace kitviews {

void installKitsIntoViews();

}  // namespace kitviews
