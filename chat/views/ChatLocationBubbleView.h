/*
 * Declares the location bubble, whose three constants fix its content: kWidth across, a map band
 * of kMapHeight on top and an address band of kAddressHeight under it. contentSizeForModel,
 * layoutSubviews and draw all read these constants, so changing one resizes and moves everything
 * together.
 */
#pragma once
// A location message: a map picture with the address under it. A tap raises
// kRouterEventLocationBubbleTapEventName.

#include "chat/views/ChatBaseBubbleView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

namespace zt {

class ChatLocationBubbleView : public ChatBaseBubbleView {
public:
    static constexpr double kWidth = 150;
    static constexpr double kMapHeight = 90;
    static constexpr double kAddressHeight = 38;

    ChatLocationBubbleView();
    ~ChatLocationBubbleView() override;

    void setModel(std::shared_ptr<MessageModel> model) override;
    static gfx::Size contentSizeForModel(const MessageModel& model);

    // The label is the bubble's only subview; setModel rewrites its text and colour.
    const std::shared_ptr<ui::Label>& addressLabel() const { return address_; }

    std::optional<std::string> tapEventName() const override;
    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    // Created in the constructor and added as a subview, it lives as long as the bubble.
    std::shared_ptr<ui::Label> address_;
};

}  // namespace zt
