/*
 * Unit tests for View: how frame, bounds, centre and transform drive one another, conversion of
 * points and rects between views, hit testing, changes to the hierarchy and the hooks they call,
 * layout passes and autoresizing, and the first responder a window tracks. Most tests build small
 * trees with View::create and check exact numbers. The two helpers compare values within 1e-9
 * wherever a transform involving pi adds rounding.
 */
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using namespace ui;
using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

namespace {

// A frame derived through a rotation or a scale comes out of floating point maths, so exact
// equality would fail on differences of the last bit.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

void expectPointNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

}  // namespace

// ---------------------------------------------------------------- geometry

TEST(ViewGeometry, frameSetsBoundsSizeAndCenter) {
    auto v = View::create(Rect{10, 20, 100, 50});
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));
    // The centre is the frame's origin plus half its size: (10 + 50, 20 + 25).
    EXPECT_EQ(v->center(), (Point{60, 45}));

    v->setCenter({0, 0});
    // Setting the centre keeps the size, so the origin becomes (0 - 50, 0 - 25).
    EXPECT_EQ(v->frame(), (Rect{-50, -25, 100, 50}));

    v->setBounds({30, 40, 20, 10});  // the centre stays, the origin only scrolls the content
    // The centre stays at (0, 0) and the new size 20 x 10 gives an origin of (-10, -5).
    EXPECT_EQ(v->frame(), (Rect{-10, -5, 20, 10}));
}

TEST(ViewGeometry, scaleTransformChangesFrameButNotBounds) {
    auto v = View::create(Rect{0, 0, 100, 40});
    v->setTransform(AffineTransform::scale(2, 0.5));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 40}));
    EXPECT_EQ(v->center(), (Point{50, 20}));
    // The scale acts about the centre (50, 20), so the width becomes 200 and the height 20, for an
    // origin of (50 - 100, 20 - 10).
    expectRectNear(v->frame(), Rect{-50, 10, 200, 20});

    // A frame set while transformed keeps the transform and sizes the bounds to fit.
    v->setFrame({0, 0, 100, 100});
    EXPECT_EQ(v->transform(), AffineTransform::scale(2, 0.5));
    // Bounds are the frame size divided by the scale: 100 / 2 = 50 and 100 / 0.5 = 200. The centre
    // moves to (50, 50).
    expectRectNear(v->bounds(), Rect{0, 0, 50, 200});
    expectRectNear(v->frame(), Rect{0, 0, 100, 100});

    v->setTransform(AffineTransform::identity());
    // With the identity transform, the frame is the centre (50, 50) plus or minus half the bounds,
    // (25, 100).
    expectRectNear(v->frame(), Rect{25, -50, 50, 200});
}

TEST(ViewGeometry, quarterTurnSwapsFrameSidesAndFrameSettingFollows) {
    auto v = View::create(Rect{0, 0, 100, 40});
    v->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // A 100 x 40 view centred at (50, 20) turned a quarter has a 40 x 100 frame whose origin is
    // (50 - 20, 20 - 50).
    expectRectNear(v->frame(), Rect{30, -30, 40, 100});
    v->setFrame({0, 0, 60, 200});
    // Bounds take the frame's sides swapped, and the centre becomes the middle of the new frame.
    expectRectNear(v->bounds(), Rect{0, 0, 200, 60});
    expectPointNear(v->center(), Point{30, 100});
}

TEST(ViewGeometry, frameOfAnAmbiguousTransformMovesOnlyTheCentre) {
    auto v = View::create(Rect{0, 0, 10, 10});
    v->setTransform(AffineTransform::rotation(std::numbers::pi / 4));
    // A 45 degree turn has no bounds size that produces this exact frame, so only the centre
    // moves, to (100 + 25, 100 + 10), and the bounds stay 10 x 10.
    v->setFrame({100, 100, 50, 20});
    EXPECT_EQ(v->bounds().size, (Size{10, 10}));
    expectPointNear(v->center(), Point{125, 110});
}

