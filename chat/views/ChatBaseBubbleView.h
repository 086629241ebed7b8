#pragma once
// The common part of the message bubbles: the rounded bubble with its pointer towards the head
// picture (on the right for the user's own messages), the model it shows, and the tap that raises
// the bubble's event with the model up the responder chain. Each kind lays out its content inside
// the margins and tells its size for a model.

#include "chat/MessageModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class ChatBaseBubbleView : public ui::View {
public:
    // Room between the bubble's edge and its content; the pointer side is wider.
    static constexpr double kMarginTop = 8;
    static constexpr double kMarginBottom = 8;
    static constexpr double kMarginPointer = 15;
    static constexpr double kMarginOther = 10;
    static constexpr double kCornerRadius = 8;

    ChatBaseBubbleView();
    ~ChatBaseBubbleView() override;

    const std::shared_ptr<MessageModel>& model() const { return model_; }
    virtual void setModel(std::shared_ptr<MessageModel> model);

    // The bubble's size for a model: its content plus the margins.
    static gfx::Size bubbleSizeForModel(const MessageModel& model);
    // The same for the model shown (a bubble may keep what it measured).
    virtual gfx::Size bubbleSize() const;

    // The tap's event; none for a bubble whose tap means nothing (text: only its links and menu
    // entries answer).
    virtual std::optional<std::string> tapEventName() const { return std::nullopt; }
    // A tap at a point in the bubble's coordinates.
    virtual void bubbleViewPressed(gfx::Point point);

    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

protected:
    static gfx::Size withMargins(gfx::Size content);
    // The content's rect within the bubble's bounds.
    gfx::Rect contentRect() const;
    // Raises the event with the model in the dictionary, plus the given extra entries.
    void raise(const std::string& eventName, fnd::UserInfo extra = {}) const;
    virtual bool drawsBubble() const { return true; }

private:
    std::shared_ptr<MessageModel> model_;
};

}  // namespace zt
