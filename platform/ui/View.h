#pragma once
// The base of everything on screen: a rectangle in its superview with its own coordinate space,
// drawing, subviews, touch handling and gesture recognisers.
//
// Geometry. A view keeps its centre (in the superview's coordinates), its bounds (its own
// coordinate space: the origin moves for scrolling, the size is its extent) and a transform applied
// about the centre. The frame is derived: the bounding box, in the superview, of the bounds after
// the transform. Setting the frame of a transformed view keeps the transform, moves the centre to
// the frame's middle and picks the bounds size whose transformed bounding box has the frame's size;
// when no size does (a transform that is singular or turns by an angle that makes the sizes
// ambiguous) only the centre moves.
//
// Ownership. Views are held by std::shared_ptr (View::create<T>(...) or std::make_shared): a
// superview owns its subviews and a subview knows its superview weakly. Subviews may be added in a
// constructor.
//
// Animation. View properties set inside Animation::animate (View::animate) jump to their new values
// at once; only what is drawn follows the animation (see presentation()).

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/AutoresizingMask.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gfx {
class Painter;
}

namespace ui {

class GestureRecognizer;
class Window;
struct AnimationOptions;

class View : public Responder {
public:
    template <typename T = View, typename... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    View();
    explicit View(const gfx::Rect& frame);
    ~View() override;

    // --- Geometry (points) ---
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return center_; }
    void setCenter(gfx::Point center);
    gfx::AffineTransform transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);

    // Shortcuts on the frame and the centre; each setter changes only its own component.
    double x() const { return frame().origin.x; }
    double y() const { return frame().origin.y; }
    double width() const { return frame().size.width; }
    double height() const { return frame().size.height; }
    double centerX() const { return center_.x; }
    double centerY() const { return center_.y; }
    gfx::Size size() const { return frame().size; }
    gfx::Point origin() const { return frame().origin; }
    void setX(double x);
    void setY(double y);
    void setWidth(double width);
    void setHeight(double height);
    void setCenterX(double x);
    void setCenterY(double y);
    void setSize(gfx::Size size);
    void setOrigin(gfx::Point origin);

    // --- Appearance ---
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);  // clamped to 0..1
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    std::optional<gfx::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return borderColor_; }
    void setBorderColor(gfx::Color color);
    // Clips drawing of the content and of the subviews to the bounds (rounded by the corner
    // radius). Background and border always follow the corner radius.
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);

    // --- Identity and interaction ---
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A name for a view that shows no text (an icon button, a picture), by which a person's
    // assistive tools, and the headless driver, can find it.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // The text a view draws itself, not through a label or a button (a chat bubble that lays out
    // its own text), so that what reads the screen reads it as a person does; the base draws none.
    virtual std::optional<std::string> drawnText() const { return std::nullopt; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // While a touch is down in an exclusive-touch view, no other view receives touches, and the
    // view receives none while another view tracks one.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // --- Hierarchy ---
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top of the other subviews; a view that has another superview leaves it first. Adding
    // a view to itself or to one of its own descendants is ignored.
    void addSubview(const std::shared_ptr<View>& view);
    // index is clamped to 0..count.
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index);
    // Without a sibling of this view as reference, these add on top.
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void removeAllSubviews();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    // True for the view itself and for any of its descendants.
    bool isDescendantOfView(const View* view) const;

    std::shared_ptr<View> superview() const;
    View* superviewPtr() const { return superview_; }
    std::shared_ptr<Window> window() const;
    Window* windowPtr() const;

    // Hooks around hierarchy changes; the base versions do nothing.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // --- Layout ---
    // Lays out the subviews; the base applies nothing (autoresizing happens when the size changes).
    virtual void layoutSubviews();
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews where it is pending, in this view and below, parents first.
    void layoutIfNeeded();
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    // The size the view would like within the given size; the base answers its present size.
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    // Resizes the bounds to sizeThatFits(present size), keeping the frame's origin.
    virtual void sizeToFit();

    // --- Coordinates ---
    // Between this view's coordinates and another view's in the same tree; a null view means the
    // window (the root of the tree).
    gfx::Point convertPointTo(gfx::Point point, const View* view) const;
    gfx::Point convertPointFrom(gfx::Point point, const View* view) const;
    // The bounding box of the converted rect.
    gfx::Rect convertRectTo(const gfx::Rect& rect, const View* view) const;
    gfx::Rect convertRectFrom(const gfx::Rect& rect, const View* view) const;

    // --- Hit testing and touches ---
    // The deepest visible, interactive view at the point (in this view's coordinates): hidden
    // views, views with alpha below 0.01 and views with interaction off are skipped with their
    // subviews, so the touch goes to what lies behind; later subviews are tried first.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);
    // Whether the point (in this view's coordinates) is within the bounds.
    virtual bool pointInside(gfx::Point point) const;

    // Asks the first responder in this view's subtree (this view included) to resign. With force it
    // loses the role even if it refuses. True when no first responder is left in the subtree.
    bool endEditing(bool force);

    // The next responder: the owner set below when there is one (a view controller), else the
    // superview.
    std::shared_ptr<Responder> nextResponder() const override;
    void setOwningResponder(std::weak_ptr<Responder> owner) { owningResponder_ = std::move(owner); }

    // --- Gesture recognisers ---
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before a recogniser of this view, or of an ancestor, that follows a touch in this view
    // or below it leaves the possible state; false makes it fail. Controls answer false to recognisers of other views that
    // would take their own taps.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

    // --- Drawing ---
    // Draws the view's own content in its coordinates, after the background and below the
    // subviews. The base draws nothing.
    virtual void draw(gfx::Painter& painter, const gfx::Rect& rect);
    // Marks the view for drawing; the window then reports that it needs a redraw.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    // Lays out, then draws this view and everything in it, in this view's coordinates (its own
    // centre and transform are about its place in the superview and are not applied).
    void renderTree(gfx::Painter& painter);

    // What is on screen while animations run: the model values, or the animation's current values.
    struct Presentation {
        gfx::Point center;
        gfx::Rect bounds;
        gfx::AffineTransform transform;
        double alpha = 1;
        std::optional<gfx::Color> backgroundColor;
        gfx::Rect frame() const;
    };
    Presentation presentation() const;

    // --- Animation shortcuts (see Animation.h) ---
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const AnimationOptions& options, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {});
    // Applies the changes and fades the view in over the duration (a cross-dissolve).
    static void transition(View& view, double duration, const std::function<void()>& changes,
                           std::function<void(bool finished)> completion = {});

