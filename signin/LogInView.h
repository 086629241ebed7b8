#pragma once
// The login form, built in code: a background picture holding the logo, the phone and password
// rows (icon, divider, field, underline, hint), the login button and the entries to registration
// and password reset.
//
// Each child is made by its getter on first read and laid out from the children read before it,
// so the order of first reads fixes the layout; creatChildView() reads them in order. Layout is in
// the 320 x 568 design, x and widths scaled by the layout scale's x, y and heights by its y; the
// small offsets between rows are plain points.

#include "app/ZQView.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace zt {

class LogInView : public ZQView {
public:
    static constexpr gfx::Color accent() { return gfx::Color::rgb(255, 217, 22); }
    static constexpr gfx::Color entryGrey() { return gfx::Color::rgb(170, 170, 170); }

    explicit LogInView(const gfx::Rect& frame);

    const std::shared_ptr<ui::ImageView>& backIV();
    const std::shared_ptr<ui::ImageView>& headerIV();
    const std::shared_ptr<ui::ImageView>& userNameIV();
    const std::shared_ptr<ui::View>& userNameVLine();
    const std::shared_ptr<ui::TextField>& userNameTF();
    const std::shared_ptr<ui::View>& userNameHline();
    const std::shared_ptr<ui::Label>& userNameHintLabel();
    const std::shared_ptr<ui::ImageView>& passwordIV();
    const std::shared_ptr<ui::View>& passwordVLine();
    const std::shared_ptr<ui::TextField>& passwordTF();
    const std::shared_ptr<ui::View>& passwordHLine();
    const std::shared_ptr<ui::Label>& passwordHintLabel();
    const std::shared_ptr<ui::Button>& logOnBtn();
    const std::shared_ptr<ui::Button>& registerBtn();
    const std::shared_ptr<ui::Button>& forgetBtn();

private:
    void creatChildView();
    // A 480-point-high main screen takes the shorter gaps.
    static bool isShortScreen();
    std::shared_ptr<ui::TextField> makeField(const ui::View& icon, const ui::View& divider,
                                             const std::string& placeholder) const;
    std::shared_ptr<ui::Label> makeHint(const ui::View& line, const std::string& text) const;
    std::shared_ptr<ui::Button> makeEntry(const gfx::Rect& frame, const std::string& title) const;

    std::shared_ptr<ui::ImageView> backIV_;
    std::shared_ptr<ui::ImageView> headerIV_;
    std::shared_ptr<ui::ImageView> userNameIV_;
    std::shared_ptr<ui::View> userNameVLine_;
    std::shared_ptr<ui::TextField> userNameTF_;
    std::shared_ptr<ui::View> userNameHline_;
    std::shared_ptr<ui::Label> userNameHintLabel_;
    std::shared_ptr<ui::ImageView> passwordIV_;
    std::shared_ptr<ui::View> passwordVLine_;
    std::shared_ptr<ui::TextField> passwordTF_;
    std::shared_ptr<ui::View> passwordHLine_;
    std::shared_ptr<ui::Label> passwordHintLabel_;
    std::shared_ptr<ui::Button> logOnBtn_;
    std::shared_ptr<ui::Button> registerBtn_;
    std::shared_ptr<ui::Button> forgetBtn_;
};

}  // namespace zt
