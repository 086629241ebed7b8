// The community feed on the screen fixture: its rows and their texts, the posts each appearance
// adds, the filter strip (collapsing, its two pages, one selection per page), the row heights that
// follow the pictures as they arrive, and the tap that opens a post's detail.
#include "community/core/YouthLayout.h"
#include "community/core/YouthSampleData.h"
#include "community/detail/YouthDetailViewController.h"
#include "tests/community/support/FeedScreen.h"

#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using community_test::FeedScreen;
using community_test::PictureDesk;
using ui::IndexPath;

// The placeholder "图片加载失败" (twice as wide as high) at the full 320-point width, and the panel.
constexpr double kPlaceholderRow = 160 + 156;

TEST_F(FeedScreen, TheFirstAppearanceListsTenPostsWithTheirTexts) {
    ASSERT_EQ(feed->dataList.size(), 10u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
    EXPECT_EQ(table().tag(), zt::YouthViewController::tableTag);

    auto first = row(0);
    auto second = row(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->model, feed->dataList[0]);
    EXPECT_EQ(first->typeLabel()->text(), "推荐");
    EXPECT_EQ(first->titleLabel()->text(), "星球大战");
    EXPECT_EQ(first->contentLabel()->text(), zt::YouthSampleData::longContent());
    EXPECT_EQ(second->contentLabel()->text(), "星球大战");
    EXPECT_EQ(first->nickLabel()->text(), zt::YouthSampleData::postNickName);
    EXPECT_TRUE(f.showsText("10个评论"));
    // The avatar is an asset name, no address: the placeholder stays.
    EXPECT_NE(first->headImage()->picture(), nullptr);
    EXPECT_EQ(first->headImage()->picture(), gfx::Assets::named("people"));
    // Until its picture is known, a row is as high as the placeholder at the full width.
    EXPECT_DOUBLE_EQ(rowHeight(0), kPlaceholderRow);
    EXPECT_DOUBLE_EQ(first->contImageView()->height(), 160);
    EXPECT_DOUBLE_EQ(first->panView()->y(), 160);
    EXPECT_DOUBLE_EQ(first->backView()->height(), 160 + 133 + 10);
}

TEST_F(FeedScreen, EveryAppearanceAppendsTenPostsThatTheTableShowsAndTheStripKeepsItsState) {
    auto strip = feed->itemView();
    ASSERT_TRUE(f.h().tap(*strip->openBtn()));
    auto items = strip->firstView()->collectionView();
    settle();
    auto owner = items->cellForItemAtIndexPath(IndexPath::forItem(1, 0));
    ASSERT_TRUE(owner);
    ASSERT_TRUE(f.h().tap(*owner));

    appearAgain();
    ASSERT_EQ(feed->dataList.size(), 20u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 20);
    table().scrollToRowAtIndexPath(IndexPath::forRow(19, 0), ui::TableViewScrollPosition::bottom, false);
    settle();
    auto last = row(19);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->model, feed->dataList[19]);
    EXPECT_EQ(last->contentLabel()->text(), "星球大战");

    // The pages keep the lists and the selection of the first appearance.
    const auto& first = strip->firstView()->dataList();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0]->isSelected);
    EXPECT_TRUE(first[1]->isSelected);
    EXPECT_EQ(strip->secondView()->dataList().size(), 1u);
    EXPECT_TRUE(strip->openBtn()->isSelected());
    EXPECT_DOUBLE_EQ(strip->y(), 0);
}

TEST_F(FeedScreen, TheOpenButtonSlidesTheStripOpenAndClosed) {
    auto strip = feed->itemView();
    // Over the table's top, collapsed to the 25-point band of its open button.
    ASSERT_EQ(feed->view()->subviews().back(), strip);
    EXPECT_DOUBLE_EQ(strip->frame().maxY(), 25);
    EXPECT_DOUBLE_EQ(strip->height(), 215);
    EXPECT_FALSE(strip->openBtn()->isSelected());

    ASSERT_TRUE(f.h().tap(*strip->openBtn()));
    EXPECT_TRUE(strip->openBtn()->isSelected());
    EXPECT_DOUBLE_EQ(strip->y(), 0);
    EXPECT_TRUE(f.showsText("业主"));

    ASSERT_TRUE(f.h().tap(*strip->openBtn()));
    EXPECT_FALSE(strip->openBtn()->isSelected());
    EXPECT_DOUBLE_EQ(strip->y(), -190);
}

