/*
 * Tests for the shell's visible-view queries: visibleViews, showsText, visibleEntryWithText and
 * toJson, used together with Headless taps. One probe only prints the entries for a segmented
 * control. The other tests check that a field's clear button is listed only while there is text to
 * clear, and that a view which draws its own text is found by that text, falling back to its
 * accessibility label.
 */
#include "platform/shell/Headless.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

// The probe makes no assertions. It prints one JSON line per visible view for a reader to check.
TEST(VisibleViewsProbe, segments) {
    shell::Headless h;
    h.installManualClock();
    auto root = ui::View::create();
    h.setRootView(root);
    auto control = ui::View::create<ui::SegmentedControl>(gfx::Rect{20, 100, 300, 40});
    for (int i = 0; i < 3; ++i) control->insertSegmentWithTitle(std::string("S") + char('0' + i), i);
    control->setSelectedSegmentIndex(0);
    root->addSubview(control);
    // Layout runs first so the segments exist before the visible views are listed.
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
    // With an empty field, the clear button is not listed even though its mode is always.
    EXPECT_FALSE(shell::showsText(*h.window(), ui::TextField::clearButtonAccessibilityLabel)) << "nothing to clear";

    field->setText("13800000001");
    // The clear button is tapped by its accessibility label, which empties the field, and then it
    // is no longer listed.
    ASSERT_TRUE(h.tapText(ui::TextField::clearButtonAccessibilityLabel));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(shell::showsText(*h.window(), ui::TextField::clearButtonAccessibilityLabel));
}

// A view that lays out and draws its own text, as a chat bubble does.
struct SelfDrawn : ui::View {
    using ui::View::View;
    // The view reports the text it draws as words, which may be empty or absent.
    std::optional<std::string> drawnText() const override { return words; }
    std::optional<std::string> words;
};

TEST(VisibleViews, TheTextAViewDrawsItselfIsWaitedForTappedAndDumpedLikeALabels) {
    shell::Headless h;
    h.installManualClock();
    auto root = ui::View::create();
    h.setRootView(root);
    auto bubble = ui::View::create<SelfDrawn>(gfx::Rect{20, 100, 200, 60});
    bubble->setAccessibilityLabel("bubble");
    int taps = 0;
    bubble->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>([&](ui::TapGestureRecognizer&) { ++taps; }));
    root->addSubview(bubble);

    struct Case {
        std::optional<std::string> words;
        std::string read;  // what the window shows for the view
    };
    // Text, empty text and no text: the last two cases fall back to the accessibility label.
    // showsText finds "bubble" only when the label is what the view reads as.
    for (const auto& c : {Case{"你好，明天见", "你好，明天见"}, Case{"", "bubble"}, Case{std::nullopt, "bubble"}}) {
        bubble->words = c.words;
        const auto entry = shell::visibleEntryWithText(*h.window(), c.read);
        ASSERT_TRUE(entry) << c.read;
        EXPECT_EQ(entry->view, bubble);
        EXPECT_NE(shell::toJson(*entry).find("\"text\":\"" + c.read + "\""), std::string::npos) << shell::toJson(*entry);
        EXPECT_EQ(shell::showsText(*h.window(), "bubble"), c.read == "bubble");
        ASSERT_TRUE(h.tapText(c.read));
        // The manual clock moves one second between taps. All three taps must reach the tap
        // recogniser, giving a count of 3.
        h.advance(1);
    }
    EXPECT_EQ(taps, 3);
}

}  // namespace
