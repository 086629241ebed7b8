/*
 * Shows the figures view inside a scroll view 64 points shorter than the screen, with a content
 * height equal to the figures view's own height, so a taller layout scrolls.
 */
#include "projects/nibdetail/DetailsViewScreen.h"

#include "app/ScreenLayout.h"
#include "platform/ui/ScrollView.h"
#include "projects/nibdetail/detailsView.h"

namespace zt {

DetailsViewScreen::DetailsViewScreen(std::optional<CrowdDetailInfoModel> project) : project_(std::move(project)) {}

DetailsViewScreen::~DetailsViewScreen() = default;

void DetailsViewScreen::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("项目详情");
    view()->setBackgroundColor(gfx::Color::white());
    const auto screen = screenlayout::screen();
    scroll_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, screen.width, screen.height - 64});
    figures_ = detailsView::initWithFun();
    scroll_->addSubview(figures_);
    scroll_->setContentSize({screen.width, figures_->frame().height()});
    view()->addSubview(scroll_);
    // Without a project the figures view keeps the sample texts initWithFun put in.
    if (project_) figures_->showProject(*project_);
}

}  // namespace zt
