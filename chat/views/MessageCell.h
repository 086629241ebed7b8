#pragma once
// The row of one chat message: the sender's head picture on the left (received) or on the right
// (the user's own), the sender's name above a received group message, the bubble of the message's
// kind beside the head, and for the user's own messages the delivery state beside the bubble (a
// spinner while pending or delivering, a resend button when it failed). Taps on the head and on
// the resend button raise their events up the responder chain; the bubble raises its own.

#include "chat/MessageModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Button;
class TableView;
}

namespace zt {

class ChatBaseBubbleView;

class MessageCell : public ui::TableViewCell {
public:
    static constexpr double kHeadSize = 40;
    static constexpr double kHeadMargin = 10;
    static constexpr double kCellPadding = 10;
    static constexpr double kNameHeight = 16;
    static constexpr double kStateSize = 20;

    static std::shared_ptr<MessageCell> make(std::shared_ptr<MessageModel> model, std::string reuseIdentifier);
    // Cells of one identifier hold the same bubble kind on the same side.
    static std::string cellIdentifierForMessageModel(const MessageModel& model);
    static double tableViewHeightForRowAtIndexPathWithObject(const ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath,
                                                             const MessageModel& model);

    MessageCell(std::shared_ptr<MessageModel> model, std::string reuseIdentifier);
    ~MessageCell() override;

    void setMessageModel(std::shared_ptr<MessageModel> model);
    const std::shared_ptr<MessageModel>& messageModel() const { return model_; }
    std::shared_ptr<ui::View> bubbleView() const;

    const std::shared_ptr<ui::ImageView>& headImageView() const { return head_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activity_; }
    const std::shared_ptr<ui::Button>& retryButton() const { return retry_; }

    // The picture shown while a sender has no head picture of his own.
    static gfx::PictureRef defaultHeadPicture();

    void layoutSubviews() override;

private:
    void build(const MessageModel& model);
    void updateState();
    void headPressed();
    void retryPressed();

    std::shared_ptr<MessageModel> model_;
    std::shared_ptr<ui::ImageView> head_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ChatBaseBubbleView> bubble_;
    std::shared_ptr<ui::ActivityIndicatorView> activity_;
    std::shared_ptr<ui::Button> retry_;
};

}  // namespace zt
