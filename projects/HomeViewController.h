#pragma once
// The home tab: the project list under the banner. For now only its title, which it sets itself
// when its view loads (the tab follows it).

#include "app/ZQViewController.h"

namespace zt {

class HomeViewController : public ZQViewController {
public:
    void viewDidLoad() override;
};

}  // namespace zt
