#pragma once
// The home tab in the screen fixture, against the in-process sandbox gateway: pictures load
// through a real image loader into the fixture's folder, the other tabs are plain screens (what
// they do is not the home tab's business), and the pull controls are driven as a finger releases
// them.

#include "app/Routes.h"
#include "platform/kits/ImageLoader.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "program/fixture/ScreenFixture.h"
#include "projects/HomeViewController.h"
#include "projects/home/HeaderView.h"
#include "sandbox/Gateway.h"

#include <memory>
#include <string>
#include <vector>

namespace projects_test {

class HomeHarness {
public:
    explicit HomeHarness(fixture::Options options = {});
    ~HomeHarness();

    fixture::ScreenFixture f;
    std::shared_ptr<kits::ImageLoader> loader;

    // Shows the tab bar (the home tab comes first) and waits until the first page is in.
    std::shared_ptr<zt::HomeViewController> showHome();
    zt::HomeViewController& home() { return *home_; }
    ui::TableView& table() { return *home_->tableView(); }
    ui::RefreshHeader& header() { return *ui::RefreshHeader::attachedTo(table()); }
    ui::RefreshFooter& footer() { return *ui::RefreshFooter::attachedTo(table()); }

    // Waits until no list request is under way (real time; the clock moves only when asked).
    bool settle(double seconds = 20, bool moveClock = false);
    // The pull-down and the pull-up, released as a finger releases them; each waits for its reply.
    bool pullDown();
    bool pullUp();

    // The banner's page in view, -1 without a banner.
    int bannerShown();
    // Waits until every picture asked for has had its answer (a picture or nothing).
    bool picturesSettled(double seconds = 20);

private:
    std::vector<zt::Route<>::Scoped> plainTabs_;
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
    std::shared_ptr<zt::HomeViewController> home_;
};

}  // namespace projects_test
