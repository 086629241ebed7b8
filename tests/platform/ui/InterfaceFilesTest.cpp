// Views built by named builders, with their outlets.
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Builds a new root and label on every call and names the label "nameLabel" as an outlet.
InterfaceFile form(double width) {
    auto root = View::create(gfx::Rect(0, 0, width, 200));
    auto name = std::make_shared<Label>();
    root->addSubview(name);
    return {root, {{"nameLabel", name}}};
}

TEST(InterfaceFiles, eachLoadBuildsAFreshViewWithItsOutlets) {
    InterfaceFiles::registerBuilder("Details5", [] { return form(320); });
    InterfaceFiles::registerBuilder("Details6", [] { return form(375); });

    auto small = InterfaceFiles::load("Details5");
    auto again = InterfaceFiles::load("Details5");
    auto wide = InterfaceFiles::load("Details6");
    ASSERT_TRUE(small && again && wide);
    // Each load runs the builder again, so two loads of one name give different views.
    EXPECT_NE(small->view, again->view);
    EXPECT_EQ(small->view->width(), 320);
    EXPECT_EQ(wide->view->width(), 375);

    auto label = small->outlet<Label>("nameLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->superview(), small->view);
    EXPECT_EQ(small->outlet<Label>("missing"), nullptr);
    // Outlets are looked up by name and then cast; a missing name gives null, and asking for the
    // base type View returns the same label.
    EXPECT_EQ(small->outlet<View>("nameLabel"), label);
}

TEST(InterfaceFiles, unknownNamesAndEmptyBuildersGiveNothing) {
    EXPECT_FALSE(InterfaceFiles::load("neverRegistered"));
    InterfaceFiles::registerBuilder("empty", [] { return InterfaceFile{}; });
    // A builder that returns an empty InterfaceFile makes load fail, and registering nullptr
    // removes the name altogether.
    EXPECT_FALSE(InterfaceFiles::load("empty"));
    InterfaceFiles::registerBuilder("empty", nullptr);
    EXPECT_FALSE(InterfaceFiles::has("empty"));
}

}  // namespace
