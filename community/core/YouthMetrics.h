#pragma once
// The numbers every community view lays itself out with: the layout scale of the application
// delegate (1 and 1 without one) and the main screen's size, and the two frame operations of the
// application delegate that the community views use, done with them.

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"
#include "platform/ui/Screen.h"

namespace zt {

struct YouthMetrics {
    double sx = 1;
    double sy = 1;
    double W = 0;  // the main screen's width in points
    double H = 0;

    static YouthMetrics current() {
        YouthMetrics m;
        const LayoutScale scale = Session::layoutScale();
        m.sx = scale.x;
        m.sy = scale.y;
        const gfx::Size screen = ui::Screen::main().size();
        m.W = screen.width;
        m.H = screen.height;
        return m;
    }

    // The frame of a view placed in design points: x and widths by sx, y and heights by sy.
    void scale(ui::View& view) const {
        const gfx::Rect f = view.frame();
        view.setFrame({f.minX() * sx, f.minY() * sy, f.width() * sx, f.height() * sy});
    }

    // The view's height follows the picture's aspect at its present width; without a picture, or
    // with one of no width, nothing changes.
    static void fitHeightToPicture(ui::View& view, const gfx::PictureRef& picture) {
        if (!picture || !(picture->size().width > 0)) return;
        view.setHeight(view.width() * picture->size().height / picture->size().width);
    }

    // A picture of a strip changed height: each picture after it goes `gap` below the one above.
    // `picture(i)` is the strip's i-th picture (none for one that is missing).
    template <class PictureAt>
    static void restackPicturesAfter(int changed, int count, double gap, const PictureAt& picture) {
        for (int i = changed + 1; i < count; ++i) {
            const auto above = picture(i - 1);
            const auto below = picture(i);
            if (above && below) below->setY(above->frame().maxY() + gap);
        }
    }
};

}  // namespace zt
