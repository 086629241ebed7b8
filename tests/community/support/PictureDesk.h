#pragma once
// Stands in for the image cache while a test runs: every image view without a loader of its own
// asks here, and the test answers each address when it likes, with a picture of a chosen size or
// with nothing. Addresses it was told to hold already answer at once, as a cached picture does.

#include "platform/gfx/Picture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace community_test {

class PictureDesk {
public:
    PictureDesk();   // installs itself as the image views' default loader
    ~PictureDesk();  // takes itself away again
    PictureDesk(const PictureDesk&) = delete;
    PictureDesk& operator=(const PictureDesk&) = delete;

    // A plain picture of that size in points.
    static gfx::PictureRef picture(gfx::Size points);

    // Every address asked for so far, oldest first; forget() empties the list.
    const std::vector<std::string>& asked() const { return asked_; }
    void forget() { asked_.clear(); }
    bool waiting(const std::string& url) const;

    // Answers the loads of the address waiting now; answers later ones at once from then on.
    void answer(const std::string& url, gfx::Size points);
    void answer(const std::string& url, const gfx::PictureRef& picture);
    // Answers the loads waiting now with nothing (a failed download).
    void fail(const std::string& url);

private:
    void load(const std::string& url, std::function<void(gfx::PictureRef)> done);

    std::vector<std::string> asked_;
    std::map<std::string, std::vector<std::function<void(gfx::PictureRef)>>> waiting_;
    std::map<std::string, gfx::PictureRef> held_;
};

}  // namespace community_test
