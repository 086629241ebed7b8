// A post's detail on the screen fixture: the header with the post's pictures, which take their own
// aspect as they arrive and move the comment list with them, the comment rows laid out from the
// sizes the comments carry, the comments each appearance adds, and the bars of the two screens.
#include "community/core/YouthLayout.h"
#include "community/core/YouthSampleData.h"
#include "community/detail/YouthCommentViewCell.h"
#include "community/detail/YouthDetailViewController.h"
#include "tests/community/support/FeedScreen.h"

#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using community_test::PictureDesk;
using community_test::smallScreen;
using ui::IndexPath;

// The sample posts are built on this host, so each picture address is kHost plus a path, and the
// PictureDesk answers or fails those addresses.
constexpr const char* kHost = "http://storage.test";

std::string address(const char* path) { return std::string(kHost) + path; }

class DetailScreen : public ::testing::Test {
protected:
    // Shows the detail of the post, in a stack of its own.
    void show(std::shared_ptr<zt::YouthListModel> shown) {
        // The model is set before the controller is shown. settle() then runs pending work and
        // lays out.
        post = std::move(shown);
        detail = std::make_shared<zt::YouthDetailViewController>();
        detail->setModel(post);
        f.showAlone(detail);
        settle();
    }
    // The first sample post carries three picture addresses.
    std::shared_ptr<zt::YouthListModel> samplePost() { return zt::YouthSampleData::posts(kHost)[0]; }
    // Runs queued work first and layout after, so frame changes made by arriving pictures are
    // applied before a test reads frames.
    void settle() {
        f.h().runUntilIdle();
        f.window().layoutIfNeeded();
    }
    zt::YouthDetailHeaderView& header() { return *detail->headerView(); }
    ui::TableView& table() { return *detail->tableView(); }
    // The dynamic cast yields null when the cell is not a comment cell, so callers assert on the
    // result.
    std::shared_ptr<zt::YouthCommentViewCell> row(int i) {
        return std::dynamic_pointer_cast<zt::YouthCommentViewCell>(
            table().cellForRowAtIndexPath(IndexPath::forRow(i, 0)));
    }
    // Uses the same sizing helper as the screen, so expected heights follow whatever the font
    // metrics give.
    static double textHeight(const std::string& text, double width, int size) {
        return zt::ToolOperationUi::getSizeWithStrWidthFont(text, width, size).height;
    }
    // The post's text in the header: 14 points, wrapped to 320 - 30.
    double postText() { return textHeight(post->content.value_or(""), 290, 14); }

    fixture::ScreenFixture f{smallScreen()};
    // After the fixture, which hands image views the real loader.
    PictureDesk desk;
    std::shared_ptr<zt::YouthListModel> post;
    std::shared_ptr<zt::YouthDetailViewController> detail;
};

// Each picture starts as a 320-point square with a 5-point gap: y = 0, 325, 650. Tags run from
// 333.
TEST_F(DetailScreen, ThePicturesStartAsSquaresOneUnderTheOther) {
    show(samplePost());
    ASSERT_EQ(header().pictureCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto picture = header().picture(i);
        EXPECT_EQ(picture->tag(), 333 + i);
        EXPECT_EQ(picture->frame(), (gfx::Rect{0, i * 325.0, 320, 320}));
        EXPECT_EQ(picture->picture(), gfx::Assets::named("图片加载失败-无"));
    }
    // logo1 belongs to the third picture, logo2 to the second and logo3 to the first, as the later
    // answers show.
    EXPECT_TRUE(desk.waiting(address("/test/logo/logo1.png")));
    EXPECT_EQ(header().typeLabel()->text(), "精选");
    EXPECT_EQ(header().titleLabel()->text(), "星球大战");
    // The panel sits at 3 × 320 + 2 × 5 = 970. The header is the pictures' extent plus 42 + text +
    // 28.
    EXPECT_DOUBLE_EQ(header().panView()->y(), 970);
    EXPECT_DOUBLE_EQ(header().height(), 960 + 10 + 42 + postText() + 28);
    EXPECT_EQ(table().tableHeaderView(), detail->headerView());
    // The first comment row starts exactly at the header's bottom.
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(IndexPath::forRow(0, 0)).minY(), header().height());

    // A picture that cannot be had keeps its square and the placeholder, and moves nothing.
    const double before = header().height();
    desk.fail(address("/test/logo/logo1.png"));
    settle();
    EXPECT_EQ(header().picture(2)->frame(), (gfx::Rect{0, 650, 320, 320}));
    EXPECT_EQ(header().picture(2)->picture(), gfx::Assets::named("图片加载失败-无"));
    EXPECT_DOUBLE_EQ(header().height(), before);
}

