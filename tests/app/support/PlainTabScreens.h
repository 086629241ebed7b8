#pragma once
// Plain screens in place of the tab bar's six screens, for tests that look at the containers and the
// hand-over rather than at the screens themselves; the real routes come back when it goes.

#include "app/Routes.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace app_test {

class PlainTabScreens {
public:
    PlainTabScreens() {
        for (auto* route : {&zt::routes::HomeViewController, &zt::routes::MyCroTableController,
                            &zt::routes::FriendViewController, &zt::routes::MyViewController,
                            &zt::routes::YouthViewController, &zt::routes::SellingViewController}) {
            scoped_.push_back(route->replaceForScope([] { return std::make_shared<ui::ViewController>(); }));
        }
    }

private:
    std::vector<zt::Route<>::Scoped> scoped_;
};

}  // namespace app_test