TEST(ViewGeometry, shortcutsChangeOnlyTheirComponent) {
    auto v = View::create(Rect{10, 20, 30, 40});
    v->setX(1);
    v->setHeight(5);
    EXPECT_EQ(v->frame(), (Rect{1, 20, 30, 5}));
    v->setCenterY(100);
    // A centre y of 100 with height 5 puts the top at 100 - 2.5.
    EXPECT_EQ(v->frame(), (Rect{1, 97.5, 30, 5}));
    v->setSize({8, 6});
    EXPECT_EQ(v->frame(), (Rect{1, 97.5, 8, 6}));
    v->setOrigin({0, 0});
    EXPECT_EQ(v->frame(), (Rect{0, 0, 8, 6}));
    EXPECT_EQ(v->width(), 8);
    // centerX is 0 + 8 / 2.
    EXPECT_EQ(v->centerX(), 4);
}

// ---------------------------------------------------------------- conversion

TEST(ViewConversion, betweenSiblingsAndNestedViewsWithScrolledBounds) {
    auto root = View::create(Rect{0, 0, 320, 480});
    auto a = View::create(Rect{10, 10, 100, 100});
    auto b = View::create(Rect{200, 50, 100, 100});
    auto inner = View::create(Rect{5, 5, 20, 20});
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(inner);

    // a's origin is (10, 10) and b's is (200, 50), which gives (10 - 200, 10 - 50).
    EXPECT_EQ(a->convertPointTo({0, 0}, b.get()), (Point{-190, -40}));
    // The point is inner's origin (5, 5) plus a's origin (10, 10) plus (1, 1). With a null target
    // the result here matches root's coordinates.
    EXPECT_EQ(inner->convertPointTo({1, 1}, root.get()), (Point{16, 16}));
    EXPECT_EQ(inner->convertPointTo({1, 1}, nullptr), (Point{16, 16}));

    // Scrolling a by 30 down moves what it contains up.
    a->setBounds({0, 30, 100, 100});
    // The y coordinate goes from 16 to 16 - 30.
    EXPECT_EQ(inner->convertPointTo({1, 1}, root.get()), (Point{16, -14}));
    EXPECT_EQ(inner->convertPointFrom({16, -14}, root.get()), (Point{1, 1}));
    // x is 10 + 5 - 200 and y is 10 + 5 - 30 - 50.
    EXPECT_EQ(inner->convertRectTo({0, 0, 20, 20}, b.get()), (Rect{-185, -65, 20, 20}));
}

TEST(ViewConversion, throughATransformAndBack) {
    auto root = View::create(Rect{0, 0, 300, 300});
    auto turned = View::create(Rect{100, 100, 100, 50});
    // The corner (0, 0) lies (-50, -25) from the centre. Doubled, that offset becomes (-100, -50),
    // and a quarter turn maps (x, y) to (-y, x), which gives (50, -100).
    turned->setTransform(AffineTransform::rotation(std::numbers::pi / 2).scaled(2, 2));
    root->addSubview(turned);
    const Point inRoot = turned->convertPointTo({0, 0}, root.get());
    // The top-left corner of a view doubled and turned clockwise about its centre (150, 125).
    expectPointNear(inRoot, Point{150 + 50, 125 - 100});
    expectPointNear(turned->convertPointFrom(inRoot, root.get()), Point{0, 0});
}

// ---------------------------------------------------------------- hit testing

TEST(ViewHitTest, quarterTurnedContainerMapsPointsToTheRightChild) {
    auto root = View::create(Rect{0, 0, 400, 400});
    // 200 x 100, centred at (200, 200); turned a quarter clockwise it covers x 150..250, y 100..300.
    auto container = View::create(Rect{100, 150, 200, 100});
    container->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    auto left = View::create(Rect{0, 0, 100, 100});
    auto right = View::create(Rect{100, 0, 100, 100});
    container->addSubview(left);
    container->addSubview(right);
    root->addSubview(container);

    // The container's left half now lies at the top, its right half at the bottom.
    EXPECT_EQ(root->hitTest({200, 120}), left);
    EXPECT_EQ(root->hitTest({200, 280}), right);
    // Outside the turned area, though inside the untransformed frame.
    EXPECT_EQ(root->hitTest({110, 200}), root);
}

