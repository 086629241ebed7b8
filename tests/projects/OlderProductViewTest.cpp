// The older product view: what it shows before any text, each section built by its setter's first
// call below the one before, later calls that only store, setters called out of order, ratings, and
// the pager it shares with the newer product view.
#include "program/fixture/ScreenFixture.h"

#include "net/ToolOperationUi.h"
#include "platform/ui/Screen.h"
#include "projects/catalogue/PicturePager.h"
#include "projects/olderproduct/beganView.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using zt::beganView;

// Lays out beganView in a screen-sized fixture and checks where each section lands. ViewHarness
// makes the view 1.5 screens tall and takes the pager height P from PicturePager. bottom() gives a
// view's maxY, so each expected frame is written relative to the view above it. Each text setter
// builds its section on its first call, below the lowest section built so far, and later calls
// only store their text. Rating setters write star text only into labels an owner has assigned,
// and the picture pager keeps its index across new lists where the list allows it.
double bottom(const ui::View& view) { return view.frame().maxY(); }

struct ViewHarness {
    fixture::ScreenFixture f{{.gateway = false}};
    gfx::Size screen = ui::Screen::main().size();
    double W = screen.width;
    // P is the pager's height for this screen; every y in the first test is offset by it.
    double P = zt::PicturePager::pagerHeight(screen.height);
    std::shared_ptr<beganView> view = beganView::make({0, 0, W, 1.5 * screen.height});
};

TEST(OlderProductViewTest, BeforeAnyTextOnlyPagerNameAndFirstTitle) {
    ViewHarness t;
    auto& v = *t.view;
    // The name sits 24 below the pager and the crown icon 84 below it.
    EXPECT_EQ(v.nameLabel()->frame(), (gfx::Rect{25, t.P + 24, t.W - 50, 30}));
    EXPECT_EQ(v.imageWithcrown()->frame(), (gfx::Rect{25, t.P + 84, 30, 20}));
    EXPECT_EQ(v.featuresTitle()->text(), "项目描述");
    EXPECT_EQ(v.featuresTitle()->frame().minX(), 60);
    // The first title sits beside the icon at x 60 (25 + 30 + 5), one point higher than the icon.
    EXPECT_EQ(v.featuresTitle()->frame().minY(), t.P + 83);
    EXPECT_EQ(v.tableListView()->superview().get(), t.view.get());
    // With no pictures, the list holds only the placeholder.
    EXPECT_EQ(v.listArray(), std::vector<std::string>{zt::PicturePager::placeholderPicture});
    // The arrows show over the placeholder page; either keeps the pager on it.
    EXPECT_FALSE(v.backImageView()->isHidden());
    EXPECT_FALSE(v.leftImageView()->isHidden());
    v.BackForDetails();
    v.toNextImage();
    EXPECT_EQ(v.index(), 0u);
    // With a single picture, back and next both leave the index and the offset at 0.
    EXPECT_EQ(v.tableListView()->contentOffset().y, 0);
    EXPECT_FALSE(v.featuresLabel());
    EXPECT_FALSE(v.houseTitle());
    EXPECT_FALSE(v.mapView());
    EXPECT_FALSE(v.mapLabel());
    EXPECT_FALSE(v.facilLabel());
    EXPECT_FALSE(v.starLabelTitle);
    // No section below the first title exists yet, and the rating and review controls are left for
    // an owner to assign.
    EXPECT_FALSE(v.goodBtn);
    // The pager's reference rectangle is made on first use and never shown.
    EXPECT_EQ(v.headerImageView()->frame(), (gfx::Rect{0, 0, t.W, t.P}));
    EXPECT_FALSE(v.headerImageView()->superview());
}