TEST_F(FeedScreen, ThePageCirclesLeadToTheOtherPageAndSwitchWhenTheScrollRests) {
    auto strip = feed->itemView();
    ASSERT_TRUE(f.h().tap(*strip->openBtn()));
    auto pages = strip->scrollview();
    EXPECT_FALSE(strip->leftView()->isHidden());
    EXPECT_TRUE(strip->rightView()->isHidden());
    EXPECT_EQ(strip->leftBtn()->tag(), 1101);
    EXPECT_EQ(strip->rightBtn()->tag(), 1102);

    ASSERT_TRUE(f.h().tap(*strip->leftBtn()));
    f.h().advance(0.5);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, 320);
    EXPECT_TRUE(strip->leftView()->isHidden());
    EXPECT_FALSE(strip->rightView()->isHidden());

    // Half of the right circle lies past the screen's edge: the finger lands on the half in view.
    const gfx::Rect right = strip->rightView()->convertRectTo(strip->rightView()->bounds(), nullptr);
    f.h().tapAt({(right.minX() + 320) / 2, right.midY()});
    f.h().advance(0.5);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, 0);
    EXPECT_FALSE(strip->leftView()->isHidden());
    EXPECT_TRUE(strip->rightView()->isHidden());

    // By hand: the circles switch once the page has settled.
    f.h().drag({280, 95}, {60, 95});
    f.h().advance(1);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x, 320);
    EXPECT_TRUE(strip->leftView()->isHidden());
    EXPECT_FALSE(strip->rightView()->isHidden());
}

TEST_F(FeedScreen, EachPageKeepsOneSelectionAndTheAddItemTakesNone) {
    auto strip = feed->itemView();
    ASSERT_TRUE(f.h().tap(*strip->openBtn()));
    settle();
    auto grid = strip->firstView()->collectionView();
    const auto& owners = strip->firstView()->dataList();
    auto cell0 = grid->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
    auto cell1 = grid->cellForItemAtIndexPath(IndexPath::forItem(1, 0));
    ASSERT_TRUE(cell0 && cell1);
    EXPECT_DOUBLE_EQ(cell0->borderWidth(), 1);
    EXPECT_EQ(cell0->borderColor(), gfx::Color::red());
    EXPECT_DOUBLE_EQ(cell1->borderWidth(), 0);

    for (int tap = 0; tap < 2; ++tap) {  // the second tap hits the item already selected
        SCOPED_TRACE(tap);
        ASSERT_TRUE(f.h().tap(*cell1));
        EXPECT_FALSE(owners[0]->isSelected);
        EXPECT_TRUE(owners[1]->isSelected);
        EXPECT_DOUBLE_EQ(cell0->borderWidth(), 0);
        EXPECT_DOUBLE_EQ(cell1->borderWidth(), 1);
        EXPECT_EQ(cell1->borderColor(), gfx::Color::red());
    }

    ASSERT_TRUE(f.h().tap(*strip->leftBtn()));
    f.h().advance(0.5);
    auto addCell = std::dynamic_pointer_cast<zt::YouthItemCell>(
        strip->secondView()->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_TRUE(addCell);
    // The add item: its picture over the whole item, no caption band, rounded less.
    EXPECT_TRUE(addCell->backView()->isHidden());
    EXPECT_TRUE(addCell->titleLabel()->isHidden());
    EXPECT_EQ(addCell->imageView()->frame(), addCell->bounds());
    EXPECT_DOUBLE_EQ(addCell->cornerRadius(), 5);
    ASSERT_TRUE(f.h().tap(*addCell));
    EXPECT_FALSE(strip->secondView()->dataList()[0]->isSelected);
    EXPECT_FALSE(strip->secondView()->lastIndexPath().has_value());
    EXPECT_DOUBLE_EQ(addCell->borderWidth(), 0);
    // The first page's selection is its own.
    EXPECT_TRUE(owners[1]->isSelected);
}

TEST_F(FeedScreen, APicturesArrivalGivesTheRowsTheirFinalHeight) {
    const std::string url = firstPicture();
    ASSERT_TRUE(desk.waiting(url));
    // 320 x 900 / 1024 = 281.25 points, stored as 281.
    desk.answer(url, gfx::Size{1024, 900});
    settle();
    EXPECT_EQ(feed->dataList[0]->height, 281);
    EXPECT_DOUBLE_EQ(rowHeight(0), 281 + 156);
    EXPECT_DOUBLE_EQ(rowHeight(1), 281 + 156);
    auto first = row(0);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->contImageView()->height(), 281.25);
    EXPECT_DOUBLE_EQ(first->panView()->y(), 281.25);
    EXPECT_DOUBLE_EQ(first->backView()->height(), 281.25 + 133 + 10);
    EXPECT_EQ(first->contImageView()->picture()->size(), (gfx::Size{1024, 900}));

    // The same picture again (from the cache now) finds the height stored and changes nothing.
    table().reloadData();
    settle();
    EXPECT_EQ(feed->dataList[0]->height, 281);
    EXPECT_DOUBLE_EQ(rowHeight(0), 281 + 156);
}

