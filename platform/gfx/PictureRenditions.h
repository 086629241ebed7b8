#pragma once
// A picture's pixels resampled for the device pixels a drawing covers. A picture drawn scaled (or
// off the pixel grid) is resampled into such a rendition and then copied, so that what a drawing
// shows depends only on where the picture lands within a pixel, not on where on the screen it is;
// and the rendition is kept for the next drawing at the same scale and phase, which then copies
// it instead of resampling again. Resampling a photo down with a good filter costs many times a
// copy, and a screen draws the same pictures at the same scale frame after frame (a list that
// scrolls moves them by whole pixels). A rendition is kept only when its key comes a second
// time, so a picture that changes scale or phase each frame (a zoom, a slide) costs about what it
// did. Bounded: a few renditions a picture, of limited size; the least recently used go first.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Where a picture lands on the device: the scale from its pixels to device pixels, the fraction
// of a device pixel its top-left corner lands on, and the device pixels a drawing may touch,
// counted from the whole device pixel that corner lies in.
struct RenditionKey {
    double scaleX = 1;
    double scaleY = 1;
    std::int64_t phaseX = 0;  // in units of 2^-32 of a device pixel
    std::int64_t phaseY = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RenditionKey&) const = default;
};

class PictureRenditions {
public:
    static constexpr std::size_t maxRenditions = 8;
    // Keys seen once, remembered until they come again.
    static constexpr std::size_t maxSeen = 16;
    // Pixels of one rendition, and of all the renditions kept for a picture.
    static constexpr std::int64_t maxPixels = std::int64_t(1) << 20;
    static constexpr std::int64_t maxTotalPixels = std::int64_t(1) << 22;

    PictureRenditions() = default;
    ~PictureRenditions();
    PictureRenditions(const PictureRenditions&) = delete;
    PictureRenditions& operator=(const PictureRenditions&) = delete;

    // The rendition for the key, as a reference for the caller to release: the kept one, or one
    // that `make` makes now (kept when the key was asked for before). None when the key is
    // larger than maxPixels or `make` fails.
    cairo_surface_t* rendition(const RenditionKey& key, const std::function<cairo_surface_t*()>& make);

    // How many renditions are kept.
    std::size_t kept() const;

private:
    struct Entry {
        RenditionKey key;
        cairo_surface_t* surface = nullptr;  // none while seen once
        std::uint64_t used = 0;
    };
    void trim();

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace gfx