TEST(OlderProductViewTest, SectionsInOrderStackBelowEachOther) {
    ViewHarness t;
    auto& v = *t.view;
    v.setFeaturesString("一段描述。");
    v.setHouseString("产权证齐全。");
    v.setMapString("北京市朝阳区建国路77号");
    v.setFacilitiesString("地铁1号线。");

    // Text labels sit 16 below their titles, inset to x 18 and 36 narrower than the view.
    EXPECT_EQ(v.featuresLabel()->frame().minY(), bottom(*v.featuresTitle()) + 16);
    EXPECT_EQ(v.featuresLabel()->frame().minX(), 18);
    EXPECT_EQ(v.featuresLabel()->frame().width(), t.W - 36);
    EXPECT_GT(v.featuresLabel()->frame().height(), 0);
    // The features text has line spacing 5, while the address below has none.
    EXPECT_EQ(v.featuresLabel()->lineSpacing(), 5);
    EXPECT_EQ(v.houseImageView()->frame(), (gfx::Rect{25, bottom(*v.featuresLabel()) + 15, 28, 28}));
    EXPECT_EQ(v.houseTitle()->text(), "相关文件");
    EXPECT_EQ(v.houseTitle()->frame().minY(), bottom(*v.featuresLabel()) + 19);
    EXPECT_EQ(v.houseLabel()->frame().minY(), bottom(*v.houseTitle()) + 16);
    EXPECT_EQ(v.trafficTitle()->text(), "项目地点");
    EXPECT_EQ(v.mapView()->frame(), (gfx::Rect{16, bottom(*v.trafficTitle()) + 15, t.W - 36, 200}));
    EXPECT_EQ(v.mapView()->mapType(), kitviews::MapType::standard);
    // 243 is the map's 15 offset, plus its 200 height, plus a 28 gap under the map.
    EXPECT_EQ(v.mapLabel()->frame().minY(), bottom(*v.trafficTitle()) + 243);
    EXPECT_EQ(v.mapLabel()->lineSpacing(), 0);
    EXPECT_EQ(v.facilitiesImageView()->frame(), (gfx::Rect{25, bottom(*v.mapLabel()) + 15, 31, 26}));
    EXPECT_EQ(v.facilitiesLabel()->text(), "配套设施");
    EXPECT_EQ(v.facilLabel()->frame().minY(), bottom(*v.facilitiesLabel()) + 20);
    // A separator closes the facilities section, 20 below its text.
    EXPECT_EQ(v.separatorLine()->frame(), (gfx::Rect{18, bottom(*v.facilLabel()) + 20, t.W - 36, 1}));
}

TEST(OlderProductViewTest, SpacedTextsHaveRoomForEveryLine) {
    ViewHarness t;
    auto& v = *t.view;
    const std::string text = "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约90%，租约稳定。";
    v.setFeaturesString(text);
    v.setMapString(text);
    const double plain = zt::ToolOperationUi::getSizeWithStrWidthFont(text, t.W - 36, 14).height;
    ASSERT_GT(plain, 20) << "the text wraps";
    // Spaced text is sized with sizeThatFits, so it comes out taller than a plain measurement at
    // font 14.
    EXPECT_EQ(v.featuresLabel()->frame().height(), v.featuresLabel()->sizeThatFits({t.W - 36, 0}).height);
    EXPECT_GT(v.featuresLabel()->frame().height(), plain);
    // The address has no spacing, so its height equals the plain measurement.
    EXPECT_EQ(v.mapLabel()->frame().height(), plain) << "the address has no line spacing";
}

TEST(OlderProductViewTest, LaterTextsAreOnlyStored) {
    ViewHarness t;
    auto& v = *t.view;
    v.setFeaturesString("第一次");
    v.setMapString("甲地");
    v.setFacilitiesString("设施");
    const auto features = v.featuresLabel();
    const auto separator = v.separatorLine();
    v.setFeaturesString("第二次，更长的一段文字，足以换行，足以换行，足以换行，足以换行。");
    v.setMapString("乙地");
    v.setFacilitiesString("新设施");
    EXPECT_EQ(v.featuresString(), std::optional<std::string>("第二次，更长的一段文字，足以换行，足以换行，足以换行，足以换行。"));
    EXPECT_EQ(v.featuresLabel(), features);
    // The label object and its first text remain; only the stored string changed.
    EXPECT_EQ(v.featuresLabel()->text(), "第一次");
    EXPECT_EQ(v.mapString(), std::optional<std::string>("乙地"));
    EXPECT_EQ(v.mapLabel()->text(), "甲地");
    EXPECT_EQ(v.facilLabel()->text(), "设施");
    // The address and facilities labels also keep their first texts.
    EXPECT_EQ(v.separatorLine(), separator) << "one separator, not one per call";

    // An absent text keeps what was stored, except the address, which is stored as absent.
    v.setFeaturesString(std::nullopt);
    v.setMapString(std::nullopt);
    EXPECT_TRUE(v.featuresString());
    EXPECT_FALSE(v.mapString());
}