TEST_F(DetailScreen, AnArrivingPictureTakesItsAspectAndMovesWhatLiesBelowIt) {
    show(samplePost());
    const double before = header().height();
    // 640 x 320 at 320 wide is 160 high. The header shrinks by 160, and the third picture moves
    // from 650 to 325 + 160 + 5 = 490.
    desk.answer(address("/test/logo/logo2.png"), gfx::Size{640, 320});
    settle();
    EXPECT_EQ(header().picture(0)->frame(), (gfx::Rect{0, 0, 320, 320}));
    EXPECT_EQ(header().picture(1)->frame(), (gfx::Rect{0, 325, 320, 160}));
    EXPECT_EQ(header().picture(2)->frame(), (gfx::Rect{0, 490, 320, 320}));
    EXPECT_DOUBLE_EQ(header().height(), before - 160);
    // The table took the header again, and the comments moved up with it.
    EXPECT_EQ(table().tableHeaderView(), detail->headerView());
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(IndexPath::forRow(0, 0)).minY(), before - 160);

    // Later arrivals, in any order, move only what lies below them.
    desk.answer(address("/test/logo/logo1.png"), gfx::Size{320, 640});
    desk.answer(address("/test/logo/logo3.png"), gfx::Size{400, 100});
    settle();
    EXPECT_EQ(header().picture(0)->frame(), (gfx::Rect{0, 0, 320, 80}));
    EXPECT_EQ(header().picture(1)->frame(), (gfx::Rect{0, 85, 320, 160}));
    EXPECT_EQ(header().picture(2)->frame(), (gfx::Rect{0, 250, 320, 640}));
    EXPECT_DOUBLE_EQ(header().height(), 890 + 42 + postText() + 28);

}

// One row of the parameter table: the post's picture list, the pictures expected, and their extent
// above the panel.
struct HeaderCase {
    const char* name;
    std::optional<std::string> imagestr;
    int pictures;
    double picturesHeight;  // the pictures and their gaps above the panel
};

class DetailHeaderPictures : public DetailScreen, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(DetailHeaderPictures, ThePanelFollowsThePictures) {
    const auto& c = GetParam();
    auto p = samplePost();
    p->imagestr = c.imagestr;
    // The post's type is set here, yet the header's type label is expected to read "精选".
    p->type = "推荐";
    show(p);
    EXPECT_EQ(header().pictureCount(), c.pictures);
    EXPECT_DOUBLE_EQ(header().imagelistView()->height(), c.picturesHeight);
    EXPECT_DOUBLE_EQ(header().panView()->y(), c.picturesHeight);
    // The header is always the pictures' extent plus 70 plus the text height.
    EXPECT_DOUBLE_EQ(header().height(), c.picturesHeight + 70 + postText());
    EXPECT_EQ(header().typeLabel()->text(), "精选");
    if (c.pictures == 1) {
        EXPECT_EQ(header().picture(0)->frame(), (gfx::Rect{0, 0, 320, 320}));
        EXPECT_EQ(header().picture(0)->picture(), gfx::Assets::named("图片加载失败-无"));
    }
}

