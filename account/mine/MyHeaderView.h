#pragma once
// The "我的" tab's header: the header picture with the circular head picture and a button that reads
// "登录/注册" while nobody is logged in, else the user's name. A touch on the button asks the tab
// to log in (the tab does nothing for a logged-in user). Children are made on first read.
//
// Frame given by the tab: (0, 0, W, 86 * sy).

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace zt {

class MyViewController;

class MyHeaderView : public ZQView {
public:
    static constexpr const char* loginTitle = "登录/注册";
    static constexpr const char* backgroundPicture = "图层-10";
    static constexpr const char* headPicture = "头像";

    explicit MyHeaderView(const gfx::Rect& frame);
    ~MyHeaderView() override;

    // The tab that shows the header; not kept alive by it.
    std::weak_ptr<MyViewController> myViewCtr;

    // Adds the children (the constructor cannot: they hold the header weakly).
    void buildChildren();
    const std::shared_ptr<ui::ImageView>& backImageView();
    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::Button>& loginOrEnd();

    void loginClick();

private:
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Button> loginOrEnd_;
};

}  // namespace zt
