#include "platform/shell/Headless.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleViewsProbe, segments) {
    shell::Headless h;
    h.installManualClock();
    auto root = ui::View::create();
    h.setRootView(root);
    auto control = ui::View::create<ui::SegmentedControl>(gfx::Rect{20, 100, 300, 40});
    for (int i = 0; i < 3; ++i) control->insertSegmentWithTitle(std::string("S") + char('0' + i), i);
    control->setSelectedSegmentIndex(0);
    root->addSubview(control);
    h.window()->layoutIfNeeded();
    for (const auto& v : shell::visibleViews(*h.window())) std::printf("%s\n", shell::toJson(v).c_str());
}

TEST(VisibleViews, AFieldsClearButtonIsNamedWhileItShows) {
    shell::Headless h;
    h.installManualClock();
    auto root = ui::View::create();
    h.setRootView(root);
    auto field = ui::View::create<ui::TextField>(gfx::Rect{20, 100, 300, 40});
    field->setClearButtonMode(ui::TextFieldViewMode::always);
    root->addSubview(field);
    EXPECT_FALSE(shell::showsText(*h.window(), ui::TextField::clearButtonAccessibilityLabel)) << "nothing to clear";

    field->setText("13800000001");
    ASSERT_TRUE(h.tapText(ui::TextField::clearButtonAccessibilityLabel));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(shell::showsText(*h.window(), ui::TextField::clearButtonAccessibilityLabel));
}

}  // namespace
