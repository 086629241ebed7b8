#pragma once
// A plain screen around the older friends'-help payment view, so that a route can show it: no
// screen of the program creates the view.

#include "app/ZQViewController.h"

#include <memory>

namespace zt {

class GoPayView;

class GoPayViewScreen : public ZQViewController {
public:
    GoPayViewScreen();
    ~GoPayViewScreen() override;

    const std::shared_ptr<GoPayView>& payView() const { return payView_; }
    void viewDidLoad() override;

private:
    std::shared_ptr<GoPayView> payView_;
};

}  // namespace zt
