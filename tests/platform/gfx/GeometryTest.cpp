/*
 * Checks the geometry value types against worked numbers. For Rect it covers normalising of
 * negative sizes, half-open containment, intersection, union and insets. For AffineTransform it
 * covers the order of concatenation, the direction of rotation, inversion, and how sizes and rects
 * are mapped. Both expectNear helpers compare each coordinate within 1e-9, so results of
 * trigonometry can be checked.
 */
#include "platform/gfx/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gfx;

namespace {

void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

void expectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-9);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-9);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-9);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-9);
}

}  // namespace

TEST(Rect, negativeSizeReadsAsItsStandardizedArea) {
    Rect r{10, 20, -4, -6};
    // Origin plus a negative size is the far corner: 10 − 4 = 6 and 20 − 6 = 14, with width and
    // height made positive.
    EXPECT_EQ(r.standardized(), (Rect{6, 14, 4, 6}));
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.minY(), 14);
    EXPECT_EQ(r.maxY(), 20);
    EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE(r.contains(Point{7, 15}));
}

TEST(Rect, containsIsHalfOpen) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.contains(Point{0, 0}));
    // The right and bottom edges are excluded, so x = 10 of a rect spanning 0 to 10 is outside; a
    // zero-width rect holds no point at all.
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_FALSE(r.contains(Point{5, 10}));
    EXPECT_FALSE((Rect{0, 0, 0, 10}).contains(Point{0, 0}));
    EXPECT_TRUE(r.contains(Rect{0, 0, 10, 10}));
    // This rect runs to x = 11, past the edge at 10.
    EXPECT_FALSE(r.contains(Rect{1, 1, 10, 1}));
}

TEST(Rect, intersectionAndUnion) {
    Rect a{0, 0, 10, 10};
    Rect b{5, 5, 10, 10};
    // The overlap runs from 5 to 10 on each axis, while the union spans 0 to 15.
    EXPECT_EQ(a.intersection(b), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersects(b));
    EXPECT_EQ(a.unionWith(b), (Rect{0, 0, 15, 15}));

    Rect touching{10, 0, 5, 5};
    // Rects sharing only the edge x = 10 do not intersect, as the edge belongs to just one of
    // them.
    EXPECT_FALSE(a.intersects(touching));
    EXPECT_TRUE(a.intersection(touching).isEmpty());

    // An empty rect adds nothing to a union, wherever it lies.
    EXPECT_EQ(a.unionWith(Rect{100, 100, 0, 0}), a);
    EXPECT_EQ((Rect{100, 100, 0, 0}).unionWith(a), a);
}

TEST(Rect, insetAndOffset) {
    Rect r{10, 10, 100, 50};
    EXPECT_EQ(r.inset(5, 10), (Rect{15, 20, 90, 30}));
    // The insets take 1 from the top, 2 from the left, 3 from the bottom and 4 from the right: x
    // 10 + 2, y 10 + 1, width 100 − 6, height 50 − 4.
    EXPECT_EQ(r.inset(EdgeInsets{1, 2, 3, 4}), (Rect{12, 11, 94, 46}));
    // Insetting past the middle leaves a negative width, 100 − 120 = −20; an inset of exactly half
    // gives width 0, which counts as empty.
    EXPECT_EQ(r.inset(60, 0).size.width, -20);
    EXPECT_TRUE(r.inset(50, 0).isEmpty());
    EXPECT_EQ(r.offset(-10, 5), (Rect{0, 15, 100, 50}));
}

TEST(AffineTransform, concatAppliesTheReceiverFirst) {
    auto move = AffineTransform::translation(10, 0);
    auto twice = AffineTransform::scale(2, 2);
    // Moved first, (1,1) becomes (11,1) and then doubles to (22,2); doubled first, it is (2,2) and
    // then moves to (12,2).
    expectNear(move.concat(twice).apply(Point{1, 1}), Point{22, 2});
    expectNear(twice.concat(move).apply(Point{1, 1}), Point{12, 2});
    // The prepending builders apply their own step first.
    expectNear(twice.translated(10, 0).apply(Point{1, 1}), Point{22, 2});
}

TEST(AffineTransform, rotationTurnsXTowardsY) {
    auto quarter = AffineTransform::rotation(std::numbers::pi / 2);
    // A positive quarter turn takes +x to +y and +y to −x, which on a y-down canvas turns
    // clockwise.
    expectNear(quarter.apply(Point{1, 0}), Point{0, 1});
    expectNear(quarter.apply(Point{0, 1}), Point{-1, 0});
}

TEST(AffineTransform, invertRoundTrips) {
    AffineTransform cases[] = {
        AffineTransform::identity(),
        AffineTransform::translation(3, -7),
        AffineTransform::scale(2, 0.5),
        AffineTransform::rotation(0.7),
        AffineTransform::rotation(1.1).concat(AffineTransform::scale(3, 2)).concat(AffineTransform::translation(5, 9)),
        AffineTransform{1, 0.5, -0.25, 2, 4, -3},
    };
    for (const auto& t : cases) {
        auto inverse = t.invert();
        ASSERT_TRUE(inverse.has_value());
        for (Point p : {Point{0, 0}, Point{1, 2}, Point{-30, 7.5}}) expectNear(inverse->apply(t.apply(p)), p);
        // The product of a transform and its inverse is near the identity, so it must be
        // invertible too.
        EXPECT_TRUE(t.concat(*inverse).invert().has_value());
    }
    EXPECT_FALSE(AffineTransform::scale(0, 1).invert().has_value());
    // The second pair {2, 4} is twice the first {1, 2}, so the linear part has determinant zero
    // and no inverse exists.
    EXPECT_FALSE((AffineTransform{1, 2, 2, 4, 0, 0}).invert().has_value());
}

TEST(AffineTransform, sizesIgnoreTranslation) {
    auto t = AffineTransform::translation(100, 100).concat(AffineTransform::scale(2, 3));
    // A size is scaled but not moved: 10 x 10 becomes 20 x 30 despite the translation by 100.
    EXPECT_EQ(t.apply(Size{10, 10}), (Size{20, 30}));
}

TEST(AffineTransform, rectBecomesTheBoundingBoxOfItsTurnedCorners) {
    auto eighth = AffineTransform::rotation(std::numbers::pi / 4);
    // half is √2/2; corners at distance √2 turn onto the axes at ±√2 = ±2·half, so the bounding
    // box is 4·half wide and high.
    double half = std::sqrt(2.0) / 2;
    // A 2x2 square centred on the origin turned by 45°: a diamond reaching sqrt(2) on each axis.
    expectNear(eighth.apply(Rect{-1, -1, 2, 2}), (Rect{-2 * half, -2 * half, 4 * half, 4 * half}));
    // A quarter turn about the origin moves (0,0,4,2) to x in [-2,0], y in [0,4].
    expectNear(AffineTransform::rotation(std::numbers::pi / 2).apply(Rect{0, 0, 4, 2}), (Rect{-2, 0, 2, 4}));
}

TEST(AffineTransform, isIdentity) {
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    // A zero translation counts as the identity, so the check compares values, not how the
    // transform was built.
    EXPECT_TRUE(AffineTransform::translation(0, 0).isIdentity());
    EXPECT_FALSE(AffineTransform::translation(0, 1).isIdentity());
}
