/*
 * Shows the product a project was launched on. The view is made lazily and added in viewDidLoad,
 * then refilled from a description request each time the screen will appear. The reply holds the
 * controller only weakly, so it is dropped if the controller is gone. The description's pictures
 * are swapped for the project's before the view gets it.
 */
#include "projects/launch/BeganChipsViewController.h"

#include "platform/ui/Screen.h"
#include "projects/catalogue/BeganChipView.h"
#include "projects/catalogue/ProductDescriptionRequest.h"

namespace zt {

BeganChipsViewController::BeganChipsViewController(CrowdInfoModel project) : crowdModel(std::move(project)) {}

BeganChipsViewController::~BeganChipsViewController() = default;

// Made on first use, as wide as the screen and 64 points shorter than it; later calls return the
// same view.
const std::shared_ptr<BeganChipView>& BeganChipsViewController::beganView() {
    if (!beganView_) {
        const gfx::Size screen = ui::Screen::main().size();
        beganView_ = BeganChipView::make(gfx::Rect{0, 0, screen.width, screen.height - 64});
    }
    return beganView_;
}

void BeganChipsViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("发起众筹");
    view()->setBackgroundColor(gfx::Color::white());
    // Going through the accessor makes the view exist before it is added.
    view()->addSubview(beganView());
}

void BeganChipsViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // A request goes out on each appearance, not only the first.
    getConpouInformationWithNetWorkRequest();
}

void BeganChipsViewController::getConpouInformationWithNetWorkRequest() {
    // The reply keeps only a weak reference, so a pending request never keeps a closed screen
    // alive.
    std::weak_ptr<BeganChipsViewController> weak = sharedAs<BeganChipsViewController>();
    // Sending stores the new ticket in ticket_, replacing the one from the previous appearance.
    ticket_ = ProductDescriptionRequest::send(sharedAs<ZQViewController>(), crowdModel.sku_id,
                                              [weak](const discriptionModel& description) {
                                                  auto self = weak.lock();
                                                  if (!self) return;
                                                  // The project's pictures, not the product's.
                                                  discriptionModel shown = description;
                                                  shown.picurl = self->crowdModel.picurl;
                                                  self->getConpouDiscriptionWithModel(shown);
                                              });
}

// Passes the description straight to the view.
void BeganChipsViewController::getConpouDiscriptionWithModel(const discriptionModel& description) {
    beganView()->updataWithModel(description);
}

}  // namespace zt
