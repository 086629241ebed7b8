/*
 * Builds the search bar lazily: each getter makes its view on the first call, sized by
 * friendscreens::layoutScale, and returns that same view afterwards. The constructor only fixes
 * the nesting: the band holds the field and the button, and a square holder carrying the magnifier
 * becomes the field's left view. Both the button and the return key go through findFriendClick,
 * which passes the field's text to the screen. The screen is held weakly, so a screen already gone
 * gets nothing.
 */
#include "friends/add/FindFriendView.h"

#include "friends/FriendScreens.h"
#include "friends/add/AddFriendViewController.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace zt {

FindFriendView::FindFriendView(const gfx::Rect& frame, std::weak_ptr<AddFriendViewController> ctr)
    : ZQView(frame), addFriendCtr(std::move(ctr)) {
    // findBackView and findBtn size themselves from the field and call its getter themselves, so
    // the order of these calls does not change any size.
    addSubview(findView());
    findView()->addSubview(findFriendText());
    findBackView()->addSubview(findImageView());
    findFriendText()->setLeftView(findBackView());
    findFriendText()->setLeftViewMode(ui::TextFieldViewMode::always);
    findView()->addSubview(findBtn());
}

const std::shared_ptr<ui::View>& FindFriendView::findView() {
    if (!findView_) {
        const auto s = friendscreens::layoutScale();
        // The band spans the whole screen width and is 73 design points high, the same value as
        // the controller's designBarHeight.
        findView_ = ui::View::create(gfx::Rect{0, 0, ui::Screen::main().size().width, 73 * s.y});
        findView_->setBackgroundColor(bandColor());
    }
    return findView_;
}

const std::shared_ptr<ui::TextField>& FindFriendView::findFriendText() {
    if (!findFriendText_) {
        const auto s = friendscreens::layoutScale();
        findFriendText_ = ui::View::create<ui::TextField>(gfx::Rect{13 * s.x, 21 * s.y, 254.5 * s.x, 38 * s.y});
        // The radius is half of the field's 38-point height, which rounds both ends fully.
        findFriendText_->setCornerRadius(19 * s.y);
        findFriendText_->setClipsToBounds(true);
        findFriendText_->setBorderWidth(1);
        findFriendText_->setBorderColor(gfx::Color::rgb(160, 162, 163));
        findFriendText_->setPlaceholder("姓名、手机号");
        findFriendText_->setReturnKeyType(ui::ReturnKeyType::search);
    }
    return findFriendText_;
}

const std::shared_ptr<ui::View>& FindFriendView::findBackView() {
    if (!findBackView_) {
        // The holder is a square as tall as the field. With s = 1 it is 38 by 38, and the 18 by 18
        // magnifier at (13, 10) ends at (31, 28), inside it.
        const double side = findFriendText()->frame().height();
        findBackView_ = ui::View::create(gfx::Rect{0, 0, side, side});
        findBackView_->setBackgroundColor(bandColor());
    }
    return findBackView_;
}

const std::shared_ptr<ui::ImageView>& FindFriendView::findImageView() {
    if (!findImageView_) {
        const auto s = friendscreens::layoutScale();
        findImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{13 * s.x, 10 * s.y, 18 * s.x, 18 * s.y});
        findImageView_->setPicture(gfx::Assets::named("矢量智能对象(2)"));
    }
    return findImageView_;
}

const std::shared_ptr<ui::Button>& FindFriendView::findBtn() {
    if (!findBtn_) {
        const auto s = friendscreens::layoutScale();
        const auto& field = findFriendText()->frame();
        findBtn_ = ui::View::create<ui::Button>(
            gfx::Rect{field.origin.x + findFriendText()->bounds().width() + 8 * s.x, 30 * s.y, 40 * s.x, 20 * s.y});
        for (auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
            findBtn_->setTitle(std::string("搜索"), state);
            findBtn_->setTitleColor(gfx::Color::black(), state);
        }
        // The action captures nothing. It finds the bar by walking up from the tapped button, and
        // it does nothing if no enclosing bar is found.
        findBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto bar = friendscreens::enclosing<FindFriendView>(button)) bar->findFriendClick();
        });
    }
    return findBtn_;
}

void FindFriendView::findFriendClick() {
    // The keyboard goes down before the text is passed on, so it is down even when the screen is
    // gone or refuses an empty text.
    findFriendText()->resignFirstResponder();
    if (auto screen = addFriendCtr.lock()) screen->findFriendList(findFriendText()->text());
}

bool FindFriendView::textFieldShouldReturn(ui::TextField&) {
    findFriendClick();
    return true;
}

}  // namespace zt
