#pragma once
// A picture message: the user's own picture, or the received thumbnail, scaled into the bubble; a
// received picture without a thumbnail loads its address, with a placeholder while it downloads or
// when it failed. A thumbnail file larger than the kit writes them is decoded off the main thread,
// and scaled there to the bubble's pixels, with the placeholder until it is in. A tap raises kRouterEventImageBubbleTapEventName.

#include "chat/views/ChatBaseBubbleView.h"
#include "platform/gfx/PictureTarget.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
}

namespace zt {

class ChatImageBubbleView : public ChatBaseBubbleView {
public:
    static constexpr double kMaxSide = 120;
    static constexpr double kMinSide = 60;

    ChatImageBubbleView();
    ~ChatImageBubbleView() override;

    void setModel(std::shared_ptr<MessageModel> model) override;
    // The picture's size fitted within kMaxSide (at least kMinSide for the short side).
    static gfx::Size contentSizeForModel(const MessageModel& model);
    // The pixels the picture covers: the content size at the main screen's scale.
    static gfx::PictureTarget pictureTargetForModel(const MessageModel& model);
    // The picture placed in the bubble while it has none of its own.
    static gfx::PictureRef placeholder();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    std::optional<std::string> tapEventName() const override;
    void layoutSubviews() override;

protected:
    bool drawsBubble() const override { return false; }

private:
    void showPicture(const gfx::PictureRef& picture);
    // A received picture without a thumbnail: its address, with the placeholder until it loads.
    void showAddressOrPlaceholder(const MessageModel& model);

    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace zt