protected:
    Window* responderWindow() const override { return windowPtr(); }

private:
    friend class Window;
    friend class Animation;
    friend class AnimationEngine;

    // Values the animation engine shows instead of the model ones.
    struct Presented {
        std::optional<gfx::Point> center;
        std::optional<gfx::Rect> bounds;
        std::optional<gfx::AffineTransform> transform;
        std::optional<double> alpha;
        std::optional<std::optional<gfx::Color>> backgroundColor;
    };

    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview(bool notifyWindow);
    void moveToWindow(Window* oldWindow, Window* newWindow, bool will);
    void boundsSizeChanged(gfx::Size oldSize);
    void invalidate();
    void renderInParent(gfx::Painter& painter);
    void renderSelf(gfx::Painter& painter, const Presentation& p);
    // Point conversion between this view and its superview.
    gfx::Point toSuperview(gfx::Point p) const;
    gfx::Point fromSuperview(gfx::Point p) const;
    gfx::Point toRoot(gfx::Point p) const;
    gfx::Point fromRoot(gfx::Point p) const;
    const View* root() const;

    gfx::Point center_;
    gfx::Rect bounds_;
    gfx::AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    std::optional<gfx::Color> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    bool clipsToBounds_ = false;
    int tag_ = 0;
    std::string accessibilityLabel_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::none;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;

    View* superview_ = nullptr;  // cleared by the superview when it lets go of this view or dies
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> owningResponder_;
    Presented presented_;
};

}  // namespace ui
