/*
 * Implements the base view. Geometry is stored as centre, bounds and transform, and the frame is
 * derived from them. Subviews are held by shared pointers, with a raw back-pointer to the
 * superview. Setters of animatable properties skip equal values, report the change starting from
 * the presented value, and ask the window to redraw. Adding and removing views runs the will and
 * did hooks around the list changes. Coordinates convert through the root. Rendering lays out
 * first, then draws each view after moving the painter to its centre and applying its transform.
 */
#include "platform/ui/View.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr double kSingularEpsilon = 1e-9;

// With bounds origin (10, 0) and size 100 x 40 this gives (60, 20): the point that sits at the
// view's centre in the superview.
gfx::Point boundsCenterOf(const gfx::Rect& b) {
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// The bounds size, centred on zero, is pushed through the transform and moved to the centre. A 100
// x 40 view turned a quarter turn about centre (50, 50) gets the frame (30, 0, 40, 100).
gfx::Rect frameFrom(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& t) {
    const gfx::Size s = bounds.size;
    if (t.isIdentity()) return {center.x - s.width / 2, center.y - s.height / 2, s.width, s.height};
    const gfx::Rect box = t.apply(gfx::Rect(-s.width / 2, -s.height / 2, s.width, s.height));
    return box.offset(center.x, center.y);
}

}  // namespace

View::View() = default;

// Only the frame's size and centre are kept; the bounds origin starts at zero.
View::View(const gfx::Rect& frame) {
    const gfx::Rect r = frame.standardized();
    bounds_ = {0, 0, r.size.width, r.size.height};
    center_ = r.center();
}

// Children lose their raw back-pointer to this view, and recognisers are detached from it.
View::~View() {
    detail::viewDestroyed(this);
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) r->detachFromView();
}

// ---------------------------------------------------------------- geometry

gfx::Rect View::frame() const { return frameFrom(center_, bounds_, transform_); }

gfx::Rect View::Presentation::frame() const { return frameFrom(center, bounds, transform); }

void View::setFrame(const gfx::Rect& frame) {
    const gfx::Rect r = frame.standardized();
    gfx::Size size = bounds_.size;
    gfx::Point center = r.center();
    if (transform_.isIdentity()) {
        size = r.size;
    } else {
        // The transformed bounding box of a w x h rect is (|a|w + |c|h) x (|b|w + |d|h).
        const double a = std::fabs(transform_.a), b = std::fabs(transform_.b);
        const double c = std::fabs(transform_.c), d = std::fabs(transform_.d);
        const double det = a * d - c * b;
        // Solving for w and h: with a = 2 and d = 1, a 200 x 50 frame gives w = 200/2 = 100 and h
        // = 50. A near-singular matrix, or a frame no non-negative size can produce, keeps the old
        // bounds size and only moves the centre.
        if (std::fabs(det) > kSingularEpsilon) {
            const double w = (r.size.width * d - r.size.height * c) / det;
            const double h = (r.size.height * a - r.size.width * b) / det;
            if (w >= 0 && h >= 0) size = {w, h};
        }
        // The transform's translation is taken out of the stored centre.
        center = {center.x - transform_.tx, center.y - transform_.ty};
    }
    setCenter(center);
    setBounds({bounds_.origin, size});
}

void View::setBounds(const gfx::Rect& bounds) {
    // Equal values return early: no change is reported and no redraw is requested.
    if (bounds == bounds_) return;
    // The change starts from what is on screen, which is the presented bounds when those exist.
    const gfx::Rect from = presented_.bounds.value_or(bounds_);
    const gfx::Size oldSize = bounds_.size;
    bounds_ = bounds;
    detail::viewPropertyChanged(*this, detail::ViewProperty::bounds, from, bounds);
    // Only a size change reaches autoresizing and layout; a new bounds origin just redraws.
    if (oldSize != bounds.size) boundsSizeChanged(oldSize);
    invalidate();
}

void View::setCenter(gfx::Point center) {
    if (center == center_) return;
    const gfx::Point from = presented_.center.value_or(center_);
    center_ = center;
    detail::viewPropertyChanged(*this, detail::ViewProperty::center, from, center);
    invalidate();
}

