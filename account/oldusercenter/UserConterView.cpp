/*
 * Builds the older user centre's view in code, registers it under two interface file names, and
 * loads the one that matches the screen width. build() lays out a head panel and a five-row table,
 * storing each piece as a named outlet. initWithFun() looks those outlets up by the same names, so
 * a name changed in one place and not the other leaves that member empty. After loading,
 * initWithFun() applies the colours, the round head picture and address wrapping. The controller
 * calls fitAddress() again after each new address.
 */
#include "account/oldusercenter/UserConterView.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

// small selects the narrow layout: 40-point rows and a 130-point head panel, against 46 and 150.
ui::InterfaceFile build(bool small) {
    const double w = ui::Screen::main().size().width;
    const double row = small ? 40 : 46;
    // The root is 568 points high whatever the screen; the controller sets its real frame later.
    auto view = ui::View::create<UserConterView>(gfx::Rect{0, 0, w, 568});
    ui::InterfaceFile file;
    file.view = view;

    const double headHeight = small ? 130 : 150;
    auto one = ui::View::create(gfx::Rect{0, 0, w, headHeight});
    view->addSubview(one);
    file.outlets["oneView"] = one;
    // The 100-point picture is centred vertically in the panel: (150 - 100) / 2 = 25 points down
    // in the large layout, 15 in the small one.
    auto picture = ui::View::create<ui::ImageView>(gfx::Rect{20, (headHeight - 100) / 2, 100, 100});
    one->addSubview(picture);
    file.outlets["headerImageview"] = picture;
    // The name sits 26 points above the panel's middle and the phone 4 below it. Both start 135
    // points in, 15 points right of the picture's edge.
    auto name = ui::View::create<ui::Label>(gfx::Rect{135, headHeight / 2 - 26, w - 150, 22});
    name->setFont(gfx::Font::boldSystem(17));
    one->addSubview(name);
    file.outlets["nameLabel"] = name;
    auto phone = ui::View::create<ui::Label>(gfx::Rect{135, headHeight / 2 + 4, w - 150, 20});
    phone->setFont(gfx::Font::system(15));
    one->addSubview(phone);
    file.outlets["phoneNumberLabel"] = phone;

    // The height holds five rows plus six one-point lines: 5 * 46 + 6 = 236 in the large layout.
    // The table starts 12 points below the head panel.
    auto two = ui::View::create(gfx::Rect{0, headHeight + 12, w, 5 * row + 6});
    view->addSubview(two);
    file.outlets["twoView"] = two;
    const char* captions[] = {"姓名", "身份证号", "手机号", "地址", "邮箱"};
    const char* captionNames[] = {"nameLabelone", "idCardLabelOne", "phoneNumberOne", "addLabelOne", "emalLabelOne"};
    const char* valueNames[] = {"nameLabelTwo", "idCardLabelTwo", "phonenumberTwo", "addLabelTwo", "emalLabelTwo"};
    // Six line names: one line above the first row and one under each of the five rows.
    const char* lineNames[] = {"lineOne", "lineTwo", "lineThree", "lineTired", "lineFive", "lineSix"};
    auto lineAt = [&](int i, double y) {
        auto line = ui::View::create(gfx::Rect{0, y, w, 1});
        two->addSubview(line);
        file.outlets[lineNames[i]] = line;
    };
    lineAt(0, 0);
    for (int i = 0; i < 5; ++i) {
        // Each row starts one point below the previous row's line. With 46-point rows, the rows
        // start at 1, 48, 95, 142 and 189.
        const double y = 1 + i * (row + 1);
        auto caption = ui::View::create<ui::Label>(gfx::Rect{20, y, 80, row});
        caption->setText(captions[i]);
        caption->setFont(gfx::Font::system(15));
        two->addSubview(caption);
        file.outlets[captionNames[i]] = caption;
        // The 20-point value is centred in its row: (46 - 20) / 2 = 13 points down in the large
        // layout.
        auto value = ui::View::create<ui::Label>(gfx::Rect{105, y + (row - 20) / 2, w - 125, 20});
        value->setFont(gfx::Font::system(15));
        two->addSubview(value);
        file.outlets[valueNames[i]] = value;
        lineAt(i + 1, y + row);
    }
    auto change = ui::View::create<ui::Button>(ui::ButtonType::custom);
    // Placed 20 points under the table, with its right edge 20 points from the screen edge.
    change->setFrame({w - 120, two->frame().maxY() + 20, 100, 30});
    change->setTitle("修改资料 >");
    change->titleLabel()->setFont(gfx::Font::system(15));
    view->addSubview(change);
    file.outlets["exchangeUserBtn"] = change;
    return file;
}

}  // namespace

