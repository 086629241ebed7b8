/*
 * Shows one picture at a time: the current animation frame while the repeating timer runs, else
 * the highlighted picture while highlighted, else the plain picture, tinted at draw time according
 * to its rendering mode. Pictures by address go through a loader, either the view's own or the
 * process-wide default, and each request is tagged with the current value of the request counter.
 * Because setPicture() and every newer setImageWithURL() bump that counter, any older answer
 * becomes a no-op. The animation timer and the loader's callback both hold only weak pointers, so
 * neither keeps the view alive.
 */
#include "platform/ui/ImageView.h"

#include "platform/foundation/Timer.h"
#include "platform/gfx/Painter.h"
#include "platform/foundation/Ascii.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

// A function-local static, so the default loader is built on first use; it stays empty until
// setDefaultImageLoader() is called.
ImageView::ImageLoader& defaultImageLoader() {
    static ImageView::ImageLoader loader;
    return loader;
}

}  // namespace

void ImageView::setDefaultImageLoader(ImageLoader loader) { defaultImageLoader() = std::move(loader); }

bool ImageView::isLoadableURL(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = fnd::Ascii::lowered(std::string_view(url).substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow; blanks and controls make no address.
    const std::string rest = url.substr(colon + 3);
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, hostEnd);
    const std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    if (host.empty() || host[0] == ':') return false;
    // This runs over the whole address, not just the host, so a space, tab, control character or
    // DEL anywhere makes it unloadable.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const gfx::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(gfx::PictureRef picture) : picture_(std::move(picture)) {
    setUserInteractionEnabled(false);
    // The view starts at the picture's natural size, placed at the origin.
    if (picture_) setBounds({0, 0, picture_->size().width, picture_->size().height});
}

ImageView::~ImageView() {
    // Ends the repeating timer so it cannot tick once the view is destroyed.
    if (timer_) timer_->invalidate();
}

void ImageView::setPicture(gfx::PictureRef picture) {
    // Bumping the counter makes a pending load's callback see a different number, so it returns
    // without showing anything or running its completion.
    ++imageRequest_;
    imageURL_.clear();
    showPicture(std::move(picture));
}

void ImageView::showPicture(gfx::PictureRef picture) {
    // When the picture is the same, no redraw happens.
    if (picture == picture_) return;
    picture_ = std::move(picture);
    setNeedsDisplay();
}

void ImageView::setImageWithURL(const std::string& url, gfx::PictureRef placeholder) {
    setImageWithURL(url, std::move(placeholder), nullptr);
}

void ImageView::setImageWithURL(const std::string& url, gfx::PictureRef placeholder, Completion completed) {
    // Each call takes a new number, and the callback below compares it with the counter when the
    // answer arrives.
    const unsigned request = ++imageRequest_;
    imageURL_ = url;
    showPicture(std::move(placeholder));
    // The view's own loader wins over the default; with neither, the branch below answers with
    // nothing at once.
    const ImageLoader& load = loader_ ? loader_ : defaultImageLoader();
    // The answer may come after the view is gone: only a view held by a shared pointer can ask.
    std::weak_ptr<ImageView> weak = sharedAs<ImageView>();
    if (!isLoadableURL(url) || !load || weak.expired()) {
        // The placeholder shown above stays, and the completion runs before this call returns.
        if (completed) completed(nullptr);
        return;
    }
    load(url, [weak, request, completed = std::move(completed)](gfx::PictureRef picture) {
        auto self = weak.lock();
        // If the view is gone or a later request has replaced this one, the answer is dropped,
        // completion included.
        if (!self || self->imageRequest_ != request) return;
        // A null answer leaves the placeholder up but is still passed to the completion.
        if (picture) self->showPicture(picture);
        if (completed) completed(std::move(picture));
    });
}