// No list gives no picture and a panel at 0. An empty list still yields one placeholder square,
// like a single address, and with one picture there is no gap. The case names become the test
// names.
INSTANTIATE_TEST_SUITE_P(Table, DetailHeaderPictures,
                         ::testing::Values(HeaderCase{"NoPictureList", std::nullopt, 0, 0},
                                           HeaderCase{"EmptyPictureList", "", 1, 320},
                                           HeaderCase{"OnePicture", "http://storage.test/one.png", 1, 320}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample post comes with ten comments.
TEST_F(DetailScreen, CommentRowsTakeTheSizesTheyCarry) {
    show(samplePost());
    ASSERT_EQ(detail->dataList.size(), 10u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
    // Bring the first comment into view under the header.
    table().scrollToRowAtIndexPath(IndexPath::forRow(0, 0), ui::TableViewScrollPosition::top, false);
    settle();
    auto comment = row(0);
    ASSERT_TRUE(comment);
    // Comment text wraps at 255.5 points in a 12-point font.
    const double t = textHeight(zt::YouthSampleData::commentContent(), 255.5, 12);
    // Row height = 46 (text top) + t + 10 + strip 1037 + 15.
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), t + 1108);
    EXPECT_EQ(comment->titleLabel()->text(), zt::YouthSampleData::commentNickName);
    EXPECT_EQ(comment->timeLabel()->text(), "2015-12-30");
    EXPECT_EQ(comment->headImageView()->picture(), gfx::Assets::named("people"));
    EXPECT_DOUBLE_EQ(comment->desLabel()->frame().minY(), 46);
    EXPECT_DOUBLE_EQ(comment->desLabel()->height(), t);

    auto strip = comment->imagelistView();
    EXPECT_FALSE(strip->isHidden());
    EXPECT_DOUBLE_EQ(strip->y(), 46 + t + 10);
    // Pictures stack from y 5 with 5-point gaps: 5 + 383.25 + 5 + 511 + 5 + 127.75 = 1037, the
    // strip's height.
    EXPECT_DOUBLE_EQ(strip->height(), 1037);
    ASSERT_EQ(comment->pictureCount(), 3);
    const double ys[] = {5, 393.25, 909.25}, hs[] = {383.25, 511, 127.75};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Comment picture tags start at 334, one above the header's 333.
        EXPECT_EQ(comment->picture(i)->tag(), 334 + i);
        EXPECT_EQ(comment->picture(i)->frame(), (gfx::Rect{0, ys[i], 255.5, hs[i]}));
    }

    // A picture of another aspect keeps the size the comment gave.
    desk.answer(zt::YouthSampleData::pictureHost() + "/test/logo/logo3.png", gfx::Size{100, 100});
    settle();
    EXPECT_EQ(row(0)->picture(0)->frame(), (gfx::Rect{0, 5, 255.5, 383.25}));
    EXPECT_EQ(row(0)->picture(0)->picture()->size(), (gfx::Size{100, 100}));
}

// resetScrollViewFrame shifts the pictures below the changed one by its height change, sets the
// strip to end at the last picture, and reports the row's index path and cell to the delegate.
TEST_F(DetailScreen, ARowReLaysItsStripBelowAChangedPictureAndReportsIt) {
    show(samplePost());
    table().scrollToRowAtIndexPath(IndexPath::forRow(1, 0), ui::TableViewScrollPosition::top, false);
    settle();
    auto comment = row(1);
    ASSERT_TRUE(comment);
    // The screen is each row's delegate, set with the row's place.
    EXPECT_EQ(comment->delegate(), std::static_pointer_cast<zt::refreshCellDelegate>(detail));
    EXPECT_EQ(comment->indexPath, IndexPath::forRow(1, 0));

    struct Recorder : zt::refreshCellDelegate {
        std::vector<std::pair<IndexPath, zt::YouthCommentViewCell*>> reports;
        void refreshCommentCellCell(const IndexPath& indexPath, zt::YouthCommentViewCell& cell) override {
            reports.emplace_back(indexPath, &cell);
        }
    };
    auto recorder = std::make_shared<Recorder>();
    // Replacing the detail as delegate sends the report to the test only.
    comment->setDelegate(recorder);
    ASSERT_EQ(comment->pictureCount(), 3);
    // The second picture grows by 100: the third follows it, the first stays.
    auto second = comment->picture(1);
    // 511 grows to 611. The third picture moves to 393.25 + 611 + 5 = 1009.25, and the strip ends
    // at 1009.25 + 127.75 = 1137.
    second->setHeight(611);
    comment->resetScrollViewFrame(*second);
    EXPECT_EQ(comment->picture(0)->frame(), (gfx::Rect{0, 5, 255.5, 383.25}));
    EXPECT_EQ(comment->picture(1)->frame(), (gfx::Rect{0, 393.25, 255.5, 611}));
    EXPECT_EQ(comment->picture(2)->frame(), (gfx::Rect{0, 1009.25, 255.5, 127.75}));
    EXPECT_DOUBLE_EQ(comment->imagelistView()->height(), 1137);
    ASSERT_EQ(recorder->reports.size(), 1u);
    EXPECT_EQ(recorder->reports[0].first, IndexPath::forRow(1, 0));
    EXPECT_EQ(recorder->reports[0].second, comment.get());

    // The last picture has none below it: only the strip's end moves.
    auto third = comment->picture(2);
    // 127.75 shrinks to 27.75 and the strip ends at 1009.25 + 27.75 = 1037. Each call reports, so
    // the count reaches two.
    third->setHeight(27.75);
    comment->resetScrollViewFrame(*third);
    EXPECT_EQ(comment->picture(2)->frame(), (gfx::Rect{0, 1009.25, 255.5, 27.75}));
    EXPECT_DOUBLE_EQ(comment->imagelistView()->height(), 1037);
    EXPECT_EQ(recorder->reports.size(), 2u);
}

