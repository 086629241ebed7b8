#include "account/oldpassword/changPwdView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const char* placeholder) {
    auto f = ui::View::create<ui::TextField>(frame);
    f->setPlaceholder(placeholder);
    f->setFont(gfx::Font::system(15));
    return f;
}

ui::InterfaceFile build() {
    const double width = ui::Screen::main().size().width;
    const double rowHeight = 48;
    const double panelWidth = width - 30;
    const double top = 40;

    auto form = ui::View::create<changPwdView>(gfx::Rect{0, 0, width, 568});
    form->setBackgroundColor(gfx::Color::white());

    auto before = ui::View::create(gfx::Rect{15, top, panelWidth, rowHeight});
    auto old = field({10, 0, panelWidth - 20, rowHeight}, "请输入原密码");
    before->addSubview(old);

    auto after = ui::View::create(gfx::Rect{15, top + rowHeight + 15, panelWidth, rowHeight * 2 + 1});
    auto fresh = field({10, 0, panelWidth - 20, rowHeight}, "请输入新密码（至少6位）");
    auto line = ui::View::create(gfx::Rect{0, rowHeight, panelWidth, 1});
    auto repeat = field({10, rowHeight + 1, panelWidth - 20, rowHeight}, "请再次输入新密码");
    after->addSubview(fresh);
    after->addSubview(line);
    after->addSubview(repeat);

    auto submit = ui::View::create<ui::Button>(gfx::Rect{15, after->y() + after->height() + 30, panelWidth, 43});
    submit->setTitle("确认修改");
    submit->setTitleColor(gfx::Color::white());

    form->addSubview(before);
    form->addSubview(after);
    form->addSubview(submit);

    ui::InterfaceFile file;
    file.view = form;
    file.outlets = {{"beforePwd", old},   {"beforeView", before}, {"afterPwd", fresh}, {"afterAgeanPwd", repeat},
                    {"lineView", line},   {"afterView", after},   {"uploadBtn", submit}};
    return file;
}

}  // namespace

std::shared_ptr<changPwdView> changPwdView::initWithFun() {
    static const bool registered = [] {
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

    for (ui::View* box : {form->beforeView.get(), form->afterView.get()}) {
        box->setBackgroundColor(gfx::Color::white());
        box->setCornerRadius(4);
        box->setClipsToBounds(true);
        box->setBorderWidth(1);
        box->setBorderColor(grey());
    }
    form->uploadBtn->setCornerRadius(4);
    form->uploadBtn->setClipsToBounds(true);
    form->uploadBtn->setBorderWidth(1);
    form->uploadBtn->setBorderColor(grey());
    form->uploadBtn->setBackgroundColor(submitColor());
    form->lineView->setBackgroundColor(grey());
    for (ui::TextField* f : {form->beforePwd.get(), form->afterPwd.get(), form->afterAgeanPwd.get()}) {
        f->setSecureTextEntry(true);
    }
    return form;
}

}  // namespace zt
