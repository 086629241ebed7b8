/*
 * Shows one picture in a lazily made image view that fills the cell, taken either from a named
 * asset or from an HTTP fetch. A generation counter, bumped by both setters, lets a fetch that
 * completes late discard its result.
 */
#include "common/CycleViewCell.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/HttpClient.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <span>
#include <utility>

namespace zt {

CycleViewCell::CycleViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

CycleViewCell::~CycleViewCell() = default;

std::shared_ptr<ui::ImageView> CycleViewCell::imageView() {
    // Held only weakly here, with the content view owning it; if it has been removed, a fresh one
    // is made and added.
    if (auto existing = imageView_.lock()) return existing;
    auto view = ui::View::create<ui::ImageView>();
    contentView()->addSubview(view);
    imageView_ = view;
    return view;
}

void CycleViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    imageView()->setFrame(bounds());
}

void CycleViewCell::setImageName(std::optional<std::string> name) {
    ++generation_;
    imageName_ = std::move(name);
    imageView()->setPicture(imageName_ ? gfx::Assets::named(*imageName_) : nullptr);
}

void CycleViewCell::setImageURL(std::optional<std::string> url) {
    const std::uint64_t generation = ++generation_;
    imageURL_ = std::move(url);
    // An empty or cleared address still bumps the generation, which drops any pending fetch, but
    // leaves the current picture showing.
    if (!imageURL_ || imageURL_->empty()) return;

    std::weak_ptr<CycleViewCell> weak = sharedAs<CycleViewCell>();
    kits::HttpClient::shared()->send(kits::HttpRequest::get(*imageURL_, {}), [weak, generation](kits::HttpOutcome outcome) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        // Only 2xx responses are decoded; a failed request or an undecodable body leaves the
        // picture as it was.
        if (!outcome.response || outcome.response->status < 200 || outcome.response->status >= 300) return;
        const std::string& body = outcome.response->body;
        auto picture = gfx::Picture::decode(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
        if (picture) self->imageView()->setPicture(std::move(picture));
    });
}

}  // namespace zt
