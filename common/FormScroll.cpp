#include "common/FormScroll.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <utility>

namespace zt::formscroll {

std::shared_ptr<ui::ScrollView> make(ui::View& root, const std::shared_ptr<ui::View>& form, std::function<void()> tapped,
                                     bool followsRoot) {
    auto scroll = ui::View::create<ui::ScrollView>(root.bounds());
    scroll->setContentSize({0, 1.5 * ui::Screen::main().size().height});
    if (followsRoot) scroll->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    root.addSubview(scroll);
    scroll->addSubview(form);
    scroll->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [tapped = std::move(tapped)](ui::TapGestureRecognizer&) {
            if (tapped) tapped();
        }));
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setScrollEnabled(false);
    return scroll;
}

gfx::Point restingCentre(const ui::View& root) {
    const gfx::Rect b = root.bounds();
    return {b.width() / 2, b.height() / 2};
}

gfx::Point screenCentre() {
    const gfx::Size screen = ui::Screen::main().size();
    return {screen.width / 2, screen.height / 2};
}

void keyboardWillShow(ui::ScrollView& scroll, gfx::Point resting, const fnd::Notification& note, Moves moves) {
    scroll.setScrollEnabled(true);
    // Truncated to whole points before dividing, as the login screen moves its form.
    const int lift = static_cast<int>(ui::Keyboard::endHeight(note)) / moves.liftDivisor;
    scroll.setCenter({resting.x, resting.y - lift});
    if (moves.pullDown) {
        // The lift takes the top of the form under the navigation bar: the form may be pulled down
        // by as much, so that its first rows can still be reached.
        gfx::EdgeInsets inset = scroll.contentInset();
        inset.top = lift;
        scroll.setContentInset(inset);
    }
}

void keyboardWillHide(ui::ScrollView& scroll, gfx::Point resting, Moves moves) {
    scroll.setCenter(resting);
    if (moves.pullDown) {
        gfx::EdgeInsets inset = scroll.contentInset();
        inset.top = 0;
        scroll.setContentInset(inset);
    }
    // Back to the top of the form, where it was before the keyboard came.
    scroll.setContentOffset({0, 0}, moves.animatedReturn);
    scroll.setScrollEnabled(false);
}

}  // namespace zt::formscroll