TEST_F(DetailScreen, ACommentWithoutPicturesHidesTheStripOfTheRowItReuses) {
    show(samplePost());
    table().scrollToRowAtIndexPath(IndexPath::forRow(0, 0), ui::TableViewScrollPosition::top, false);
    settle();
    auto comment = row(0);
    ASSERT_TRUE(comment);
    ASSERT_FALSE(comment->imagelistView()->isHidden());

    // With no picture list and a short text, the reloaded row must hide the strip it still holds
    // from its earlier use.
    detail->dataList[0].commentPicUrl.reset();
    detail->dataList[0].commentContent = "顶";
    table().reloadData();
    settle();
    comment = row(0);
    ASSERT_TRUE(comment);
    const double t = textHeight("顶", 255.5, 12);
    EXPECT_TRUE(comment->imagelistView()->isHidden());
    // Without pictures the row is 46 + t + 25 = t + 71.
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), t + 71);
    EXPECT_DOUBLE_EQ(comment->height(), 46 + t + 25);
}

TEST_F(DetailScreen, EveryAppearanceAppendsTenComments) {
    show(samplePost());
    auto stack = detail->navigationController();
    // Pushing and popping another screen makes the detail appear again, and that appearance
    // appends ten more comments.
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    stack->popViewController(false);
    settle();
    EXPECT_EQ(detail->dataList.size(), 20u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 20);
    // The header kept its post and pictures.
    EXPECT_EQ(header().model, post);
    EXPECT_EQ(header().pictureCount(), 3);
}

// --- The bars of the feed and of the detail ---

class FeedToDetail : public community_test::FeedScreen {};

// The feed's bar is opaque with its own tint and background, and its table starts 64 points down.
// The detail makes the bar translucent with a clear picture and runs its table from y 0. Popping
// restores the feed's bar, clears the shadow, and the feed's reappearance brings its list to 20.
TEST_F(FeedToDetail, TheDetailRunsUnderAClearBarAndTheFeedTakesItsOwnBarBack) {
    auto bar = feed->navigationController()->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), gfx::Color::rgb(218, 216, 219));
    EXPECT_EQ(bar->tintColor(), gfx::Color::white());
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::white());
    EXPECT_EQ(bar->backgroundImage(), gfx::Assets::named("状态栏"));
    EXPECT_DOUBLE_EQ(table().convertRectTo(table().bounds(), nullptr).minY(), 64);

    ASSERT_TRUE(f.h().tap(*row(0)));
    // Half a second lets the push finish before the top controller is read.
    f.h().advance(0.5);
    settle();
    auto detail = std::dynamic_pointer_cast<zt::YouthDetailViewController>(
        feed->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(bar->backgroundImage(), gfx::Assets::named("透明栏"));
    EXPECT_EQ(bar->shadowImage(), gfx::Assets::named("透明栏"));
    // The comments' table starts at the top edge, under the bar.
    auto detailTable = detail->tableView();
    EXPECT_DOUBLE_EQ(detailTable->convertRectTo(detailTable->bounds(), nullptr).minY(), 0);

    feed->navigationController()->popViewController(false);
    settle();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->backgroundImage(), gfx::Assets::named("状态栏"));
    EXPECT_EQ(bar->shadowImage(), nullptr);
    EXPECT_DOUBLE_EQ(table().convertRectTo(table().bounds(), nullptr).minY(), 64);
    EXPECT_EQ(feed->dataList.size(), 20u);
}

}  // namespace
