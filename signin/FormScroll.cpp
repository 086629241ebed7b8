#include "signin/FormScroll.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <utility>

namespace zt::formscroll {

std::shared_ptr<ui::ScrollView> make(ui::View& root, const std::shared_ptr<ui::View>& form, std::function<void()> tapped) {
    auto scroll = ui::View::create<ui::ScrollView>(root.bounds());
    scroll->setContentSize({0, 1.5 * ui::Screen::main().size().height});
    scroll->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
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

void keyboardWillShow(ui::ScrollView& scroll, const ui::View& root, const fnd::Notification& note) {
    scroll.setScrollEnabled(true);
    const gfx::Point centre = restingCentre(root);
    // Truncated to whole points before halving, as the login screen moves its form.
    const int half = static_cast<int>(ui::Keyboard::endHeight(note)) / 2;
    scroll.setCenter({centre.x, centre.y - half});
    // The lift takes the top of the form under the navigation bar: the form may be pulled down by
    // as much, so that its first rows can still be reached.
    gfx::EdgeInsets inset = scroll.contentInset();
    inset.top = half;
    scroll.setContentInset(inset);
}

void keyboardWillHide(ui::ScrollView& scroll, const ui::View& root) {
    scroll.setCenter(restingCentre(root));
    gfx::EdgeInsets inset = scroll.contentInset();
    inset.top = 0;
    scroll.setContentInset(inset);
    scroll.setContentOffset({0, 0});
    scroll.setScrollEnabled(false);
}

}  // namespace zt::formscroll