void View::setTransform(const gfx::AffineTransform& transform) {
    if (transform == transform_) return;
    const gfx::AffineTransform from = presented_.transform.value_or(transform_);
    transform_ = transform;
    detail::viewPropertyChanged(*this, detail::ViewProperty::transform, from, transform);
    invalidate();
}

// Each of these single-axis setters edits the frame, so under a transform it edits the bounding
// box and setFrame works the size back out.
void View::setX(double x) {
    gfx::Rect f = frame();
    f.origin.x = x;
    setFrame(f);
}
void View::setY(double y) {
    gfx::Rect f = frame();
    f.origin.y = y;
    setFrame(f);
}
void View::setWidth(double width) {
    gfx::Rect f = frame();
    f.size.width = width;
    setFrame(f);
}
void View::setHeight(double height) {
    gfx::Rect f = frame();
    f.size.height = height;
    setFrame(f);
}
void View::setCenterX(double x) { setCenter({x, center_.y}); }
void View::setCenterY(double y) { setCenter({center_.x, y}); }
void View::setSize(gfx::Size size) { setFrame({frame().origin, size}); }
void View::setOrigin(gfx::Point origin) { setFrame({origin, frame().size}); }

// ---------------------------------------------------------------- appearance

void View::setAlpha(double alpha) {
    // Clamping happens before the equality check, so setting 1.5 on an opaque view does nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    const double from = presented_.alpha.value_or(alpha_);
    alpha_ = alpha;
    detail::viewPropertyChanged(*this, detail::ViewProperty::alpha, from, alpha);
    invalidate();
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    invalidate();
}

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    if (color == backgroundColor_) return;
    const std::optional<gfx::Color> from =
        presented_.backgroundColor ? *presented_.backgroundColor : backgroundColor_;
    backgroundColor_ = color;
    detail::viewPropertyChanged(*this, detail::ViewProperty::backgroundColor, from, color);
    invalidate();
}

void View::setCornerRadius(double radius) {
    // A radius or width raised to zero turns that effect off in renderSelf.
    radius = std::max(0.0, radius);
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    invalidate();
}

void View::setBorderWidth(double width) {
    width = std::max(0.0, width);
    if (width == borderWidth_) return;
    borderWidth_ = width;
    invalidate();
}

void View::setBorderColor(gfx::Color color) {
    if (color == borderColor_) return;
    borderColor_ = color;
    invalidate();
}

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    clipsToBounds_ = clips;
    invalidate();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Searches depth-first, this view before its children, and returns the first match in subview
    // order.
    if (tag_ == tag) return sharedAs<View>();
    for (const auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- hierarchy

std::shared_ptr<View> View::superview() const {
    return superview_ ? superview_->sharedAs<View>() : nullptr;
}

const View* View::root() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

Window* View::windowPtr() const {
    // A view counts as in a window only when the top of its chain is a Window; a detached subtree
    // gives null.
    return dynamic_cast<Window*>(const_cast<View*>(root()));
}

std::shared_ptr<Window> View::window() const {
    Window* w = windowPtr();
    return w ? w->sharedAs<Window>() : nullptr;
}

bool View::isDescendantOfView(const View* view) const {
    if (!view) return false;
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index) { insertSubview(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
    // A missing or null sibling, or the view itself as the sibling, falls back to appending in
    // front.
    if (it == subviews_.end() || !sibling || sibling == view.get()) {
        insertSubview(view, subviews_.size());
        return;
    }
    // Later subviews draw over earlier ones and are hit first, so 'above' means the slot just
    // after the sibling.
    std::size_t index = std::size_t(it - subviews_.begin()) + 1;
    insertSubview(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == sibling; });
    if (it == subviews_.end() || !sibling || sibling == view.get()) {
        insertSubview(view, subviews_.size());
        return;
    }
    insertSubview(view, std::size_t(it - subviews_.begin()));
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // Adding a view to itself or into its own subtree would make a cycle, so those calls do
    // nothing.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;

    if (view->superview_ == this) {
        // Only the order changes.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t old = std::size_t(it - subviews_.begin());
        std::shared_ptr<View> keep = *it;
        subviews_.erase(it);
        // Erasing first shifts later entries down: in [A,B,C,D], moving A to index 3 gives
        // [B,C,A,D].
        if (index > old) --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), keep);
        invalidate();
        return;
    }

    std::shared_ptr<View> keep = view;
    // Both windows are read before anything moves. The will hooks run while the view is still in
    // its old place; the did hooks run after it is inserted.
    Window* oldWindow = view->windowPtr();
    Window* newWindow = windowPtr();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) {
        // The old window's first responder is resigned inside the subtree before it leaves.
        if (oldWindow) oldWindow->resignFirstResponderInside(view.get());
        view->moveToWindow(oldWindow, newWindow, true);
    }
    if (view->superview_) {
        View* old = view->superview_;
        old->willRemoveSubview(view.get());
        auto& list = old->subviews_;
        list.erase(std::remove(list.begin(), list.end(), view), list.end());
        view->superview_ = nullptr;
        old->invalidate();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->superview_ = this;
    if (oldWindow != newWindow) view->moveToWindow(oldWindow, newWindow, false);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    // The newly placed view lays itself out on the next pass.
    view->setNeedsLayout();
    invalidate();
}