// A screen exactly 320 points wide gets the small layout.
std::string UserConterView::fileForWidth(double width) { return width > 320 ? "UserConter" : "userConter5s"; }

std::shared_ptr<UserConterView> UserConterView::initWithFun() {
    // The static local's initialiser registers both builders once, on the first call only.
    static const bool registered = [] {
        ui::InterfaceFiles::registerBuilder("UserConter", [] { return build(false); });
        ui::InterfaceFiles::registerBuilder("userConter5s", [] { return build(true); });
        return true;
    }();
    (void)registered;
    auto loaded = ui::InterfaceFiles::load(fileForWidth(ui::Screen::main().size().width));
    // Gives nothing when the file cannot be loaded or its root is not a UserConterView.
    if (!loaded) return nullptr;
    auto v = std::dynamic_pointer_cast<UserConterView>(loaded->view);
    if (!v) return nullptr;
    const auto& f = *loaded;
    v->headerImageview = f.outlet<ui::ImageView>("headerImageview");
    v->nameLabel = f.outlet<ui::Label>("nameLabel");
    v->phoneNumberLabel = f.outlet<ui::Label>("phoneNumberLabel");
    v->nameLabelone = f.outlet<ui::Label>("nameLabelone");
    v->nameLabelTwo = f.outlet<ui::Label>("nameLabelTwo");
    v->idCardLabelOne = f.outlet<ui::Label>("idCardLabelOne");
    v->idCardLabelTwo = f.outlet<ui::Label>("idCardLabelTwo");
    v->phoneNumberOne = f.outlet<ui::Label>("phoneNumberOne");
    v->phonenumberTwo = f.outlet<ui::Label>("phonenumberTwo");
    v->addLabelOne = f.outlet<ui::Label>("addLabelOne");
    v->addLabelTwo = f.outlet<ui::Label>("addLabelTwo");
    v->emalLabelOne = f.outlet<ui::Label>("emalLabelOne");
    v->emalLabelTwo = f.outlet<ui::Label>("emalLabelTwo");
    v->exchangeUserBtn = f.outlet<ui::Button>("exchangeUserBtn");
    v->lineOne = f.outlet<ui::View>("lineOne");
    v->lineTwo = f.outlet<ui::View>("lineTwo");
    v->lineThree = f.outlet<ui::View>("lineThree");
    v->lineTired = f.outlet<ui::View>("lineTired");
    v->lineFive = f.outlet<ui::View>("lineFive");
    v->lineSix = f.outlet<ui::View>("lineSix");
    v->oneView = f.outlet<ui::View>("oneView");
    v->twoView = f.outlet<ui::View>("twoView");

    v->setBackgroundColor(gfx::Color::white());
    v->headerImageview->setPicture(gfx::Assets::named("people"));
    // A radius of half the 100-point side makes the picture round.
    v->headerImageview->setCornerRadius(50);
    v->headerImageview->setClipsToBounds(true);
    v->headerImageview->setBorderColor(gfx::Color::white());
    v->headerImageview->setBorderWidth(2);
    for (ui::Label* label : {v->nameLabelone.get(), v->nameLabelTwo.get(), v->idCardLabelOne.get(),
                             v->idCardLabelTwo.get(), v->phoneNumberOne.get(), v->phonenumberTwo.get(),
                             v->addLabelOne.get(), v->addLabelTwo.get(), v->emalLabelOne.get(), v->emalLabelTwo.get()}) {
        label->setTextColor(captionColor());
    }
    v->exchangeUserBtn->setTitleColor(buttonColor());
    v->exchangeUserBtn->setTitleColor(buttonColor(), ui::ControlState::highlighted);
    for (ui::View* line : {v->lineOne.get(), v->lineTwo.get(), v->lineThree.get(), v->lineTired.get(),
                           v->lineFive.get(), v->lineSix.get()}) {
        line->setBackgroundColor(lineColor());
    }
    v->oneView->setBackgroundColor(panelColor());
    v->twoView->setBackgroundColor(panelColor());
    // Unlimited lines, together with fitAddress(), let a long address wrap and grow downward
    // instead of being cut off.
    v->addLabelTwo->setNumberOfLines(0);
    v->addLabelTwo->setTextAlignment(gfx::TextAlignment::center);
    v->fitAddress();
    return v;
}

void UserConterView::fitAddress() {
    const gfx::Rect frame = addLabelTwo->frame();
    // Measures at the label's own width with a 999-point height limit. Only the height changes;
    // the origin and width stay.
    const gfx::Size fits = addLabelTwo->sizeThatFits({frame.width(), 999});
    addLabelTwo->setFrame({frame.origin.x, frame.origin.y, frame.width(), fits.height});
}

}  // namespace zt
