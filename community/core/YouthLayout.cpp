/*
 * Computes the community screens' sizes as plain functions of a post or comment and the screen
 * width and scale, so views and height queries agree. A feed row's height falls back from the
 * stored height to the placeholder's, and then to a fixed height when the post has no picture. The
 * strip's sizes build on each other from the item side. A comment row's height sums the same
 * picture heights the comment cell lays out.
 */
#include "community/core/YouthLayout.h"

#include "platform/foundation/Text.h"

#include <cmath>

namespace zt {
namespace {

// Above a comment's text (46) and under it or under its pictures (25, or 10 + 15 around the strip).
constexpr double kCommentFixed = 71;
// Not multiplied by sy, unlike the fixed parts of the row.
constexpr double kPictureGap = 5;

}  // namespace

std::vector<std::string> YouthLayout::pieces(const std::optional<std::string>& joined) {
    if (!joined) return {};
    return fnd::Text::split(*joined, ";");
}

std::optional<std::string> YouthLayout::firstPictureAddress(const YouthListModel& post) {
    if (!post.imagestr || post.imagestr->empty()) return std::nullopt;
    // For "a;b;c" this is "a".
    return pieces(post.imagestr).front();
}

double YouthLayout::displayHeight(double width, gfx::Size picture) {
    // Written as !(w > 0) so that a NaN width also gives 0.
    if (!(picture.width > 0)) return 0;
    return width * picture.height / picture.width;
}

std::int64_t YouthLayout::wholePoints(double height) {
    // Infinite and NaN heights become 0, which keeps the integer cast defined.
    if (!std::isfinite(height)) return 0;
    return static_cast<std::int64_t>(std::trunc(height));
}

double YouthLayout::feedRowHeight(const YouthListModel& post, gfx::Size placeholder, double screenWidth, double sy) {
    if (!firstPictureAddress(post)) return rowWithoutPicture * sy;
    // A stored height is already in screen points, so only the panel is scaled: 480 stored at sy 1
    // gives 636.
    if (post.height != 0) return static_cast<double>(post.height) + rowBelowPicture * sy;
    return displayHeight(screenWidth, placeholder) + rowBelowPicture * sy;
}

// Three items across once 68 scaled points of margin are taken out: width 320 at sx 1 gives 84.
double YouthLayout::stripItemSide(double screenWidth, double sx) { return (screenWidth - 68 * sx) / 3; }

double YouthLayout::stripPageHeight(double screenWidth, double sx, double sy) {
    return 2 * stripItemSide(screenWidth, sx) + 22 * sy;
}

double YouthLayout::stripHeight(double screenWidth, double sx, double sy) {
    return stripPageHeight(screenWidth, sx, sy) + 25 * sy;
}

double YouthLayout::stripCollapsedY(double screenWidth, double sx, double sy) {
    // Negative: width 320 at scale 1 gives a page of 2·84 + 22 = 190, a strip of 215 and y = 25 −
    // 215 = −190.
    return 25 * sy - stripHeight(screenWidth, sx, sy);
}

// Takes off both margins, 49.5 and 15 scaled points: width 320 at sx 1 leaves 255.5.
double YouthLayout::commentTextWidth(double screenWidth, double sx) { return screenWidth - 49.5 * sx - 15 * sx; }

std::vector<double> YouthLayout::commentPictureHeights(const YouthCommentModel& comment, double width) {
    // An empty address list counts as no pictures, for the row as for its height.
    if (!comment.commentPicUrl || comment.commentPicUrl->empty() || !comment.commentPicWH) return {};
    std::vector<double> heights;
    for (const std::string& entry : pieces(comment.commentPicWH)) {
        const auto sides = fnd::Text::split(entry, "*");
        // Each entry reads as width*height; front and back are its two sides.
        const float pw = fnd::Text::leadingFloat(sides.front());
        const float ph = fnd::Text::leadingFloat(sides.back());
        // A size that gives no aspect shows the picture square rather than dividing by nothing.
        if (std::isfinite(pw) && std::isfinite(ph) && pw > 0 && ph >= 0) {
            // Example: width 255.5 and the entry "320*480" give 255.5·480/320 = 383.25.
            heights.push_back(width * static_cast<double>(ph) / static_cast<double>(pw));
        } else {
            heights.push_back(width);
        }
    }
    return heights;
}

double YouthLayout::commentRowHeight(const YouthCommentModel& comment, double textHeight, double width, double sy) {
    double pictures = 0;
    // Example: text 30, pictures 100 and 50, sy 1: 30 + 105 + 55 + 71 = 261.
    for (double h : commentPictureHeights(comment, width)) pictures += h + kPictureGap;
    return textHeight + pictures + kCommentFixed * sy;
}

}  // namespace zt