TEST(OlderProductViewTest, AbsentTextsAndSettersOutOfOrder) {
    ViewHarness t;
    auto& v = *t.view;
    // Absent features, documents and facilities build nothing.
    v.setFeaturesString(std::nullopt);
    v.setHouseString(std::nullopt);
    v.setFacilitiesString(std::nullopt);
    EXPECT_FALSE(v.featuresLabel());
    EXPECT_FALSE(v.houseLabel());
    EXPECT_FALSE(v.facilLabel());
    EXPECT_FALSE(v.separatorLine());

    // The address without text still builds its (empty, flat) label and the facilities heading,
    // here below the nearest section built: the first title.
    v.setMapString(std::nullopt);
    ASSERT_TRUE(v.mapLabel());
    EXPECT_EQ(v.mapLabel()->text(), "");
    EXPECT_EQ(v.mapLabel()->frame().height(), 0);
    // The 28 is the gap the address label normally keeps under the map; here it is kept under the
    // first title, because no map has been built.
    EXPECT_EQ(v.mapLabel()->frame().minY(), bottom(*v.featuresTitle()) + 28);
    EXPECT_EQ(v.facilitiesLabel()->text(), "配套设施");

    // Documents after the address: below the first title (its own heading was never built), and
    // the map comes with them.
    v.setHouseString("文件");
    // 16 is the usual gap under a title.
    EXPECT_EQ(v.houseLabel()->frame().minY(), bottom(*v.featuresTitle()) + 16);
    EXPECT_TRUE(v.mapView());
    v.setFacilitiesString("设施");
    // The facilities text now goes below the heading that setMapString built.
    EXPECT_EQ(v.facilLabel()->frame().minY(), bottom(*v.facilitiesLabel()) + 20);
}

struct Rating {
    const char* name;
    std::int32_t value;
    // For values from 1 to 5, the expected text is the number followed by 星.
    const char* shown;  // nullptr: the label keeps its text
};

class OlderProductRatings : public ::testing::TestWithParam<Rating> {};