TEST(ViewHitTest, skipsHiddenTransparentAndNonInteractiveViews) {
    auto root = View::create(Rect{0, 0, 100, 100});
    auto behind = View::create(Rect{0, 0, 100, 100});
    auto front = View::create(Rect{0, 0, 100, 100});
    auto frontChild = View::create(Rect{0, 0, 50, 50});
    root->addSubview(behind);
    root->addSubview(front);
    front->addSubview(frontChild);

    EXPECT_EQ(root->hitTest({10, 10}), frontChild);
    // (60, 60) lies outside frontChild, which covers only 0 to 50, so front takes the touch.
    EXPECT_EQ(root->hitTest({60, 60}), front);

    struct Case {
        std::string name;
        std::function<void(View&)> apply;
    };
    const std::vector<Case> cases = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"nearly transparent", [](View& v) { v.setAlpha(0.005); }},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }},
    };
    // Each case puts a fresh view over everything, makes it unable to take touches, and then
    // removes it again. An alpha as low as 0.005 already counts as transparent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = View::create(Rect{0, 0, 100, 100});
        fresh->addSubview(View::create(Rect{0, 0, 50, 50}));
        root->addSubview(fresh);
        c.apply(*fresh);
        // Neither the view nor its subviews take the touch: it goes to the view behind.
        EXPECT_EQ(root->hitTest({10, 10}), frontChild);
        fresh->removeFromSuperview();
    }
    // A point outside root's own bounds hits nothing at all.
    EXPECT_EQ(root->hitTest({150, 10}), nullptr);
}

TEST(ViewHitTest, subviewsOutsideTheBoundsAreNotHit) {
    auto root = View::create(Rect{0, 0, 100, 100});
    auto box = View::create(Rect{0, 0, 50, 50});
    auto sticking = View::create(Rect{40, 40, 30, 30});
    box->addSubview(sticking);
    root->addSubview(box);
    // sticking covers 40 to 70 and reaches past box, which covers 0 to 50. (45, 45) lies inside
    // both, so sticking takes it.
    EXPECT_EQ(root->hitTest({45, 45}), sticking);
    // (60, 60) lies inside sticking but outside box, and box's subviews are searched only for
    // points within box.
    EXPECT_EQ(root->hitTest({60, 60}), root);
}

// ---------------------------------------------------------------- hierarchy

TEST(ViewHierarchy, orderingAndMovingBetweenParents) {
    auto p = View::create();
    auto q = View::create();
    auto a = View::create(), b = View::create(), c = View::create(), d = View::create();
    p->addSubview(a);
    p->addSubview(b);
    p->insertSubviewAtIndex(c, 0);
    p->insertSubviewAbove(d, c.get());
    // The order builds up as a, b; then c, a, b; then c, d, a, b.
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{c, d, a, b}));
    p->bringSubviewToFront(c.get());
    p->sendSubviewToBack(b.get());
    // Bringing c to the front gives d, a, b, c, and sending b to the back gives b, d, a, c.
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{b, d, a, c}));
    p->insertSubviewBelow(c, d.get());
    // c is taken out and put back just below d.
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{b, c, d, a}));

    q->addSubview(a);  // leaves p
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{b, c, d}));
    EXPECT_EQ(a->superview(), q);

    // q is a's superview, so putting q under a would close a loop.
    a->addSubview(q);  // a cycle: ignored
    EXPECT_TRUE(a->subviews().empty());

    p->removeAllSubviews();
    EXPECT_TRUE(p->subviews().empty());
    EXPECT_EQ(b->superview(), nullptr);
}

// The child holds no ownership of its parent, so once the scope ends the parent is gone and the
// child reports no superview.
TEST(ViewHierarchy, subviewOutlivingItsParentForgetsIt) {
    auto child = View::create();
    {
        auto parent = View::create();
        parent->addSubview(child);
    }
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->superviewPtr(), nullptr);
}

