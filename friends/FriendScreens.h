#pragma once
// Small things the friends screens share: the layout scale of their rows, the logged-in user, the
// views that every friend row has (round picture, name, phone) and starting a list's refreshing.

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "app/PagedTable.h"
#include "app/ScreenLayout.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zt::friendscreens {

inline LayoutScale layoutScale() { return screenlayout::scale(); }

// A row's round head picture: a square of `side` at (x, y), in design points times the layout scale.
inline std::shared_ptr<ui::ImageView> roundPicture(double x, double y, double side) {
    const LayoutScale s = layoutScale();
    auto picture = ui::View::create<ui::ImageView>(gfx::Rect{x * s.x, y * s.y, side * s.x, side * s.y});
    picture->setCornerRadius(side / 2 * s.y);
    picture->setClipsToBounds(true);
    return picture;
}

// A row's label in the system font of `fontSize`; `frame` is already scaled.
inline std::shared_ptr<ui::Label> rowLabel(const gfx::Rect& frame, double fontSize, gfx::Color colour) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(colour);
    return label;
}

// The grey phone line right under a row's name label, as wide as it.
inline std::shared_ptr<ui::Label> phoneLabelUnder(const ui::Label& name) {
    const auto& frame = name.frame();
    return rowLabel(gfx::Rect{frame.origin.x, frame.maxY(), frame.width(), 20 * layoutScale().y}, 14,
                    gfx::Color::rgb(139, 139, 139));
}

// The logged-in user's id; empty when nobody is logged in.
inline std::string loggedInUserId() { return Session::userId(); }

// The view of type T that holds `view` (a row that holds its button), if any: a button's action
// finds its row this way instead of keeping a pointer to it. The row is held while the action
// runs, since the action may reload the table that owned it.
template <class T>
std::shared_ptr<T> enclosing(ui::View& view) {
    for (ui::View* v = view.superviewPtr(); v; v = v->superviewPtr()) {
        if (dynamic_cast<T*>(v)) return v->sharedAs<T>();
    }
    return nullptr;
}

}  // namespace zt::friendscreens