void View::moveToWindow(Window* oldWindow, Window* newWindow, bool will) {
    (void)oldWindow;
    if (will) {
        willMoveToWindow(newWindow);
    } else {
        didMoveToWindow();
        if (newWindow) newWindow->setNeedsRedraw();
    }
    // The walk runs over a copy, so hooks may change the subview list while it is running.
    const auto subs = subviews_;
    for (const auto& sub : subs) sub->moveToWindow(oldWindow, newWindow, will);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](const auto& s) { return s.get() == this; });
    // This reference keeps the view alive after it leaves the parent's list, until the method
    // returns.
    std::shared_ptr<View> keep = it != parent->subviews_.end() ? *it : nullptr;
    Window* oldWindow = windowPtr();
    willMoveToSuperview(nullptr);
    if (oldWindow) {
        oldWindow->resignFirstResponderInside(this);
        moveToWindow(oldWindow, nullptr, true);
    }
    // A hook may already have moved this view elsewhere.
    if (superview_ != parent) return;
    parent->willRemoveSubview(this);
    auto& list = parent->subviews_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == this; }), list.end());
    superview_ = nullptr;
    if (oldWindow) {
        moveToWindow(oldWindow, nullptr, false);
        oldWindow->setNeedsRedraw();
    }
    // This hook runs whether or not the view was in a window, after the back-pointer is cleared.
    didMoveToSuperview();
}

