// The feed's sample pictures through the real image cache from the sandbox over loopback: the
// first picture of each post comes from the object-storage host, and the rows and the detail's
// pictures take the heights of the pictures the sandbox serves.
#include "community/YouthListTableViewCell.h"
#include "community/YouthViewController.h"
#include "community/core/YouthLayout.h"
#include "community/core/YouthSampleData.h"
#include "community/detail/YouthDetailViewController.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "program/fixture/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class FeedPictures : public ::testing::Test {
protected:
    static fixture::Options options() {
        fixture::Options o;
        o.device = ui::DeviceProfile::phone320x568;
        return o;
    }
    void SetUp() override {
        kits::ImageLoader::Options cache;
        cache.folder = f.folder / "images";
        loader = kits::ImageLoader::create(cache);
        ui::ImageView::setDefaultImageLoader([l = loader](const std::string& url, std::function<void(gfx::PictureRef)> done) {
            l->load(url, std::move(done));
        });
    }
    void TearDown() override { ui::ImageView::setDefaultImageLoader({}); }

    // Waits for the pictures over loopback, laying the window out as the screen's frames would.
    bool until(const std::function<bool()>& done) {
        return f.waitUntil([&] {
            f.window().layoutIfNeeded();
            return done();
        });
    }

    fixture::ScreenFixture f{options()};
    std::shared_ptr<kits::ImageLoader> loader;
};

// The arithmetic behind the rows; it shares the suite (and so the fixture) of the served pictures.
TEST_F(FeedPictures, OnlyTheFirstAddressIsShownAndHeightsAreCutToWholePoints) {
    zt::YouthListModel post;
    EXPECT_EQ(zt::YouthLayout::firstPictureAddress(post), std::nullopt);
    post.imagestr = "";
    EXPECT_EQ(zt::YouthLayout::firstPictureAddress(post), std::nullopt);
    post.imagestr = "http://h/a.png;http://h/b.png;http://h/c.png";
    EXPECT_EQ(zt::YouthLayout::firstPictureAddress(post), "http://h/a.png");

    EXPECT_DOUBLE_EQ(zt::YouthLayout::displayHeight(320, {640, 320}), 160);
    EXPECT_DOUBLE_EQ(zt::YouthLayout::displayHeight(320, {1024, 900}), 281.25);
    EXPECT_DOUBLE_EQ(zt::YouthLayout::displayHeight(320, {0, 900}), 0);
    EXPECT_EQ(zt::YouthLayout::wholePoints(281.25), 281);
    EXPECT_EQ(zt::YouthLayout::wholePoints(281.999), 281);
    EXPECT_EQ(zt::YouthLayout::wholePoints(160), 160);
}

TEST_F(FeedPictures, TheRowsTakeTheHeightOfTheServedPicture) {
    ASSERT_TRUE(f.hasGateway());
    EXPECT_EQ(zt::YouthSampleData::pictureHost(), f.gateway().baseUrl());
    auto feed = std::make_shared<zt::YouthViewController>();
    f.showAlone(feed);
    // "/test/logo/logo3.png" is 640 x 480: 240 points high at the full 320-point width.
    ASSERT_TRUE(until([&] { return feed->dataList[0]->height == 240; }));
    ASSERT_TRUE(until([&] {
        return feed->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height() == 240 + 156;
    }));
    auto row = std::dynamic_pointer_cast<zt::YouthListTableViewCell>(
        feed->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->contImageView()->height(), 240);
    EXPECT_EQ(row->contImageView()->picture()->size(), (gfx::Size{640, 480}));

    // The detail's pictures take their own aspects: 750 x 300 and 608 x 316 below the first.
    auto detail = std::make_shared<zt::YouthDetailViewController>();
    detail->setModel(feed->dataList[0]);
    f.showAlone(detail);
    auto header = detail->headerView();
    ASSERT_TRUE(until([&] { return header->picture(2)->height() == 128; }));
    ASSERT_TRUE(until([&] { return header->picture(1)->height() != 320; }));
    EXPECT_DOUBLE_EQ(header->picture(0)->height(), 240);
    EXPECT_DOUBLE_EQ(header->picture(1)->height(), 320.0 * 316 / 608);
    EXPECT_DOUBLE_EQ(header->picture(2)->y(), 240 + 5 + 320.0 * 316 / 608 + 5);
}

}  // namespace