TEST_P(OlderProductRatings, OneToFiveShowStarsOthersAreOnlyStored) {
    const Rating& c = GetParam();
    ViewHarness t;
    auto& v = *t.view;
    // Without labels every setter only stores.
    v.setStartNumber(c.value);
    v.setDescriptNumber(c.value);
    v.setCommunicateNumber(c.value);
    v.setMoreNumber(c.value);
    EXPECT_EQ(v.startNumber(), c.value);
    EXPECT_EQ(v.moreNumber(), c.value);

    v.starLabelTitle = ui::View::create<ui::Label>();
    v.descripStarLabel = ui::View::create<ui::Label>();
    v.communicateStarLabel = ui::View::create<ui::Label>();
    v.moreStarLabel = ui::View::create<ui::Label>();
    // Each label gets a marker text, so a label that was never set can be told apart from one that
    // was.
    for (const auto& label : {v.starLabelTitle, v.descripStarLabel, v.communicateStarLabel, v.moreStarLabel}) {
        label->setText("before");
    }
    v.setStartNumber(c.value);
    v.setDescriptNumber(c.value);
    v.setCommunicateNumber(c.value);
    v.setMoreNumber(c.value);
    const std::string expected = c.shown ? c.shown : "before";
    EXPECT_EQ(v.starLabelTitle->text(), expected);
    EXPECT_EQ(v.descripStarLabel->text(), expected);
    EXPECT_EQ(v.communicateStarLabel->text(), expected);
    EXPECT_EQ(v.moreStarLabel->text(), expected);
    // The stored values always equal the input, negatives and INT_MAX included.
    EXPECT_EQ(v.descriptNumber(), c.value);
    EXPECT_EQ(v.communicateNumber(), c.value);
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Table, OlderProductRatings,
                         ::testing::Values(Rating{"Zero", 0, nullptr}, Rating{"One", 1, "1星"}, Rating{"Three", 3, "3星"},
                                           Rating{"Five", 5, "5星"}, Rating{"Six", 6, nullptr},
                                           Rating{"Negative", -1, nullptr}, Rating{"Largest", INT_MAX, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OlderProductViewTest, PagerAsInTheNewerView) {
    ViewHarness t;
    auto& v = *t.view;
    v.reloadHeadImageList({""});
    EXPECT_EQ(v.listArray().size(), 1u);
    // A list holding one empty string counts as one picture and hides both arrows, unlike the
    // placeholder list, which shows them.
    EXPECT_TRUE(v.backImageView()->isHidden());
    EXPECT_TRUE(v.leftImageView()->isHidden());
    v.reloadHeadImageList({"http://h/a.png", "http://h/b.png", "http://h/c.png"});
    EXPECT_FALSE(v.backImageView()->isHidden());
    EXPECT_FALSE(v.leftImageView()->isHidden());
    v.BackForDetails();
    // From the first of three, back wraps to the last, index 2, and the list moves to 2 * W along
    // y.
    EXPECT_EQ(v.index(), 2u);
    EXPECT_EQ(v.tableListView()->contentOffset().y, 2 * t.W);
    v.toNextImage();
    // Next from the last picture wraps to 0.
    EXPECT_EQ(v.index(), 0u);
    EXPECT_EQ(v.tableListView()->contentOffset().y, 0);
}

// A new list of pictures, given while the pager shows the third of three: the page and the count
// stay as they are, unless the new list has no third page (then it starts on its first).
struct NewList {
    const char* name;
    std::vector<std::string> list;
    // The picture count expected after the new list.
    std::size_t pictures;
    // The expected index; the list's offset is this index times W.
    std::size_t index;
    // Whether both arrows are expected to show.
    bool arrows;
    // The index expected after one toNextImage.
    std::size_t afterNext;
};

class OlderProductNewLists : public ::testing::TestWithParam<NewList> {};

TEST_P(OlderProductNewLists, KeepThePageWhereTheyHaveIt) {
    const NewList& c = GetParam();
    ViewHarness t;
    auto& v = *t.view;
    v.reloadHeadImageList({"http://h/a.png", "http://h/b.png", "http://h/c.png"});
    v.BackForDetails();
    ASSERT_EQ(v.index(), 2u);

    v.reloadHeadImageList(c.list);
    EXPECT_EQ(v.listArray().size(), c.pictures);
    EXPECT_EQ(v.index(), c.index);
    // The offset always follows the kept index, so the page shown and the count agree.
    EXPECT_EQ(v.tableListView()->contentOffset().y, static_cast<double>(c.index) * t.W);
    EXPECT_EQ(v.backImageView()->isHidden(), !c.arrows);
    EXPECT_EQ(v.leftImageView()->isHidden(), !c.arrows);
    v.toNextImage();
    EXPECT_EQ(v.index(), c.afterNext) << "the next tap counts from the index kept";
    EXPECT_EQ(v.tableListView()->contentOffset().y, static_cast<double>(c.afterNext) * t.W);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OlderProductNewLists,
    ::testing::Values(
        NewList{"Longer", {"http://h/w.png", "http://h/x.png", "http://h/y.png", "http://h/z.png"}, 4, 2, true, 3},
        NewList{"SameLength", {"http://h/x.png", "http://h/y.png", "http://h/z.png"}, 3, 2, true, 0},
        NewList{"EmptyChangesNothing", {}, 3, 2, true, 0},
        NewList{"ShorterStartsOnItsFirstPage", {"http://h/x.png", "http://h/y.png"}, 2, 0, true, 1},
        NewList{"OnePictureStartsOnItAndHidesTheArrows", {"http://h/x.png"}, 1, 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
