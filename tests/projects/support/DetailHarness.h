#pragma once
// The project detail in the screen fixture, against the in-process sandbox gateway: the sample
// rows come from the home list's service, the detail is shown as the root of a stack of its own
// (or pushed on the home tab's), and its toasts are read from the progress boxes in its view.

#include "net/CrowdInfoModel.h"
#include "program/fixture/ScreenFixture.h"
#include "projects/detail/detailsViewController.h"
#include "sandbox/services/ProjectServices.h"

#include <memory>
#include <string>
#include <vector>

namespace projects_test {

class DetailHarness {
public:
    explicit DetailHarness(fixture::Options options = {});

    fixture::ScreenFixture f;

    // Every project of the home list, in its order (open ones first, newest first).
    std::vector<zt::CrowdInfoModel> homeRows();
    // The open project at `row` of the home list, newest first.
    zt::CrowdInfoModel openRow(int row);
    // A project of the detail's sample data, and the first project in that status.
    zt::CrowdInfoModel sample(sandbox::DetailSample sample);
    zt::CrowdInfoModel firstWithStatus(const std::string& status);

    // The detail for the row as the root of its own stack; waits for both replies.
    std::shared_ptr<zt::detailsViewController> show(const zt::CrowdInfoModel& row);
    // Waits until neither request of the last appearance is pending (a delayed reply waits for
    // the clock to move).
    bool settle(double seconds = 20, bool moveClock = false);
    // Scrolls the view into sight and taps it the way a finger does.
    bool tap(ui::View& view);

    // The toasts in the detail's view; waiting moves the clock (screens close meanwhile).
    std::vector<std::string> toasts();
    bool waitForToast(const std::string& text, double seconds = 10);

    std::shared_ptr<zt::detailsViewController> detail;

private:
    std::vector<zt::CrowdInfoModel> rows_;
};

}  // namespace projects_test
