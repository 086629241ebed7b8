#pragma once
// The arithmetic of the community screens, apart from their views: the feed's row heights, the
// filter strip's sizes and the comment rows' picture strips and heights. Lengths are points of
// the 320 x 568 design multiplied by the layout scale (sx for x and widths, sy for y and heights)
// where the screens say so.

#include "community/core/YouthCommentModel.h"
#include "community/core/YouthListModel.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class YouthLayout {
public:
    // --- Feed rows ---
    // Under the picture: the 133-point panel, the card's edge and the gap to the next post.
    static constexpr double rowBelowPicture = 156;
    // A post without pictures still takes the height of a row with a 150-point picture.
    static constexpr double rowWithoutPicture = 150 + rowBelowPicture;

    // The pieces of a ";"-joined list: none when absent, one empty piece for the empty text.
    static std::vector<std::string> pieces(const std::optional<std::string>& joined);
    // The address of the post's first picture; none when the post has no pictures.
    static std::optional<std::string> firstPictureAddress(const YouthListModel& post);
    // How high a picture of that size is at that width (0 for a picture without width).
    static double displayHeight(double width, gfx::Size picture);
    // Whole points, cut toward zero.
    static std::int64_t wholePoints(double height);
    // The row of a post: its stored picture height, else the placeholder at the screen's width,
    // plus the panel; a fixed height without pictures.
    static double feedRowHeight(const YouthListModel& post, gfx::Size placeholder, double screenWidth, double sy);

    // --- Filter strip ---
    // A page: two lines of three square items with their margins.
    static double stripPageHeight(double screenWidth, double sx, double sy);
    // The page and the band of the open button under it.
    static double stripHeight(double screenWidth, double sx, double sy);
    static double stripItemSide(double screenWidth, double sx);
    // The strip's y while collapsed: only the open button's band shows.
    static double stripCollapsedY(double screenWidth, double sx, double sy);

    // --- Comment rows ---
    // The width of a comment's text and of its picture strip.
    static double commentTextWidth(double screenWidth, double sx);
    // The heights of the pictures a comment row shows at that width: one per size entry, as the
    // entry's aspect gives it, or a square where the entry gives no usable size. None when the
    // comment has no picture address or no sizes.
    static std::vector<double> commentPictureHeights(const YouthCommentModel& comment, double width);
    // The row: the text's height, its pictures with a 5-point gap above each, and the fixed parts.
    static double commentRowHeight(const YouthCommentModel& comment, double textHeight, double width, double sy);
};

}  // namespace zt