void View::removeAllSubviews() {
    const auto subs = subviews_;
    for (const auto& sub : subs) sub->removeFromSuperview();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    // Moves the view to the end and keeps the others in order: [A,B,C] with B becomes [A,C,B].
    std::rotate(it, it + 1, subviews_.end());
    invalidate();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    // [A,B,C] with C becomes [C,A,B].
    std::rotate(subviews_.begin(), it, it + 1);
    invalidate();
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// ---------------------------------------------------------------- layout

void View::layoutSubviews() {}

void View::setNeedsLayout() {
    needsLayout_ = true;
    invalidate();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The flag is cleared before the call, so a setNeedsLayout made during layoutSubviews
        // stays set for a later pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    const auto subs = subviews_;
    for (const auto& sub : subs) {
        // Subviews that this layout moved to another parent are skipped.
        if (sub->superview_ == this) sub->layoutIfNeeded();
    }
}

void View::boundsSizeChanged(gfx::Size oldSize) {
    if (autoresizesSubviews_) {
        const auto subs = subviews_;
        for (const auto& sub : subs) {
            if (sub->autoresizingMask_ == AutoresizingMask::none) continue;
            sub->setFrame(autoresizedFrame(sub->frame(), sub->autoresizingMask_, oldSize, bounds_.size));
        }
    }
    // Layout is requested on any size change, whether or not any subview autoresizes.
    setNeedsLayout();
}

gfx::Size View::sizeThatFits(gfx::Size) const { return bounds_.size; }

void View::sizeToFit() {
    // The top-left corner stays fixed: the bounds change first, which grows the view around its
    // centre, then the origin is put back.
    const gfx::Point origin = frame().origin;
    const gfx::Size fit = sizeThatFits(bounds_.size);
    setBounds({bounds_.origin, fit});
    setOrigin(origin);
}

// ---------------------------------------------------------------- coordinates

gfx::Point View::toSuperview(gfx::Point p) const {
    // The point's offset from the bounds centre is transformed and added to the centre. With
    // bounds (0, 0, 100, 40), centre (200, 100) and no transform, (0, 0) maps to (150, 80).
    const gfx::Point bc = boundsCenterOf(bounds_);
    const gfx::Point v = transform_.apply(gfx::Point{p.x - bc.x, p.y - bc.y});
    return {center_.x + v.x, center_.y + v.y};
}

gfx::Point View::fromSuperview(gfx::Point p) const {
    const gfx::Point bc = boundsCenterOf(bounds_);
    gfx::Point v{p.x - center_.x, p.y - center_.y};
    if (!transform_.isIdentity()) {
        auto inverse = transform_.invert();
        if (!inverse) return bc;  // a flattened view: everything lands on its centre
        v = inverse->apply(v);
    }
    return {bc.x + v.x, bc.y + v.y};
}

gfx::Point View::toRoot(gfx::Point p) const {
    // The loop stops at the root without applying the root's own mapping, so root coordinates are
    // the root view's own.
    for (const View* v = this; v->superview_; v = v->superview_) p = v->toSuperview(p);
    return p;
}

gfx::Point View::fromRoot(gfx::Point p) const {
    std::vector<const View*> chain;
    // Collects the chain bottom-up, then applies fromSuperview top-down, the reverse of toRoot.
    for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
    return p;
}

// Views of different trees convert through their roots' coordinates as if the roots coincided.
gfx::Point View::convertPointTo(gfx::Point point, const View* view) const {
    const gfx::Point r = toRoot(point);
    // A null target means root coordinates.
    return view ? view->fromRoot(r) : r;
}

gfx::Point View::convertPointFrom(gfx::Point point, const View* view) const {
    const gfx::Point r = view ? view->toRoot(point) : point;
    return fromRoot(r);
}

namespace {
template <typename F>
gfx::Rect convertCorners(const gfx::Rect& rect, F convert) {
    const gfx::Rect r = rect.standardized();
    // All four corners are converted and boxed, because under a rotation any corner can be the
    // extreme one.
    const gfx::Point corners[4] = {convert(r.origin), convert({r.maxX(), r.minY()}), convert({r.minX(), r.maxY()}),
                                   convert({r.maxX(), r.maxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

gfx::Rect View::convertRectTo(const gfx::Rect& rect, const View* view) const {
    return convertCorners(rect, [&](gfx::Point p) { return convertPointTo(p, view); });
}

gfx::Rect View::convertRectFrom(const gfx::Rect& rect, const View* view) const {
    return convertCorners(rect, [&](gfx::Point p) { return convertPointFrom(p, view); });
}

// ---------------------------------------------------------------- hit testing, responders

std::shared_ptr<View> View::hitTest(gfx::Point point) {
    // Hidden, non-interactive or nearly transparent views (alpha below 0.01) are not hit, and
    // neither is anything inside them.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(point)) return nullptr;
    const auto subs = subviews_;
    // The front-most subview is tried first. A point outside this view's bounds never reaches its
    // children, even ones that stick out.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point))) return hit;
    }
    return sharedAs<View>();
}

bool View::pointInside(gfx::Point point) const { return bounds_.contains(point); }

bool View::endEditing(bool force) {
    Window* w = windowPtr();
    if (!w) return true;
    auto inside = [&] {
        auto first = w->firstResponder();
        auto* view = dynamic_cast<View*>(first.get());
        return view && view->isDescendantOfView(this);
    };
    if (!inside()) return true;
    auto first = w->firstResponder();
    first->resignFirstResponder();
    // With force, a responder that refused to resign is cleared anyway. The return value is true
    // when no first responder remains inside this view.
    if (inside() && force) w->setFirstResponder(nullptr);
    return !inside();
}

std::shared_ptr<Responder> View::nextResponder() const {
    // An owning responder, when set and still alive, comes before the superview in the responder
    // chain.
    if (auto owner = owningResponder_.lock()) return owner;
    return superview_ ? superview_->weak_from_this().lock() : nullptr;
}

// ---------------------------------------------------------------- gesture recognisers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    // Adding a recogniser that is already on this view does nothing; one on another view is moved
    // here.
    if (!recognizer || recognizer->viewPtr() == this) return;
    if (View* other = recognizer->viewPtr()) other->removeGestureRecognizer(recognizer.get());
    recognizers_.push_back(recognizer);
    recognizer->attachToView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    // This reference keeps the recogniser alive through detachFromView after it has left the list.
    std::shared_ptr<GestureRecognizer> keep = *it;
    recognizers_.erase(it);
    keep->detachFromView();
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

// ---------------------------------------------------------------- drawing

void View::draw(gfx::Painter&, const gfx::Rect&) {}

void View::invalidate() {
    // Outside a window this does nothing.
    if (Window* w = windowPtr()) w->setNeedsRedraw();
}

void View::setNeedsDisplay() {
    needsDisplay_ = true;
    invalidate();
}

View::Presentation View::presentation() const {
    Presentation p;
    p.center = presented_.center.value_or(center_);
    p.bounds = presented_.bounds.value_or(bounds_);
    p.transform = presented_.transform.value_or(transform_);
    p.alpha = presented_.alpha.value_or(alpha_);
    p.backgroundColor = presented_.backgroundColor ? *presented_.backgroundColor : backgroundColor_;
    return p;
}

void View::renderTree(gfx::Painter& painter) {
    // This reference keeps the view alive for the whole render, in case a layout hook drops the
    // last outside reference.
    auto keep = weak_from_this().lock();
    layoutIfNeeded();
    const Presentation p = presentation();
    if (!hidden_ && p.alpha > 0) {
        painter.save();
        renderSelf(painter, p);
        painter.restore();
    }
    // Only a window at the root clears its redraw flag, and only after the whole tree has drawn.
    if (Window* w = windowPtr(); w == this) w->needsRedraw_ = false;
}

void View::renderInParent(gfx::Painter& painter) {
    const Presentation p = presentation();
    if (hidden_ || p.alpha <= 0) return;
    if (clipsToBounds_) {
        // Nothing of a clipping view shows outside its frame: skip it when that is out of sight.
        const gfx::Rect clip = painter.clipBounds();
        if (!clip.intersects(p.frame())) return;
    }
    painter.save();
    const gfx::Point bc = boundsCenterOf(p.bounds);
    // The painter moves to the centre, applies the transform about it, then shifts back by the
    // bounds centre. The view then draws in its own bounds coordinates, the same mapping as
    // toSuperview.
    painter.translate(p.center.x, p.center.y);
    if (!p.transform.isIdentity()) painter.concat(p.transform);
    painter.translate(-bc.x, -bc.y);
    renderSelf(painter, p);
    painter.restore();
}

void View::renderSelf(gfx::Painter& painter, const Presentation& p) {
    // A partly transparent view is drawn into a group and composited once at its alpha, so its
    // overlapping children do not show through each other.
    const bool group = p.alpha < 1;
    if (group) painter.beginGroup();
    const gfx::Rect b = p.bounds;
    if (p.backgroundColor && !p.backgroundColor->isClear()) {
        if (cornerRadius_ > 0) {
            painter.fillRoundedRect(b, cornerRadius_, *p.backgroundColor);
        } else {
            painter.fillRect(b, *p.backgroundColor);
        }
    }
    painter.save();
    // The clip is set after the background and covers draw and the subviews. The border is drawn
    // after the clip is restored, so it is not clipped.
    if (clipsToBounds_) {
        if (cornerRadius_ > 0) {
            painter.clipToRoundedRect(b, cornerRadius_);
        } else {
            painter.clipToRect(b);
        }
    }
    // An extra save around draw keeps state a subclass leaves behind out of the subviews.
    painter.save();
    draw(painter, b);
    painter.restore();
    const auto subs = subviews_;
    for (const auto& sub : subs) sub->renderInParent(painter);
    painter.restore();
    if (borderWidth_ > 0 && !borderColor_.isClear()) painter.drawBorder(b, cornerRadius_, borderColor_, borderWidth_);
    if (group) painter.endGroup(p.alpha);
    // The display flag is cleared only once the view has actually been drawn.
    needsDisplay_ = false;
}

// ---------------------------------------------------------------- animation shortcuts

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    Animation::animate(duration, changes, std::move(completion));
}

void View::animate(double duration, const AnimationOptions& options, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    Animation::animate(duration, options, changes, std::move(completion));
}

void View::transition(View& view, double duration, const std::function<void()>& changes,
                      std::function<void(bool)> completion) {
    Animation::transition(view, duration, changes, std::move(completion));
}

}  // namespace ui
