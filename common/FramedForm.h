#pragma once
// The framed-box forms (real-name verification, the password change and reset forms): boxes with
// round corners and a grey border that hold text fields (with an icon on their left, or two rows
// split by a line), the submit button below the last box, and a form that lifts itself while one
// of its fields is edited, so that the keyboard does not cover the field.
//
// The lift follows the design's keyboard (216 points, scaled by the layout's y factor) and a gap
// of 44: a field whose top lies within that of the form's bottom lifts the form until the field
// clears it; the form drops back to y = 0 when editing ends. Both move in 0.5 s.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace zt {

class FramedForm {
public:
    static constexpr double keyboardDesignHeight = 216;
    static constexpr double keyboardGap = 44;
    static constexpr double liftDuration = 0.5;
    static constexpr gfx::Color borderColor() { return gfx::Color::rgb(170, 170, 170); }

    // Round corners (10 unless told), a 1-point grey border, clipped.
    static void frameBox(ui::View& box, double cornerRadius = 10);
    // A 15-point field with the placeholder.
    static std::shared_ptr<ui::TextField> plainField(const gfx::Rect& frame, const char* placeholder);

    // A box of two rows of fields (inset 10 from its sides) and the 1-point line between them; the
    // box and the line are left for the form to colour.
    struct TwoRows {
        std::shared_ptr<ui::View> box;
        std::shared_ptr<ui::TextField> first;
        std::shared_ptr<ui::View> line;
        std::shared_ptr<ui::TextField> second;
    };
    static TwoRows twoRowBox(const gfx::Point& origin, double width, double rowHeight, const char* first,
                             const char* second);
    // The 43-point submit button 30 below the box, as wide as the box.
    static std::shared_ptr<ui::Button> submitBelow(const ui::View& box, const char* title, gfx::Color titleColor);
    // A field with the placeholder and the named picture as its left icon (30 x 30, always shown),
    // told to `delegate`.
    static std::shared_ptr<ui::TextField> iconField(const gfx::Rect& frame, const char* placeholder, const char* icon,
                                                    const std::shared_ptr<ui::TextFieldDelegate>& delegate);

    // The form's y while `field` (inside it) is edited; none when the keyboard leaves it clear.
    static std::optional<double> liftedY(const ui::View& form, const ui::View& field, double scaleY);
    // Moves the form for the field that begins editing, and back when editing ends.
    static void lift(const std::shared_ptr<ui::View>& form, const ui::View& field, double scaleY);
    static void drop(const std::shared_ptr<ui::View>& form);
};

}  // namespace zt
