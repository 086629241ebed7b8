// What the messaging service tells the chat screen about its group and about the account.
#include "chat/screen/ChatViewController.h"

#include "platform/ui/NavigationController.h"

namespace zt {

void ChatViewController::didLeaveGroup(const kits::ImGroup& group, int, const std::optional<kits::MessagingError>&) {
    if (!isChatGroup || group.groupId != chatter_) return;
    const auto nav = navigationController();
    if (!nav) return;
    // The stack may hold the last reference to this screen.
    const auto self = sharedAs<ChatViewController>();
    nav->popToViewController(self, false);
    nav->popViewController(false);
}

void ChatViewController::groupDidUpdateInfo(const kits::ImGroup& group, const std::optional<kits::MessagingError>& error) {
    if (error || !isChatGroup || group.groupId != chatter_) return;
    setTitle(group.groupSubject);
}

void ChatViewController::didLoginFromOtherDevice() { stopMovieCapture(); }

void ChatViewController::wasRemovedFromServer() { stopMovieCapture(); }

void ChatViewController::stopMovieCapture() {
    // A picker not made yet offers still pictures only.
    if (!imagePicker_) return;
    const auto& types = imagePicker_->mediaTypes();
    if (!types.empty() && types.front() == ui::ImagePickerMediaType::movie) imagePicker_->stopVideoCapture();
}

}  // namespace zt
