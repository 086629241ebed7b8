// ToolOperation's helpers that need the drawing library: text measuring, pictures from Base64 and
// the system version.
#include "net/ToolOperation.h"
#include "net/ToolOperationUi.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <string>

using zt::ToolOperationUi;

// Only the leading number is read, so "9.3.1" gives 9.3 and "10.0.2" gives 10.0. Text with no
// leading digits gives 0.
TEST(ToolOperationText, SystemVersionReadsTheLeadingNumber) {
    EXPECT_FLOAT_EQ(zt::systemVersionNumber("9.3.1"), 9.3f);
    EXPECT_FLOAT_EQ(zt::systemVersionNumber("10.0.2"), 10.0f);
    EXPECT_FLOAT_EQ(zt::systemVersionNumber("8.4"), 8.4f);
    EXPECT_FLOAT_EQ(zt::systemVersionNumber("11"), 11.0f);
    EXPECT_FLOAT_EQ(zt::systemVersionNumber("beta"), 0.0f);
    // The test expects the system version reported here to read as 9.3.
    EXPECT_FLOAT_EQ(ToolOperationUi::getSystemVersion(), 9.3f);
}

// At one font size, more characters make a wider line of the same height. Text longer than the
// 200-point width wraps onto more lines but never grows wider than that width.
TEST(ToolOperationText, MeasuredTextGrowsWithTheTextAndWrapsAtTheWidth) {
    const gfx::Size one = ToolOperationUi::getSizeWithStrWidthFont("众筹", 200, 14);
    const gfx::Size wider = ToolOperationUi::getSizeWithStrWidthFont("众筹房产", 200, 14);
    EXPECT_GT(one.width, 0);
    EXPECT_GT(wider.width, one.width);
    EXPECT_DOUBLE_EQ(wider.height, one.height);

    const std::string paragraph =
        "Every outcome that a screen tells the user is shown as a small box over the view, "
        "which hides itself after one second.";
    // This paragraph needs at least three lines at 200 points, so its height must exceed twice the
    // height of a single line.
    const gfx::Size wrapped = ToolOperationUi::getSizeWithStrWidthFont(paragraph, 200, 14);
    EXPECT_LE(wrapped.width, 200);
    EXPECT_GT(wrapped.height, 2 * one.height);

    const gfx::Size larger = ToolOperationUi::getSizeWithStrWidthFont("众筹", 200, 28);
    EXPECT_GT(larger.height, one.height);
    EXPECT_GT(larger.width, one.width);

    // Empty text measures as a zero size rather than as one empty line.
    EXPECT_EQ(ToolOperationUi::getSizeWithStrWidthFont("", 200, 14), (gfx::Size{0, 0}));
}

// 400 characters at 120 points need more than 60 points of height when the box is free to grow. A
// 60-point box clips the height to 60 or less, yet still leaves something above zero.
TEST(ToolOperationText, SizeInABoxIsLimitedByBothSides) {
    const std::string paragraph(400, 'x');
    const gfx::Font font = gfx::Font::system(15);
    const gfx::Size free = ToolOperationUi::getSizeWithStringFontViewSize(paragraph, font, {120, 10000});
    const gfx::Size boxed = ToolOperationUi::getSizeWithStringFontViewSize(paragraph, font, {120, 60});
    EXPECT_LE(free.width, 120);
    EXPECT_GT(free.height, 60);
    EXPECT_LE(boxed.height, 60);
    EXPECT_GT(boxed.height, 0);
    EXPECT_LE(boxed.width, 120);
}

// A 3 by 2 picture, drawn and then encoded as PNG and as JPEG, must decode back to a 3 by 2
// picture from either Base64 text.
TEST(ToolOperationPicture, Base64OfAPictureGivesThePictureAndAnythingElseNone) {
    const auto drawn =
        gfx::Picture::draw({3, 2}, 1, [](gfx::Painter& p) { p.fillRect({0, 0, 3, 2}, gfx::Color::red()); });
    const std::string png = zt::ToolOperation::base64EncodedStringFrom(drawn->encodePNG());
    const std::string jpeg = zt::ToolOperation::base64EncodedStringFrom(drawn->encodeJPEG(0.8));
    ASSERT_EQ(png.size() % 4, 0u);

    for (const std::string& text : {png, jpeg}) {
        const auto picture = ToolOperationUi{}.getDataFromBase64ImageString(text);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), (gfx::Size{3, 2}));
    }

    // Removing the trailing "=" gives a text that is valid apart from its missing padding.
    std::string unpadded = png;
    while (unpadded.back() == '=') unpadded.pop_back();
    // Each text must yield no picture. "Cut short" keeps a Base64-sized length, for example 100
    // characters give 100/2/4*4 = 48, so the only thing wrong with it is the truncation.
    const struct {
        const char* what;
        std::string text;
    } none[] = {
        {"empty", ""},
        {"bytes that are no picture", zt::ToolOperation::base64StringFromText("not a picture")},
        {"a line break inside", png.substr(0, 8) + "\n" + png.substr(8)},
        {"a character outside the alphabet", "*" + png.substr(1)},
        {"a picture cut short", png.substr(0, png.size() / 2 / 4 * 4)},
        {"padding in the middle", png.substr(0, 6) + "==" + png.substr(8)},
    };
    for (const auto& c : none) EXPECT_FALSE(ToolOperationUi{}.getDataFromBase64ImageString(c.text)) << c.what;
    // The padding case is run only when the PNG text actually ended in "=", which happens when the
    // PNG byte count is not a multiple of 3.
    if (unpadded.size() != png.size()) {
        EXPECT_FALSE(ToolOperationUi{}.getDataFromBase64ImageString(unpadded)) << "padding left out";
    }
}
