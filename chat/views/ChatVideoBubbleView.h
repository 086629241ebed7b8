#pragma once
// A video message: its poster (the thumbnail) with a play mark over it. A tap raises
// kRouterEventChatCellVideoTapEventName.

#include "chat/views/ChatImageBubbleView.h"

namespace zt {

class ChatVideoBubbleView : public ChatImageBubbleView {
public:
    ChatVideoBubbleView();
    ~ChatVideoBubbleView() override;

    std::optional<std::string> tapEventName() const override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::View>& playMark() const { return playMark_; }

private:
    std::shared_ptr<ui::View> playMark_;
};

}  // namespace zt