void ImageView::setHighlightedPicture(gfx::PictureRef picture) {
    if (picture == highlightedPicture_) return;
    highlightedPicture_ = std::move(picture);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void ImageView::setContentMode(gfx::ContentMode mode) {
    if (mode == contentMode_) return;
    contentMode_ = mode;
    setNeedsDisplay();
}

void ImageView::setTintColor(gfx::Color color) {
    if (color == tint_) return;
    tint_ = color;
    setNeedsDisplay();
}

void ImageView::setTintsAutomaticPictures(bool tints) {
    if (tints == tintsAutomatic_) return;
    tintsAutomatic_ = tints;
    setNeedsDisplay();
}

void ImageView::setAnimationPictures(std::vector<gfx::PictureRef> pictures) {
    animationPictures_ = std::move(pictures);
    // An empty list also ends a running animation, so displayedPicture() falls back to the still
    // pictures.
    if (animationPictures_.empty()) stopAnimating();
    // The animation restarts from the first picture even when the timer keeps running.
    frame_ = 0;
    setNeedsDisplay();
}

void ImageView::setAnimationDuration(double seconds) { animationDuration_ = seconds > 0 ? seconds : 0; }

void ImageView::setAnimationRepeatCount(int count) { animationRepeatCount_ = count > 0 ? count : 0; }

void ImageView::startAnimating() {
    if (animationPictures_.empty() || isAnimating()) return;
    const double n = double(animationPictures_.size());
    // Sets the interval per frame: 2 s over 4 pictures ticks every 0.5 s, and a duration of 0
    // ticks every 1/30 s whatever the count.
    const double perFrame = animationDuration_ > 0 ? animationDuration_ / n : 1.0 / 30.0;
    frame_ = 0;
    cyclesDone_ = 0;
    std::weak_ptr<ImageView> weak = sharedAs<ImageView>();
    timer_ = fnd::Timer::schedule(perFrame, true, [weak](fnd::Timer& timer) {
        if (auto self = weak.lock()) {
            self->advanceFrame();
        } else {
            // Once the view is gone, the timer stops itself.
            timer.invalidate();
        }
    });
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    // Goes back to the first frame, so a later start begins there.
    frame_ = 0;
    setNeedsDisplay();
}

bool ImageView::isAnimating() const { return timer_ && timer_->isValid(); }

void ImageView::advanceFrame() {
    if (animationPictures_.empty()) {
        stopAnimating();
        return;
    }
    ++frame_;
    // Wrapping past the last picture completes one cycle. With 3 pictures and a repeat count of 2,
    // the frames run 0,1,2,0,1,2, and the next wrap brings cyclesDone_ to 2 and stops; a count of
    // 0 never stops.
    if (frame_ >= animationPictures_.size()) {
        frame_ = 0;
        ++cyclesDone_;
        if (animationRepeatCount_ > 0 && cyclesDone_ >= animationRepeatCount_) {
            stopAnimating();
            return;
        }
    }
    setNeedsDisplay();
}

gfx::PictureRef ImageView::displayedPicture() const {
    if (isAnimating() && frame_ < animationPictures_.size()) return animationPictures_[frame_];
    if (highlighted_ && highlightedPicture_) return highlightedPicture_;
    return picture_;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    // The proposed size is ignored; the plain picture wins, else the first animation frame is
    // used, even while highlighted.
    auto p = picture_ ? picture_ : (animationPictures_.empty() ? nullptr : animationPictures_.front());
    return p ? p->size() : gfx::Size{};
}

void ImageView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    (void)rect;
    auto p = displayedPicture();
    if (!p) return;
    std::optional<gfx::Color> tint;
    const auto mode = p->renderingMode();
    // Template pictures are always tinted; automatic ones are tinted only when tintsAutomatic_ is
    // on, and all others draw in their own colours.
    if (mode == gfx::RenderingMode::asTemplate || (mode == gfx::RenderingMode::automatic && tintsAutomatic_)) {
        tint = tint_;
    }
    // The whole picture is fitted into the bounds under the content mode; the dirty rect is not
    // used.
    painter.drawPicture(*p, bounds(), contentMode_, tint);
}

}  // namespace ui
