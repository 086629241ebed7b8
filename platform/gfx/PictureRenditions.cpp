#include "platform/gfx/PictureRenditions.h"

#include <cairo.h>

#include <algorithm>

namespace gfx {

namespace {

std::int64_t pixels(const RenditionKey& key) { return std::int64_t(key.width) * key.height; }

}  // namespace

PictureRenditions::~PictureRenditions() {
    for (auto& entry : entries_) {
        if (entry.surface) cairo_surface_destroy(entry.surface);
    }
}

cairo_surface_t* PictureRenditions::rendition(const RenditionKey& key, const std::function<cairo_surface_t*()>& make) {
    if (key.width <= 0 || key.height <= 0 || pixels(key) > maxPixels) return nullptr;
    std::lock_guard lock(mutex_);
    ++clock_;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != entries_.end() && it->surface) {
        it->used = clock_;
        return cairo_surface_reference(it->surface);
    }
    cairo_surface_t* made = make();
    if (!made) return nullptr;
    if (it == entries_.end()) {
        entries_.push_back(Entry{key, nullptr, clock_});  // seen once: kept if it comes again
    } else {
        it->surface = cairo_surface_reference(made);
        it->used = clock_;
    }
    trim();
    return made;
}

std::size_t PictureRenditions::kept() const {
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.surface; }));
}

void PictureRenditions::trim() {
    // Keys seen once and renditions kept are bounded apart, so that passing keys (a row at the
    // edge of a list, cut differently each frame) never push out renditions in use.
    const auto oldest = [this](bool kept) {
        auto found = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((it->surface != nullptr) == kept && (found == entries_.end() || it->used < found->used)) found = it;
        }
        return found;
    };
    std::size_t seen = 0, kept = 0;
    std::int64_t keptPixels = 0;
    for (const auto& e : entries_) {
        if (e.surface) {
            ++kept;
            keptPixels += pixels(e.key);
        } else {
            ++seen;
        }
    }
    for (; seen > maxSeen; --seen) entries_.erase(oldest(false));
    // The rendition just kept or used is the newest, so it stays.
    for (; kept > 1 && (kept > maxRenditions || keptPixels > maxTotalPixels); --kept) {
        const auto it = oldest(true);
        keptPixels -= pixels(it->key);
        cairo_surface_destroy(it->surface);
        entries_.erase(it);
    }
}

}  // namespace gfx
