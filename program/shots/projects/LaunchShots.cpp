// The launch form against the sandbox, logged in: the empty form, and the date panel up for the
// start date.
#include "platform/ui/NavigationController.h"
#include "program/fixture/Shot.h"
#include "projects/launch/StartUpCrowdView.h"
#include "projects/launch/StartUpCrowdViewController.h"

#include <memory>

namespace {

// The login's result is ignored, so the form is pushed even if it fails. The product's fixed sku,
// name and dates fill the form, and advancing 1 waits out the push.
std::shared_ptr<zt::StartUpCrowdViewController> showForm(fixture::ScreenFixture& f) {
    f.logIn(fixture::verifiedUser());
    zt::CrowdBeganListModel product;
    product.sku_id = "SKU0001";
    product.name = "杭州西溪·紫桐湿地度假公寓";
    product.createDate = "2025-11-08";
    product.expiryDate = "2036-12-10";
    auto form = std::make_shared<zt::StartUpCrowdViewController>();
    form->setModel(product);
    f.push(form);
    f.h().advance(1);
    return form;
}

[[maybe_unused]] const bool formShot = fixture::addShot("launch-form", [](fixture::ScreenFixture& f) { showForm(f); });

// Types a title, then fires the start button's touch-up action as a tap would, raising the date
// panel; advancing 1 lets the panel finish sliding in.
[[maybe_unused]] const bool panelShot = fixture::addShot("launch-date-panel", [](fixture::ScreenFixture& f) {
    auto form = showForm(f);
    form->startView()->inputTitle()->setText("湖景公寓第一期");
    form->startView()->startBtn()->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    f.h().advance(1);
});

}  // namespace
