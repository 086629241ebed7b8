#pragma once
// The community feed in a navigation stack of its own on a 320 x 568 screen (layout scale 1), its
// pictures answered by the test through a PictureDesk.

#include "community/YouthListTableViewCell.h"
#include "community/YouthViewController.h"
#include "program/fixture/ScreenFixture.h"
#include "tests/community/support/PictureDesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace community_test {

inline fixture::Options smallScreen() {
    fixture::Options options;
    options.device = ui::DeviceProfile::phone320x568;
    options.gateway = false;
    return options;
}

class FeedScreen : public ::testing::Test {
protected:
    void SetUp() override {
        feed = std::make_shared<zt::YouthViewController>();
        f.showAlone(feed);
        settle();
    }

    // Runs what is due now: layout and the reloads the picture loads asked for.
    void settle() {
        f.h().runUntilIdle();
        f.window().layoutIfNeeded();
        f.h().runUntilIdle();
    }
    ui::TableView& table() { return *feed->tableView(); }
    std::shared_ptr<zt::YouthListTableViewCell> row(int i) {
        return std::dynamic_pointer_cast<zt::YouthListTableViewCell>(
            table().cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0)));
    }
    double rowHeight(int i) { return table().rectForRowAtIndexPath(ui::IndexPath::forRow(i, 0)).height(); }
    // The feed shows again, as when a screen pushed above it is popped.
    void appearAgain() {
        auto stack = feed->navigationController();
        stack->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();
        stack->popViewController(false);
        settle();
    }
    std::string firstPicture() const { return zt::YouthLayout::firstPictureAddress(*feed->dataList[0]).value_or(""); }

    fixture::ScreenFixture f{smallScreen()};
    // After the fixture, which hands image views the real loader.
    PictureDesk desk;
    std::shared_ptr<zt::YouthViewController> feed;
};

}  // namespace community_test