TEST(ViewHierarchy, viewWithTagSearchesDepthFirstSelfFirst) {
    auto root = View::create();
    auto a = View::create(), a1 = View::create(), b = View::create();
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(a1);
    a1->setTag(7);
    b->setTag(7);
    // The search finishes a's whole subtree before it tries b, so a1 wins over b, which carries
    // the same tag. Tag 0 matches root itself.
    EXPECT_EQ(root->viewWithTag(7), a1);
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

namespace {

// Logs each move hook under its name, with separate words for moving to a null superview and to a
// null window.
struct HookLog : View {
    std::vector<std::string>* log;
    std::string name;
    HookLog(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void willMoveToSuperview(View* s) override { log->push_back(name + (s ? " willMoveToSuperview" : " willLeave")); }
    void didMoveToSuperview() override { log->push_back(name + " didMoveToSuperview"); }
    void willMoveToWindow(Window* w) override { log->push_back(name + (w ? " willMoveToWindow" : " willLeaveWindow")); }
    void didMoveToWindow() override { log->push_back(name + " didMoveToWindow"); }
};

}  // namespace

TEST(ViewHierarchy, movingIntoAndOutOfAWindowTellsTheWholeSubtree) {
    std::vector<std::string> log;
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto outer = std::make_shared<HookLog>(&log, "outer");
    auto inner = std::make_shared<HookLog>(&log, "inner");
    outer->addSubview(inner);
    log.clear();

    window->addSubview(outer);
    EXPECT_EQ(inner->window(), window);
    // The superview hook comes first, then each view in the subtree is told about the window from
    // the top down, and the superview's did hook comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"outer willMoveToSuperview", "outer willMoveToWindow",
                                             "inner willMoveToWindow", "outer didMoveToWindow",
                                             "inner didMoveToWindow", "outer didMoveToSuperview"}));
    log.clear();
    outer->removeFromSuperview();
    EXPECT_EQ(inner->window(), nullptr);
    // Removal keeps the same order. The did window hooks are called even though the views now have
    // no window.
    EXPECT_EQ(log, (std::vector<std::string>{"outer willLeave", "outer willLeaveWindow", "inner willLeaveWindow",
                                             "outer didMoveToWindow", "inner didMoveToWindow",
                                             "outer didMoveToSuperview"}));
}

// ---------------------------------------------------------------- layout

namespace {
// Counts its layout passes and, when order is set, adds its name to the shared list.
struct CountingView : View {
    using View::View;
    int layouts = 0;
    std::vector<std::string>* order = nullptr;
    std::string name;
    void layoutSubviews() override {
        ++layouts;
        if (order) order->push_back(name);
    }
};
}  // namespace

TEST(ViewLayout, runsOnceAfterSeveralRequestsParentFirst) {
    std::vector<std::string> order;
    auto parent = std::make_shared<CountingView>(Rect{0, 0, 100, 100});
    auto child = std::make_shared<CountingView>(Rect{0, 0, 10, 10});
    parent->order = child->order = &order;
    parent->name = "parent";
    child->name = "child";
    parent->addSubview(child);
    parent->layoutIfNeeded();
    // New views need layout, so the first pass lays out both, parent before child.
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));

    parent->setNeedsLayout();
    parent->setNeedsLayout();
    parent->setNeedsLayout();
    parent->layoutIfNeeded();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 2);
    // Three requests lead to a single pass, and the second layoutIfNeeded does nothing. The child,
    // never marked and never resized, is not laid out again.
    EXPECT_EQ(child->layouts, 1);

    parent->setSize({200, 100});  // a new size asks for layout
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 3);
    parent->setOrigin({5, 5});  // moving does not
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 3);
}

