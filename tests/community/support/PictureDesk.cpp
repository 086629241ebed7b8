/*
 * Takes over the image views' default loader. Each request is logged. An address that answer() has
 * held is answered at once; any other load is queued by address until answer() holds a picture and
 * runs the queue, or fail() runs it with nothing. A failed address is not held, so its next load
 * waits again.
 */
#include "tests/community/support/PictureDesk.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/ImageView.h"

namespace community_test {

PictureDesk::PictureDesk() {
    // The loader keeps this pointer, which is why the destructor clears it.
    ui::ImageView::setDefaultImageLoader([this](const std::string& url, std::function<void(gfx::PictureRef)> done) {
        load(url, std::move(done));
    });
}

PictureDesk::~PictureDesk() { ui::ImageView::setDefaultImageLoader({}); }

gfx::PictureRef PictureDesk::picture(gfx::Size points) {
    return gfx::Picture::draw(points, 1.0, [points](gfx::Painter& painter) {
        painter.fillRect({0, 0, points.width, points.height}, gfx::Color::rgb(90, 140, 200));
    });
}

bool PictureDesk::waiting(const std::string& url) const {
    auto it = waiting_.find(url);
    return it != waiting_.end() && !it->second.empty();
}

void PictureDesk::load(const std::string& url, std::function<void(gfx::PictureRef)> done) {
    asked_.push_back(url);
    if (auto it = held_.find(url); it != held_.end()) {
        done(it->second);
        return;
    }
    waiting_[url].push_back(std::move(done));
}

void PictureDesk::answer(const std::string& url, gfx::Size points) { answer(url, picture(points)); }

void PictureDesk::answer(const std::string& url, const gfx::PictureRef& picture) {
    held_[url] = picture;
    auto calls = std::move(waiting_[url]);
    waiting_.erase(url);
    for (auto& done : calls) done(picture);
}

void PictureDesk::fail(const std::string& url) {
    // The queue is moved out and erased before any callback runs, so a load started from inside
    // one queues afresh instead of growing the list being walked.
    auto calls = std::move(waiting_[url]);
    waiting_.erase(url);
    for (auto& done : calls) done(nullptr);
}

}  // namespace community_test
