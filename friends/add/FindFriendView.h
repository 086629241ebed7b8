#pragma once
// The search bar of "添加好友": a grey band with a round search field ("姓名、手机号", a magnifier
// on its left, the keyboard's return key labelled search) and the button "搜索". The button and
// the return key give up the keyboard and hand the field's text to the screen.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace zt {

class AddFriendViewController;

class FindFriendView : public ZQView, public ui::TextFieldDelegate {
public:
    static constexpr gfx::Color bandColor() { return gfx::Color::rgb(240, 238, 243); }

    FindFriendView(const gfx::Rect& frame, std::weak_ptr<AddFriendViewController> addFriendCtr);

    std::weak_ptr<AddFriendViewController> addFriendCtr;

    const std::shared_ptr<ui::View>& findView();
    const std::shared_ptr<ui::TextField>& findFriendText();
    const std::shared_ptr<ui::View>& findBackView();
    const std::shared_ptr<ui::ImageView>& findImageView();
    const std::shared_ptr<ui::Button>& findBtn();

    void findFriendClick();
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    std::shared_ptr<ui::View> findView_;
    std::shared_ptr<ui::TextField> findFriendText_;
    std::shared_ptr<ui::View> findBackView_;
    std::shared_ptr<ui::ImageView> findImageView_;
    std::shared_ptr<ui::Button> findBtn_;
};

}  // namespace zt
