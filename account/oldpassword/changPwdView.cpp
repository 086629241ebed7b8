/*
 * Lays out the older password form in code and registers it as an interface file. build places the
 * boxes, fields, divider and button and names them as outlets. initWithFun loads the file, binds
 * the seven outlets by those names, then adds frames, colours and hidden entry. The styling is
 * applied only in initWithFun, after loading.
 */
#include "account/oldpassword/changPwdView.h"

#include "common/FramedForm.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

ui::InterfaceFile build() {
    const double width = ui::Screen::main().size().width;
    const double rowHeight = 48;
    // Boxes are inset 15 on each side. On a 320-wide screen the panel is 290 wide and the
    // old-password field inside it 270, after 10 on each side.
    const double panelWidth = width - 30;
    const double top = 40;

    auto form = ui::View::create<changPwdView>(gfx::Rect{0, 0, width, 568});
    form->setBackgroundColor(gfx::Color::white());

    auto before = ui::View::create(gfx::Rect{15, top, panelWidth, rowHeight});
    auto old = FramedForm::plainField({10, 0, panelWidth - 20, rowHeight}, "请输入原密码");
    before->addSubview(old);

    // The second box starts 15 below the first: 40 + 48 + 15 = 103.
    auto [after, fresh, line, repeat] = FramedForm::twoRowBox({15, top + rowHeight + 15}, panelWidth, rowHeight,
                                                              "请输入新密码（至少6位）", "请再次输入新密码");
    auto submit = FramedForm::submitBelow(*after, "确认修改", gfx::Color::white());

    form->addSubview(before);
    form->addSubview(after);
    form->addSubview(submit);

    ui::InterfaceFile file;
    file.view = form;
    // initWithFun reads back each of these names and styles the outlets without a null check, so
    // the names here and there must agree.
    file.outlets = {{"beforePwd", old},   {"beforeView", before}, {"afterPwd", fresh}, {"afterAgeanPwd", repeat},
                    {"lineView", line},   {"afterView", after},   {"uploadBtn", submit}};
    return file;
}

}  // namespace

std::shared_ptr<changPwdView> changPwdView::initWithFun() {
    static const bool registered = [] {
        // Registered once through a static local on the first call; later calls only load.
        ui::InterfaceFiles::registerBuilder(file, [] { return build(); });
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(file);
    if (!loaded) return nullptr;
    auto form = std::dynamic_pointer_cast<changPwdView>(loaded->view);
    if (!form) return nullptr;
    form->beforePwd = loaded->outlet<ui::TextField>("beforePwd");
    form->beforeView = loaded->outlet<ui::View>("beforeView");
    form->afterPwd = loaded->outlet<ui::TextField>("afterPwd");
    form->afterAgeanPwd = loaded->outlet<ui::TextField>("afterAgeanPwd");
    form->lineView = loaded->outlet<ui::View>("lineView");
    form->afterView = loaded->outlet<ui::View>("afterView");
    form->uploadBtn = loaded->outlet<ui::Button>("uploadBtn");

    // Both boxes get a white fill and a 4-point frame. The submit button gets the same frame with
    // the submit colour, and the divider is grey.
    for (ui::View* box : {form->beforeView.get(), form->afterView.get()}) {
        box->setBackgroundColor(gfx::Color::white());
        FramedForm::frameBox(*box, 4);
    }
    FramedForm::frameBox(*form->uploadBtn, 4);
    form->uploadBtn->setBackgroundColor(submitColor());
    form->lineView->setBackgroundColor(grey());
    for (ui::TextField* f : {form->beforePwd.get(), form->afterPwd.get(), form->afterAgeanPwd.get()}) {
        f->setSecureTextEntry(true);
    }
    return form;
}

}  // namespace zt
