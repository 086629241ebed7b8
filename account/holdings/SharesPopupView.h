#pragma once
// What the redeem and the consign pop-ups share: the share count, stepped by a plus and a minus
// button and shown in a count field, and the way the pop-up sits over the window.
//
// A pop-up sits in front of everything in the window, on nothing: the list below is neither dimmed
// nor held, and takes touches outside the pop-up as usual. "确定", "取消" and dismiss() take it
// away; its screen keeps one at a time. The count stays between 0 and the shares of the holding (ShareCountStepper); a
// step starts from a whole number the user typed into the field.
//
// Frames are the design's 273 x 165 points, scaled by the layout scale and centred on the screen
// (popupFrame()). Main thread only.

#include "account/holdings/ShareCountStepper.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace zt {

class SharesPopupView : public ui::View {
public:
    static constexpr double designWidth = 273;
    static constexpr double designHeight = 165;

    static constexpr gfx::Color background() { return gfx::Color::rgb(240, 241, 242); }
    static constexpr gfx::Color headColor() { return gfx::Color::rgb(63, 63, 64); }
    static constexpr gfx::Color titleColor() { return gfx::Color::rgb(130, 130, 130); }
    static constexpr gfx::Color sureColor() { return gfx::Color::rgb(252, 210, 21); }

    // ((W - 273 sx) / 2, (H - 165 sy) / 2, 273 sx, 165 sy) for the main screen W x H.
    static gfx::Rect popupFrame();
    // The application delegate's layout scale (1 and 1 without one).
    static double scaleX();
    static double scaleY();

    ~SharesPopupView() override;

    std::int64_t count() const { return stepper_.count(); }
    std::int64_t maximum() const { return stepper_.maximum(); }
    // The most shares the count may reach: the shares of the holding. The count is clamped to it.
    void setMaximum(std::int64_t maximum);
    // Sets the count (clamped) and shows it in the field.
    void setCount(std::int64_t count);

    // Actions of the plus and the minus button.
    void addClick();
    void minClick();
    // Actions of "确定" and "取消": the pop-up closes, nothing else happens.
    void sureClick();
    void cancelClick();

    // Puts the pop-up in front of everything in the window.
    void showInView(ui::View& window);
    // Takes the pop-up out of the window; nothing when not shown.
    void dismiss();
    bool isShown() const;

    // The field the count shows in.
    virtual std::shared_ptr<ui::TextField> countField() = 0;

protected:
    explicit SharesPopupView(const gfx::Rect& frame);

    // The look every button of the pop-up shares: a black title in the system font of 14.15 x sx.
    static void styleButton(ui::Button& button, const char* title, gfx::Color color);
    // Moves the view up or down so that its centre lies on the line y, as AppDelegate does.
    static void centreOnLine(ui::View& view, double y);

private:
    void step(bool up);

    ShareCountStepper stepper_;
};

}  // namespace zt
