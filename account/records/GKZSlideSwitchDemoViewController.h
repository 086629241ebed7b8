#pragma once
// The investment-records screen ("我的众筹"), which no screen of the program opens: two tabs over a
// slide-switch view, "进行中" and "已结清", each a GKZListViewController. It asks
// "morve.app.api.phone.payrecord" (plain values) for the logged-in user's records and keeps the
// list of a reply whose status is exactly "success" in `muArray`, which nothing shows; any other
// reply and a transport failure change nothing, and nothing goes out while nobody is logged in.
// Selecting a tab tells that tab's list it is the current view. Loading the screen turns the
// program's tab bar white.

#include "account/records/GKZListViewController.h"
#include "app/ZQViewController.h"
#include "net/GatewayCall.h"
#include "net/InvestmentRecordModel.h"
#include "platform/ui/SlideSwitchView.h"

#include <memory>
#include <vector>

namespace zt {

class GKZSlideSwitchDemoViewController : public ZQViewController, public ui::SlideSwitchViewDelegate {
public:
    static constexpr gfx::Color selectedTitleColor() { return gfx::Color::rgb(249, 218, 6); }
    static constexpr gfx::Color stripColor() { return gfx::Color::rgb(73, 186, 184); }

    GKZSlideSwitchDemoViewController();
    ~GKZSlideSwitchDemoViewController() override;

    void viewDidLoad() override;

    // False when nothing was sent (nobody logged in).
    bool getInvestmentRecordWithNetWOrkRequest();
    void getInvestmentRecordWithModel(const InvestmentRecordModel& model);
    bool requesting() const { return ticket_.pending(); }

    const std::shared_ptr<ui::SlideSwitchView>& slideSwitchView() const { return slideSwitchView_; }
    std::shared_ptr<GKZListViewController> vc1, vc2;
    std::vector<RaiseProjectModel> muArray;

    int numberOfTab(ui::SlideSwitchView& view) override;
    std::shared_ptr<ui::ViewController> slideSwitchViewViewOfTab(ui::SlideSwitchView& view, int index) override;
    void slideSwitchViewDidselectTab(ui::SlideSwitchView& view, int index) override;

private:
    std::shared_ptr<ui::SlideSwitchView> slideSwitchView_;
    GatewayTicket ticket_;
};

}  // namespace zt
