// The chat screen's own bar buttons, which nothing puts up yet.
#include "chat/screen/ChatViewController.h"

#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

namespace zt {

namespace {

std::shared_ptr<ui::Button> barButton(double width, const char* image) {
    auto button = std::make_shared<ui::Button>(gfx::Rect{0, 0, width, 44});
    button->setImage(gfx::Assets::named(image));
    return button;
}

}  // namespace

void ChatViewController::setupBarButtonItem() {
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    auto back = barButton(44, "back");
    back->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &ChatViewController::back));
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    std::shared_ptr<ui::Button> right;
    if (isChatGroup) {
        right = barButton(60, "group_detail");
        right->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &ChatViewController::showRoomContact));
    } else {
        // Sent by a button, not by the notification: it empties nothing, it only says when there is
        // nothing to empty.
        right = barButton(44, "delete");
        right->addAction(ui::ControlEvent::touchUpInside,
                         fnd::weakCall(weak, &ChatViewController::removeAllMessages,
                                       static_cast<const fnd::Notification*>(nullptr)));
    }
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(right));
}

void ChatViewController::showRoomContact() { view()->endEditing(true); }

}  // namespace zt
