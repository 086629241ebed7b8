// The older profile editor's rules as tables (keystrokes, confirm checks, picture scaling), the
// cropper's geometry, and what the older user centre's and editor's calls put on the wire.
#include "account/oldprofile/CropGeometry.h"
#include "net/FirmSettings.h"
#include "account/oldprofile/OlderProfileCalls.h"
#include "account/oldprofile/OlderProfileRules.h"
#include "net/ToolOperation.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using zt::CropGeometry;
using zt::OlderProfileRules;

// The identity number is capped at 18 characters. The phone is capped at 11 and must start with 1.
// An empty text is accepted for both, so deleting everything works. Name, address and email take
// any length.
TEST(OlderProfileKeystrokes, IdentityNumberAndPhoneAreBoundedOtherFieldsAreFree) {
    const std::string id18 = "11010519900307123X";
    const struct {
        int tag;
        std::string next;
        bool accepted;
        std::optional<std::string> toast;
    } cases[] = {
        {OlderProfileRules::idNumberTag, id18, true, std::nullopt},
        {OlderProfileRules::idNumberTag, id18 + "1", false, OlderProfileRules::idNumberLength},
        {OlderProfileRules::idNumberTag, "", true, std::nullopt},
        {OlderProfileRules::phoneTag, "1", true, std::nullopt},
        {OlderProfileRules::phoneTag, "2", false, OlderProfileRules::phoneKeystroke},
        {OlderProfileRules::phoneTag, "13800138000", true, std::nullopt},
        {OlderProfileRules::phoneTag, "138001380001", false, OlderProfileRules::phoneKeystroke},
        {OlderProfileRules::phoneTag, "", true, std::nullopt},  // deleting everything
        {OlderProfileRules::nameTag, std::string(40, 'a'), true, std::nullopt},
        {OlderProfileRules::addressTag, "北京市朝阳区建国路88号北京市朝阳区建国路88号", true, std::nullopt},
        {OlderProfileRules::emailTag, "2", true, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each row passes the whole text a keystroke would produce. A toast is expected only on
        // refusal.
        const auto k = OlderProfileRules::edit(c.tag, c.next);
        EXPECT_EQ(k.accepted, c.accepted) << c.tag << " " << c.next;
        EXPECT_EQ(k.toast, c.toast) << c.tag << " " << c.next;
    }
}

TEST(OlderProfileKeystrokes, ConfirmReportsTheFirstFailingCheckInOrder) {
    const struct {
        const char* phone;
        const char* email;
        std::string idNumber;
        std::optional<std::string> problem;
    } cases[] = {
        {"13800138000", "zhang@example.com", "110105199003071239", std::nullopt},
        {"", "", "", OlderProfileRules::badPhone},
        {"12345", "zhang@example.com", "110105199003071239", OlderProfileRules::badPhone},
        {"13800138000", "zhang", "x", OlderProfileRules::badEmail},
        {"13800138000", "zhang@example.com", "12345", OlderProfileRules::badIdNumber},
    };
    // Checks run in the order phone, email, identity number, and only the first failure is
    // returned. The all-empty row and the row with both a bad email and a bad identity number each
    // report only the earliest.
    for (const auto& c : cases) {
        EXPECT_EQ(OlderProfileRules::confirmProblem(c.phone, c.email, c.idNumber), c.problem) << c.phone << " " << c.email;
    }
}

TEST(OlderProfileScaling, ShortSideTo640WithinTheBoundsAndNothingForAnEmptySize) {
    const struct {
        gfx::Size in;
        std::optional<gfx::Size> out;
    } cases[] = {
        {{320, 480}, gfx::Size{320, 480}},                 // narrower than 640: as it is
        {{639, 2000}, gfx::Size{639, 2000}},
        {{1280, 960}, gfx::Size{1280.0 * 640 / 960, 640}},  // 853.33 x 640
        {{960, 1280}, gfx::Size{640, 1280.0 * 640 / 960}},
        {{640, 640}, gfx::Size{640, 640}},
        {{600, 20000}, gfx::Size{600 * 2048.0 / 20000, 2048}},  // a long strip: the longer side bounds it
        {{10000, 1}, gfx::Size{2048, 1}},                       // never below one point
        {{0, 0}, std::nullopt},
        {{0, 100}, std::nullopt},
        {{-5, 100}, std::nullopt},
        {{NAN, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Under 640 on the short side, the size is kept. Otherwise the short side goes to 640,
        // e.g. 1280 x 960 × 2/3 = 853.33 x 640. A long side over the bound pulls the whole size
        // down: 600 x 20000 becomes 61.44 x 2048. Zero, negative or NaN sides give nothing.
        const auto out = OlderProfileRules::scaledSize(c.in);
        // ASSERT stops the test on a presence mismatch, so the checks below never read an empty
        // optional.
        ASSERT_EQ(out.has_value(), c.out.has_value()) << c.in.width << "x" << c.in.height;
        if (!out) continue;
        EXPECT_NEAR(out->width, c.out->width, 1e-9) << c.in.width << "x" << c.in.height;
        EXPECT_NEAR(out->height, c.out->height, 1e-9) << c.in.width << "x" << c.in.height;
        // Whatever the row, every result also stays within both the long-side bound and the
        // pixel-count bound.
        EXPECT_LE(std::max(out->width, out->height), OlderProfileRules::maxLongSide);
        EXPECT_LE(out->width * out->height, OlderProfileRules::maxPixels);
    }
}

TEST(OlderProfileScaling, ThePictureIsRedrawnOnlyWhenItsSizeChanges) {
    // Left half red and right half blue, so sampled pixels show whether the picture was resized
    // whole or cut.
    auto drawn = [](gfx::Size size) {
        return gfx::Picture::draw(size, 1, [size](gfx::Painter& p) {
            p.fillRect({0, 0, size.width / 2, size.height}, gfx::Color::rgb(200, 0, 0));
            p.fillRect({size.width / 2, 0, size.width / 2, size.height}, gfx::Color::rgb(0, 0, 200));
        });
    };
    const auto small = drawn({300, 200});
    // A 300 x 200 picture needs no scaling and comes back as the same object, not a redrawn copy.
    EXPECT_EQ(OlderProfileRules::scaledPicture(small), small);
    const auto large = OlderProfileRules::scaledPicture(drawn({1280, 960}));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->pixelHeight(), 640);
    EXPECT_NEAR(large->pixelWidth(), 853, 1);
    // Pixels at x 10 and x 840 of the 853-wide result keep the original halves' colours, so the
    // whole picture was resized.
    EXPECT_EQ(large->pixel(10, 320), gfx::Color::rgb(200, 0, 0)) << "drawn whole, not cut";
    EXPECT_EQ(large->pixel(840, 320), gfx::Color::rgb(0, 0, 200));
    EXPECT_FALSE(OlderProfileRules::scaledPicture(nullptr));
}

TEST(OlderProfileCropper, StartsCoveringZoomsWithinTheLimitAndNeverUncoversTheFrame) {
    const gfx::Rect frame{46.875, 193.125, 281.25, 281.25};  // 375 x 667
    // An 853.33 x 640 picture in a 281.25 square with a limit ratio of 20. At zoom 1 its short
    // side fills the square, and the crop is the centred 640 x 640, starting at x (853.33 − 640) /
    // 2 ≈ 106.67.
    CropGeometry g(frame, {853.33, 640}, 20);
    EXPECT_DOUBLE_EQ(g.pictureFrame().height(), frame.height()) << "the short side fills the square";
    EXPECT_NEAR(g.pictureFrame().midX(), frame.midX(), 1e-9);
    EXPECT_DOUBLE_EQ(g.zoom(), 1);
    const gfx::Rect first = g.cropRect();
    EXPECT_NEAR(first.height(), 640, 1e-9);
    EXPECT_NEAR(first.origin.x, (853.33 - 640) / 2, 1e-9);

    g.zoomBy(0.5, frame.center());
    EXPECT_DOUBLE_EQ(g.zoom(), 1) << "never smaller than covering";
    g.zoomBy(4, frame.center());
    EXPECT_DOUBLE_EQ(g.zoom(), 4);
    // At zoom 4 the crop spans 640 / 4 = 160 picture points. It stays centred because the zoom is
    // about the frame's centre.
    EXPECT_NEAR(g.cropRect().width(), 160, 1e-9);
    EXPECT_NEAR(g.cropRect().midX(), 853.33 / 2, 1e-6) << "the point under the fingers stays";
    g.zoomBy(100, frame.center());
    EXPECT_DOUBLE_EQ(g.zoom(), 20) << "the limit ratio";

    // A huge move is clamped so the picture's left edge meets the frame's left and its bottom
    // meets the frame's bottom, leaving the crop at the picture's bottom-left.
    g.move({1e6, -1e6});
    EXPECT_DOUBLE_EQ(g.pictureFrame().minX(), frame.minX());
    EXPECT_DOUBLE_EQ(g.pictureFrame().maxY(), frame.maxY());
    // NaN moves and zooms leave the geometry as it was, so the clamped position still holds.
    g.move({NAN, 0});
    g.zoomBy(NAN, frame.center());
    EXPECT_DOUBLE_EQ(g.pictureFrame().minX(), frame.minX());
    EXPECT_NEAR(g.cropRect().origin.y, 640 - g.cropRect().height(), 1e-9);

    const CropGeometry empty(frame, {0, 0}, 20);
    // An empty picture size gives a crop of zero width.
    EXPECT_EQ(empty.cropRect().width(), 0);
}

class OlderProfileWireTest : public ::testing::Test {
protected:
    static constexpr const char* key = "k3y-never-on-the-wire";
    // A string that must not appear in any request value.
    static constexpr const char* fixedUser = "_yxex_hxljqr_0";

    // Installs a known signing key in the global settings before each test and restores the saved
    // settings after, so no other test sees this key.
    void SetUp() override {
        saved_ = zt::FirmSettings::current();
        zt::FirmSettings settings = saved_;
        settings.signingKey = key;
        zt::FirmSettings::setCurrent(settings);
    }
    void TearDown() override { zt::FirmSettings::setCurrent(saved_); }

private:
    zt::FirmSettings saved_;
};

TEST_F(OlderProfileWireTest, ValuesGoAsTheyAreForTheGivenUserAndNeverTheKey) {
    const zt::GatewayCall info = zt::OlderProfileCalls::userInfo("10000001");
    // The read carries only the service name and the given user id.
    EXPECT_EQ(info.request(), (zt::Dictionary{{"d_service", "morve.app.api.userinfo"}, {"user_id", "10000001"}}));

    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    const zt::Dictionary picture = zt::OlderProfileCalls::uploadPic("10000001", jpeg).request();
    // The picture goes base64-encoded beside the user id.
    EXPECT_EQ(picture, (zt::Dictionary{{"d_service", "morve.app.api.uploadpic"},
                                       {"headphoto", zt::ToolOperation::base64EncodedStringFrom(jpeg)},
                                       {"user_id", "10000001"}}));

    const zt::GatewayCall profile = zt::OlderProfileCalls::fillFullInfo(
        {"张伟", "110105199003071234", "13800138000", "北京", "zw@example.com"}, "10000001");
    // Only the full-profile save is signed. Its sign field is recomputed here from the call's
    // signature source and the installed key.
    ASSERT_TRUE(profile.isSigned());
    const zt::Dictionary sent = profile.request();
    EXPECT_EQ(sent.at("username"), "张伟");
    EXPECT_EQ(sent.at("phone_no"), "13800138000");
    EXPECT_EQ(sent.at("app_id"), "") << "a setting of its own, empty by default";
    EXPECT_EQ(sent.at("sign"), zt::requestSignature(profile.signatureSource(), key));
    EXPECT_EQ(profile.signatureSource().at("app_id"), "");

    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.profileAppId = "app-7";
    zt::FirmSettings::setCurrent(settings);
    // Changing profileAppId in the settings changes app_id on the next call built, even for an
    // empty form.
    EXPECT_EQ(zt::OlderProfileCalls::fillFullInfo({}, "10000001").request().at("app_id"), "app-7");

    // Every value of all three requests is searched for the key and for the fixed string, and no
    // field may be named key.
    for (const zt::Dictionary& request : {info.request(), picture, sent}) {
        for (const auto& [name, value] : request) {
            EXPECT_EQ(value.find(key), std::string::npos) << name;
            EXPECT_EQ(value.find(fixedUser), std::string::npos) << name;
            EXPECT_NE(name, "key");
        }
    }
}

}  // namespace
