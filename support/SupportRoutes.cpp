/*
 * Gives each support route a builder that makes a new screen on every call. The confirmation route
 * takes a project record, the sureViewController route takes a share text that it stores in
 * numberString, and the other two take nothing.
 */
#include "support/SupportRoutes.h"

#include "app/Routes.h"
#include "support/SureSpurtViewController.h"
#include "support/older/GoPayViewScreen.h"
#include "support/older/PayViewController.h"
#include "support/older/sureViewController.h"

#include <memory>

namespace zt {

void registerSupportRoutes() {
    routes::SureSpurtViewController.set(
        [](const CrowdDetailInfoModel& project) { return std::make_shared<SureSpurtViewController>(project); });
    routes::sureViewController.set([](const std::string& shares) {
        auto screen = std::make_shared<zt::sureViewController>();
        screen->numberString = shares;
        return screen;
    });
    routes::PayViewController.set([] { return std::make_shared<zt::PayViewController>(); });
    routes::GoPayView.set([] { return std::make_shared<GoPayViewScreen>(); });
}

}  // namespace zt
