/*
 * Builds the reset form's views in code and registers that builder under the interface file name.
 * initWithFun() loads the file and copies each named outlet back into the ForgetPwd members. Only
 * then does it apply colours, corners, keyboards and secure entry. Outlets are looked up by
 * string, so the names in build() and initWithFun() must match exactly.
 */
#include "signin/ForgetPwd.h"

#include "common/FramedForm.h"
#include "platform/gfx/Color.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

constexpr gfx::Color grey = gfx::Color::rgb(170, 170, 170);
constexpr gfx::Color accent = gfx::Color::rgb(255, 217, 22);

ui::InterfaceFile build() {
    // The width is read from the main screen each time the form is built, while the height is
    // fixed at 568. On a 320-point screen the panels are 290 wide.
    const double width = ui::Screen::main().size().width;
    const double rowHeight = 48;
    const double panelWidth = width - 30;
    const double codeWidth = 86;
    const double top = 40;

    auto form = ui::View::create<ForgetPwd>(gfx::Rect{0, 0, width, 568});
    form->setBackgroundColor(gfx::Color::white());

    auto one = ui::View::create(gfx::Rect{15, top, panelWidth, rowHeight * 2 + 1});
    // The phone field leaves room for the code button. On a 320-point screen the field is 290 - 86
    // - 25 = 179 wide. The button starts at 290 - 86 - 8 = 196 and sits (48 - 30) / 2 = 9 down,
    // centred in the row.
    auto phone = FramedForm::plainField({10, 0, panelWidth - codeWidth - 25, rowHeight}, "请输入注册的手机号");
    auto codeButton =
        ui::View::create<ui::Button>(gfx::Rect{panelWidth - codeWidth - 8, (rowHeight - 30) / 2, codeWidth, 30});
    // A one-point separator sits at y 48 and the code row starts at 49, so the first panel is 2 x
    // 48 + 1 = 97 high.
    auto oneLine = ui::View::create(gfx::Rect{0, rowHeight, panelWidth, 1});
    auto code = FramedForm::plainField({10, rowHeight + 1, panelWidth - 20, rowHeight}, "请输入验证码");
    one->addSubview(phone);
    one->addSubview(codeButton);
    one->addSubview(oneLine);
    one->addSubview(code);

    // The second panel sits 15 points below the first, at y 40 + 97 + 15 = 152, with the submit
    // button placed below it.
    auto [two, password, twoLine, repeat] = FramedForm::twoRowBox({15, top + one->height() + 15}, panelWidth,
                                                                  rowHeight, "请输入6-20位新密码", "请再次输入新密码");
    auto submit = FramedForm::submitBelow(*two, "确定", gfx::Color::black());

    form->addSubview(one);
    form->addSubview(two);
    form->addSubview(submit);

    ui::InterfaceFile file;
    file.view = form;
    file.outlets = {{"phoneNumber", phone},     {"VerificationCode", code},  {"VerificationBtn", codeButton},
                    {"inputPwd", password},     {"inputAgeanPwd", repeat},   {"uploadBtn", submit},
                    {"oneLineView", oneLine},   {"twoLineView", twoLine},    {"OneView", one},
                    {"TwoView", two}};
    return file;
}

}  // namespace

void ForgetPwd::registerInterfaceFile() {
    // A function-local static runs its initialiser only once, so repeated calls register the
    // builder a single time.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder(file, [] { return build(); });
        return true;
    }();
    (void)registered;
}

std::shared_ptr<ForgetPwd> ForgetPwd::initWithFun() {
    registerInterfaceFile();
    auto loaded = ui::InterfaceFiles::load(file);
    // Returns null when the file cannot be loaded or its view is not a ForgetPwd, so callers must
    // check the result.
    if (!loaded) return nullptr;
    auto form = std::dynamic_pointer_cast<ForgetPwd>(loaded->view);
    if (!form) return nullptr;
    form->phoneNumber = loaded->outlet<ui::TextField>("phoneNumber");
    form->VerificationCode = loaded->outlet<ui::TextField>("VerificationCode");
    form->VerificationBtn = loaded->outlet<ui::Button>("VerificationBtn");
    form->inputPwd = loaded->outlet<ui::TextField>("inputPwd");
    form->inputAgeanPwd = loaded->outlet<ui::TextField>("inputAgeanPwd");
    form->uploadBtn = loaded->outlet<ui::Button>("uploadBtn");
    form->oneLineView = loaded->outlet<ui::View>("oneLineView");
    form->twoLineView = loaded->outlet<ui::View>("twoLineView");
    form->OneView = loaded->outlet<ui::View>("OneView");
    form->TwoView = loaded->outlet<ui::View>("TwoView");

    for (ui::View* panel : {form->OneView.get(), form->TwoView.get()}) {
        panel->setBackgroundColor(gfx::Color::white());
        FramedForm::frameBox(*panel, 4);
    }
    form->uploadBtn->setBackgroundColor(accent);
    form->uploadBtn->setCornerRadius(21.5);
    form->uploadBtn->setClipsToBounds(true);
    form->VerificationBtn->setBackgroundColor(accent);
    form->VerificationBtn->setCornerRadius(4);
    form->VerificationBtn->setClipsToBounds(true);
    form->oneLineView->setBackgroundColor(grey);
    form->twoLineView->setBackgroundColor(grey);
    form->phoneNumber->setKeyboardType(ui::KeyboardType::numberPad);
    form->VerificationCode->setKeyboardType(ui::KeyboardType::numberPad);
    form->inputPwd->setSecureTextEntry(true);
    form->inputAgeanPwd->setSecureTextEntry(true);
    return form;
}

}  // namespace zt
