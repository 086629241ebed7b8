#pragma once
// Pictures from the sandbox in a shot: while this lives, image views load through a loader of the
// shot's own (in the fixture's folder), which counts the loads under way. The pictures stay on
// their views once it has gone.
//
// settle() lays the window out before it waits: the headless window lays out only when asked (a
// touch, a text look-up, the final picture), and table rows ask for their pictures only when they
// are laid out, so without it a page would first ask while the picture is taken, with no loader
// left, and keep its placeholder.

#include "platform/kits/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "program/fixture/ScreenFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace projects_shots {

class ShotPictures {
public:
    explicit ShotPictures(fixture::ScreenFixture& f) : f_(f) {
        kits::ImageLoader::Options options;
        options.folder = f.folder / "images";
        loader_ = kits::ImageLoader::create(options);
        ui::ImageView::setDefaultImageLoader([loader = loader_, pending = pending_](
                                                 const std::string& url, std::function<void(gfx::PictureRef)> done) {
            ++*pending;
            loader->load(url, [pending, done = std::move(done)](gfx::PictureRef picture) {
                --*pending;
                done(std::move(picture));
            });
        });
    }
    ~ShotPictures() { ui::ImageView::setDefaultImageLoader({}); }
    ShotPictures(const ShotPictures&) = delete;
    ShotPictures& operator=(const ShotPictures&) = delete;

    // Every view on screen has asked for its picture and every load has answered.
    void settle() {
        f_.waitUntil([this] {
            f_.window().layoutIfNeeded();
            return *pending_ == 0;
        });
    }

private:
    fixture::ScreenFixture& f_;
    std::shared_ptr<kits::ImageLoader> loader_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

}  // namespace projects_shots