TEST_F(FeedScreen, APictureThatCannotBeHadLeavesThePlaceholderAndItsHeight) {
    desk.fail(firstPicture());
    settle();
    // The height query stores the placeholder's height; the row shows the placeholder.
    EXPECT_EQ(feed->dataList[0]->height, 160);
    EXPECT_DOUBLE_EQ(rowHeight(0), kPlaceholderRow);
    EXPECT_EQ(row(0)->contImageView()->picture(), gfx::Assets::named("图片加载失败"));
}

TEST_F(FeedScreen, APostWithoutPicturesGetsTheFixedHeightAndAsksForNothing) {
    for (auto& post : feed->dataList) post->imagestr = "";
    feed->dataList[1]->imagestr.reset();
    desk.forget();
    table().reloadData();
    settle();
    EXPECT_TRUE(desk.asked().empty());
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rowHeight(i), 306);
        auto r = row(i);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->contImageView()->isHidden());
        EXPECT_DOUBLE_EQ(r->panView()->y(), 0);
        EXPECT_DOUBLE_EQ(r->backView()->height(), 133 + 10);
    }
}

TEST_F(FeedScreen, ALatePictureForAReusedRowChangesNothingAndEachRowFollowsItsOwnPost) {
    auto address = [](int i) { return "http://pictures.test/p" + std::to_string(i) + ".png"; };
    for (std::size_t i = 0; i < feed->dataList.size(); ++i) feed->dataList[i]->imagestr = address(static_cast<int>(i));
    table().reloadData();
    settle();
    auto reused = row(0);
    ASSERT_TRUE(reused);

    // Row 0 scrolls away before its picture comes; its row now shows a later post.
    table().setContentOffset({0, 2000});
    settle();
    ASSERT_FALSE(row(0));
    const auto visible = table().indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    ASSERT_NE(std::find_if(visible.begin(), visible.end(), [&](const IndexPath& p) { return row(p.row) == reused; }),
              visible.end());

    desk.answer(address(0), gfx::Size{600, 450});
    settle();
    for (const auto& p : visible) {
        SCOPED_TRACE(p.row);
        EXPECT_EQ(feed->dataList[static_cast<std::size_t>(p.row)]->height, 0);
        EXPECT_DOUBLE_EQ(row(p.row)->contImageView()->height(), 160);
        EXPECT_DOUBLE_EQ(rowHeight(p.row), kPlaceholderRow);
    }

    const int mine = visible.front().row;
    desk.answer(address(mine), gfx::Size{640, 480});
    settle();
    EXPECT_EQ(feed->dataList[static_cast<std::size_t>(mine)]->height, 240);
    EXPECT_DOUBLE_EQ(rowHeight(mine), 240 + 156);
    EXPECT_DOUBLE_EQ(row(mine)->contImageView()->height(), 240);
}

