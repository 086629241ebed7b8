#pragma once
// The registration form. Two layouts of it exist as interface files: "registeredView" for a screen
// 320 points wide (number pads, smaller type) and "register6View" for wider screens (decimal pads,
// taller rows); initWithFun() loads the one for the main screen and styles it.
//
// Outlets: two framed panels (phone and code with the file's own code button; password and its
// repeat), the agreement row, the separators and the submit button. The agreement box and the link
// are made in code when the form is styled.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "signin/registration/QCheckBox.h"

#include <memory>
#include <string>

namespace zt {

class registeredView : public ZQView, public ui::TextFieldDelegate {
public:
    static constexpr const char* narrowFile = "registeredView";
    static constexpr const char* wideFile = "register6View";

    using ZQView::ZQView;

    // The file for the main screen's width (exactly 320 points: the narrow one), styled.
    static std::shared_ptr<registeredView> initWithFun();
    static const char* fileForWidth(double width);

    // Ends editing for a field whose delegate is the form.
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<ui::View> oneView;
    std::shared_ptr<ui::View> twoView;
    std::shared_ptr<ui::View> threeView;
    std::shared_ptr<ui::Button> upLoadBtn;
    std::shared_ptr<ui::View> oneLineView;
    std::shared_ptr<ui::View> twoLineView;
    std::shared_ptr<ui::TextField> nameText;
    std::shared_ptr<ui::TextField> pwdText;
    std::shared_ptr<ui::Button> getNumberbtn;
    std::shared_ptr<ui::TextField> inPutPwd;
    std::shared_ptr<ui::TextField> putAgean;
    std::shared_ptr<QCheckBox> hadReadBtn;
    std::shared_ptr<ui::Button> termsBtn;

    // Registers the two interface files' builders (once).
    static void registerInterfaceFiles();
};

}  // namespace zt
