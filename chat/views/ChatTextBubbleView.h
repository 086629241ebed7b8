#pragma once
// A text message: the text (with its emoji) wrapped at the bubble's width, its http and https
// links drawn as links. A tap on a link raises kRouterEventTextURLTapEventName with the link. A
// robot's menu message shows its title and its entries as links; a tap on an entry raises
// kRouterEventMenuTapEventName with the entry's text.

#include "chat/views/ChatBaseBubbleView.h"
#include "platform/gfx/TextLayout.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class ChatTextBubbleView : public ChatBaseBubbleView {
public:
    static constexpr double kMaxTextWidth = 200;
    static constexpr double kFontSize = 15;

    // A run of the shown text (byte offsets) that a tap acts on.
    struct Link {
        std::size_t location = 0;
        std::size_t length = 0;
        std::string url;       // a link; empty for a menu entry
        std::string menuText;  // a menu entry's text; empty for a link
        friend bool operator==(const Link&, const Link&) = default;
    };

    ChatTextBubbleView();
    ~ChatTextBubbleView() override;

    void setModel(std::shared_ptr<MessageModel> model) override;

    // Links shown as links in one text; the rest show as plain text. No genuine message comes near
    // it, and pango applies the attributes of every link to each line of the text.
    static constexpr std::size_t kMaxLinks = 100;

    // The http and https links of a text, in order, at most kMaxLinks; any other scheme is plain
    // text.
    static std::vector<Link> detectLinks(const std::string& text);
    // What the bubble shows for a model: the menu's title and entries for a robot's menu message,
    // else the model's content.
    static std::string shownText(const MessageModel& model);
    static gfx::Size contentSizeForModel(const MessageModel& model);

    const std::string& text() const { return text_; }
    // The shown text, as a label's would be read.
    std::optional<std::string> drawnText() const override;
    const std::vector<Link>& links() const { return links_; }
    // The link or entry under a point of the bubble, if any.
    const Link* linkAtPoint(gfx::Point point);

    gfx::Size bubbleSize() const override;
    void bubbleViewPressed(gfx::Point point) override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    static std::vector<Link> linksForModel(const MessageModel& model, const std::string& text);
    // The text with its links laid out at the bubble's width, shared with the row's height: the
    // table measures a row and then shows it, and a long text is laid out once for both.
    static std::shared_ptr<gfx::TextLayout> layoutOf(const std::string& text, const std::vector<Link>& links, bool sender);
    static gfx::Size measured(gfx::Size size);

    std::string text_;
    std::vector<Link> links_;
    std::shared_ptr<gfx::TextLayout> layout_;
    gfx::Size contentSize_;
};

}  // namespace zt