TEST_F(FeedScreen, HeightReportsReachOnlyRowsInView) {
    ASSERT_FALSE(row(9));
    feed->reloadCellHeight(IndexPath::forRow(9, 0), 123);
    feed->reloadCellHeight(IndexPath::forRow(0, 0), 123);
    settle();
    EXPECT_EQ(feed->dataList[9]->height, 0);
    EXPECT_EQ(feed->dataList[0]->height, 123);
    EXPECT_DOUBLE_EQ(rowHeight(0), 123 + 156);
}

TEST_F(FeedScreen, ATapOpensTheDetailOfThatVeryPost) {
    auto second = row(1);
    ASSERT_TRUE(second);
    ASSERT_TRUE(f.h().tap(*second));
    f.h().advance(0.5);
    auto detail = std::dynamic_pointer_cast<zt::YouthDetailViewController>(
        feed->navigationController()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model(), feed->dataList[1]);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    EXPECT_EQ(detail->dataList.size(), 10u);
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(detail->headerView()->model, feed->dataList[1]);
    EXPECT_EQ(detail->headerView()->titleLabel()->text(), "星球大战");
    EXPECT_EQ(detail->headerView()->desLabel()->text(), "星球大战");
    // Under the post's three pictures: its panel, then the comments.
    auto comments = detail->tableView();
    comments->setContentOffset({0, comments->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).minY() - 200});
    EXPECT_TRUE(f.showsText("2015-12-30"));
    EXPECT_TRUE(f.showsText(zt::YouthSampleData::commentNickName));
}

// --- The row alone ---

class RecordingFeed : public zt::reloadCellDelegate {
public:
    void reloadCellHeight(const IndexPath& indexPath, std::int64_t height) override {
        reports.push_back({indexPath, height});
    }
    std::vector<std::pair<IndexPath, std::int64_t>> reports;
};

TEST_F(FeedScreen, ARowReportsItsPicturesHeightOnlyWhileThePostHasNone) {
    auto listener = std::make_shared<RecordingFeed>();
    auto cell = std::make_shared<zt::YouthListTableViewCell>("cellbhg");
    auto post = zt::YouthSampleData::posts("http://row.test")[0];
    post->type = "热门";
    cell->model = post;
    cell->indexPath = IndexPath::forRow(4, 0);
    cell->setDelegate(listener);
    cell->layoutSubviews();
    // Filled: the post's own type replaces the tag's first text; only the first address is asked for.
    EXPECT_EQ(cell->typeLabel()->text(), "热门");
    EXPECT_EQ(cell->commentLabel()->text(), "10个评论");
    EXPECT_TRUE(desk.waiting("http://row.test/test/logo/logo3.png"));
    EXPECT_FALSE(desk.waiting("http://row.test/test/logo/logo2.png"));

    desk.answer("http://row.test/test/logo/logo3.png", gfx::Size{600, 300});
    ASSERT_EQ(listener->reports.size(), 1u);
    EXPECT_EQ(listener->reports[0], (std::pair<IndexPath, std::int64_t>{IndexPath::forRow(4, 0), 160}));
    EXPECT_DOUBLE_EQ(cell->contImageView()->height(), 160);
    EXPECT_DOUBLE_EQ(cell->panView()->y(), 160);
    EXPECT_DOUBLE_EQ(cell->backView()->height(), 160 + 133 + 10);

    post->height = 160;
    listener->reports.clear();
    cell->layoutSubviews();  // the picture comes from the cache at once
    EXPECT_TRUE(listener->reports.empty());
    EXPECT_DOUBLE_EQ(cell->contImageView()->height(), 160);
}

}  // namespace
