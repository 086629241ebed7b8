// The guarantee rows: what they show of a record, their placeholder picture, and the layout that
// follows the screen width only.
#include "friends/help/FriendTableViewCell.h"
#include "friends/help/RecordTableViewCell.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/gfx/Assets.h"

#include <gtest/gtest.h>

namespace {

using zt::FriendTableViewCell;
using zt::HelpModel;
using zt::RecordTableViewCell;

// The id and date are fixed, while name, phone and amount are optional, so each case can drop any
// of them.
HelpModel record(std::optional<std::string> name, std::optional<std::string> phone, std::optional<std::string> amount) {
    HelpModel m;
    m.id = "1";
    m.username = std::move(name);
    m.phone = std::move(phone);
    m.creditAmt = std::move(amount);
    m.createDate = "2026-12-01 10:00:00";
    return m;
}

class HelpRowsTest : public ::testing::Test {
protected:
    // A 320-point-wide phone without a gateway; the frames checked below follow from that width.
    fixture::ScreenFixture f{{.device = ui::DeviceProfile::phone320x568, .gateway = false}};
};

TEST_F(HelpRowsTest, BothRowsShowTheNameOrThePhoneAndTheAmount) {
    struct Case {
        HelpModel model;
        std::string name, amount;
    };
    // The last case has no amount, so only the " ¥" suffix shows.
    const Case cases[] = {
        {record("李娜", "13600000301", "500"), "李娜", "500 ¥"},
        {record("", "13600000301", "1000.00"), "13600000301", "1000.00 ¥"},
        {record(std::nullopt, "13600000301", std::nullopt), "13600000301", " ¥"},
    };
    // Both cells are reused across the cases, so each update must overwrite the previous text. The
    // request cell takes the model by value, the record cell by pointer.
    FriendTableViewCell request(ui::TableViewCellStyle::defaultStyle, "cellIdel1");
    RecordTableViewCell given(ui::TableViewCellStyle::defaultStyle, "cellIdel2");
    for (const Case& c : cases) {
        // The same rows each time, as reused rows are.
        request.updataWithModel(c.model);
        given.updataWithModel(&c.model);
        EXPECT_EQ(request.nameLabel()->text(), c.name);
        EXPECT_EQ(request.moneyLabel()->text(), c.amount);
        EXPECT_EQ(given.nameLabel()->text(), c.name);
        EXPECT_EQ(given.moneyLabel()->text(), c.amount);
        EXPECT_EQ(given.timeLabel()->text(), "2026-12-01 10:00:00");
    }
}

TEST_F(HelpRowsTest, ARecordRowWithoutARecordStaysAsItWas) {
    RecordTableViewCell row(ui::TableViewCellStyle::defaultStyle, "cellIdel3");
    const HelpModel shown = record("王芳", std::nullopt, "300");
    row.updataWithModel(&shown);
    // A null record is ignored: both the labels and the held model keep the last record.
    row.updataWithModel(nullptr);
    EXPECT_EQ(row.nameLabel()->text(), "王芳");
    ASSERT_TRUE(row.model());
    EXPECT_EQ(row.model()->username, shown.username);
}

TEST_F(HelpRowsTest, ARequestWithoutPictureShowsThePlaceholderAndItsImageTakesNoTouch) {
    FriendTableViewCell row(ui::TableViewCellStyle::defaultStyle, "cellIdel1");
    row.updataWithModel(record("李娜", std::nullopt, "500"));
    // With no picture, the "people" placeholder asset is shown.
    EXPECT_EQ(row.headerPhotoImageView()->picture(), gfx::Assets::named("people"));
    // The support button's image takes no touch, so only the row itself reacts.
    EXPECT_FALSE(row.supportBtn()->isUserInteractionEnabled());
}

TEST_F(HelpRowsTest, On320PointsTheRowsSitWhereTheDesignPutsThem) {
    FriendTableViewCell request(ui::TableViewCellStyle::defaultStyle, "cellIdel1");
    EXPECT_EQ(request.headerPhotoImageView()->frame(), (gfx::Rect{15, 15, 50, 50}));
    EXPECT_EQ(request.nameLabel()->frame(), (gfx::Rect{65, 25, 100, 30}));
    EXPECT_EQ(request.moneyLabel()->frame(), (gfx::Rect{165, 25, 100, 30}));
    EXPECT_EQ(request.supportBtn()->frame(), (gfx::Rect{275, 25, 30, 30}));

    RecordTableViewCell given(ui::TableViewCellStyle::defaultStyle, "cellIdel2");
    EXPECT_EQ(given.nameLabel()->frame(), (gfx::Rect{55, 10, 160, 30}));
    EXPECT_EQ(given.timeLabel()->frame(), (gfx::Rect{55, 40, 160, 30}));
    EXPECT_EQ(given.moneyLabel()->frame(), (gfx::Rect{220, 25, 100, 30}));
    // On 320 points the time is written at size 14.
    EXPECT_EQ(given.timeLabel()->font().size, 14);
}

TEST(HelpRowsWideTest, WiderScreensWriteTheTimeLarger) {
    // The fixture is built before the cell, so the cell is laid out for the 375-point profile, and
    // the time font grows from 14 to 16.
    fixture::ScreenFixture f{{.device = ui::DeviceProfile::phone375x667, .gateway = false}};
    RecordTableViewCell given(ui::TableViewCellStyle::defaultStyle, "cellIdel2");
    EXPECT_EQ(given.timeLabel()->font().size, 16);
}

}  // namespace