TEST(ViewLayout, autoresizingMasks) {
    using M = AutoresizingMask;
    struct Case {
        const char* name;
        M mask;
        Rect expected;  // subview (10, 20, 30, 40) in a 100 x 100 superview grown to 170 x 130
    };
    // The width grows by 70 and the height by 30. Flexible parts share the growth in proportion to
    // their sizes. Left and right margins of 10 and 60 give the left margin 10 of the 70, so x
    // becomes 20. Margins 10 and 60 plus width 30 split 70 as 7, 42 and 21, which gives x 17 and
    // width 51. Top and bottom margins of 20 and 40 give the top 10 of the 30.
    const Case cases[] = {
        {"none", M::none, {10, 20, 30, 40}},
        {"flexible width", M::flexibleWidth, {10, 20, 100, 40}},
        {"flexible left", M::flexibleLeftMargin, {80, 20, 30, 40}},
        {"flexible right", M::flexibleRightMargin, {10, 20, 30, 40}},
        {"left and right share by margin", M::flexibleLeftMargin | M::flexibleRightMargin, {20, 20, 30, 40}},
        {"all horizontal", M::flexibleLeftMargin | M::flexibleWidth | M::flexibleRightMargin, {17, 20, 51, 40}},
        {"flexible height", M::flexibleHeight, {10, 20, 30, 70}},
        {"flexible top", M::flexibleTopMargin, {10, 50, 30, 40}},
        {"top and bottom", M::flexibleTopMargin | M::flexibleBottomMargin, {10, 30, 30, 40}},
        {"size", M::flexibleSize, {10, 20, 100, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = View::create(Rect{0, 0, 100, 100});
        auto child = View::create(Rect{10, 20, 30, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 170, 130});
        expectRectNear(child->frame(), c.expected);
    }
}

// With autoresizesSubviews off, shrinking the parent leaves the child's frame as it was.
TEST(ViewLayout, autoresizingIsOffWhenTheSuperviewSaysSo) {
    auto parent = View::create(Rect{0, 0, 100, 100});
    auto child = View::create(Rect{0, 0, 100, 100});
    child->setAutoresizingMask(AutoresizingMask::flexibleSize);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setSize({50, 50});
    EXPECT_EQ(child->frame(), (Rect{0, 0, 100, 100}));
}

namespace {
struct FixedSize : View {
    // Returns the same size whatever size it is offered.
    Size sizeThatFits(Size) const override { return {42, 17}; }
};
}  // namespace

TEST(ViewLayout, sizeToFitKeepsTheOrigin) {
    auto v = std::make_shared<FixedSize>();
    v->setFrame({5, 6, 100, 100});
    // sizeToFit takes the size from sizeThatFits and keeps the origin (5, 6).
    v->sizeToFit();
    EXPECT_EQ(v->frame(), (Rect{5, 6, 42, 17}));
}

// ---------------------------------------------------------------- first responder

namespace {
// A view whose willingness to take or give up the first responder role the test can switch.
struct Field : View {
    bool accepts = true;
    bool mayResign = true;
    bool canBecomeFirstResponder() const override { return accepts; }
    bool canResignFirstResponder() const override { return mayResign; }
};
}  // namespace

TEST(ViewResponder, windowTracksTheFirstResponder) {
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto a = std::make_shared<Field>();
    auto b = std::make_shared<Field>();
    auto plain = View::create();

    // Only a view inside a window can become first responder.
    EXPECT_FALSE(a->becomeFirstResponder());  // not in a window
    window->addSubview(a);
    window->addSubview(b);
    window->addSubview(plain);
    EXPECT_FALSE(plain->becomeFirstResponder());

    EXPECT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), b);

    b->mayResign = false;
    // b refuses to resign, so a cannot take the role from it.
    EXPECT_FALSE(a->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), b);

    // Leaving the window takes the role away, even from a view that would not resign.
    b->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST(ViewResponder, endEditingResignsOnlyInsideTheSubtree) {
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto form = View::create();
    auto other = View::create();
    auto field = std::make_shared<Field>();
    window->addSubview(form);
    window->addSubview(other);
    form->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    // other's subtree does not hold the first responder, so the call succeeds and field keeps the
    // role.
    EXPECT_TRUE(other->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());

    field->mayResign = false;
    // Without force, endEditing respects field's refusal and returns false. With force, field
    // resigns even so.
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST(ViewResponder, touchesGoUpTheResponderChain) {
    struct Catcher : View {
        int began = 0;
        void touchesBegan(const TouchSet&, const Event&) override { ++began; }
    };
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto catcher = std::make_shared<Catcher>();
    catcher->setFrame({0, 0, 100, 100});
    auto plain = View::create(Rect{0, 0, 50, 50});
    window->addSubview(catcher);
    catcher->addSubview(plain);
    // The hit test picks plain, which has no handler of its own, so the touch goes up to catcher,
    // its superview.
    window->sendTouches(TouchPhase::began, {{10, 10}});
    window->sendTouches(TouchPhase::ended, {{10, 10}});
    EXPECT_EQ(catcher->began, 1);
}
