// The guide: its three pages as a first start shows them, and the launch picture with its spinner
// that later starts show while the silent login runs. Built without the user defaults and without
// a login request, so that the shots look the same on every machine.
#include "guide/yindaoViewController.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"

#include <memory>

namespace shell::shots {
namespace {

class GuidePagesOnly : public zt::yindaoViewController {
public:
    void viewDidLoad() override { showGuidePages(); }
};

class LaunchPictureOnly : public zt::yindaoViewController {
public:
    void viewDidLoad() override { showLaunchPicture(); }
};

void showGuidePage(Headless& h, int page) {
    auto guide = std::make_shared<GuidePagesOnly>();
    ui::setRootViewController(*h.window(), guide);
    h.runUntilIdle();
    guide->introView->scrollView()->setContentOffset({page * h.size().width, 0});
}

void buildLaunch(Headless& h) {
    ui::setRootViewController(*h.window(), std::make_shared<LaunchPictureOnly>());
    // Part-way through the spinner's turn.
    h.advance(0.3);
}

[[maybe_unused]] const bool page1Registered = add("app-guide-page-1", [](Headless& h) { showGuidePage(h, 0); });
[[maybe_unused]] const bool page2Registered = add("app-guide-page-2", [](Headless& h) { showGuidePage(h, 1); });
[[maybe_unused]] const bool page3Registered = add("app-guide-page-3", [](Headless& h) { showGuidePage(h, 2); });
[[maybe_unused]] const bool launchRegistered = add("app-launch", buildLaunch);

}  // namespace
}  // namespace shell::shots
