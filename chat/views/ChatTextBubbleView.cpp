/*
 * Lays out and draws the text bubble. setModel takes the shown text, finds its links, gets a
 * layout from a shared cache and measures it; contentSizeForModel repeats the same steps, so the
 * row's height and the bubble agree. Links hold byte offsets into the UTF-8 text, and attributed
 * converts them to UTF-16 offsets for the layout's underlines and colours. A tap goes through
 * linkAtPoint and raises either the menu event or the URL event.
 */
#include "chat/views/ChatTextBubbleView.h"

#include "chat/RobotManager.h"
#include "chat/views/ChatRouterEvents.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayoutCache.h"
#include "platform/ui/ImageView.h"
#include "platform/foundation/Ascii.h"

#include <algorithm>
#include <cctype>

namespace zt {

namespace {

const gfx::Color kLinkOnSent = gfx::Color::rgb(160, 215, 255);
const gfx::Color kLinkOnReceived = gfx::Color::rgb(0, 102, 204);

// The characters an address may hold; anything else (blanks, Chinese text, brackets of prose)
// ends it.
bool isAddressChar(unsigned char c) {
    // isalnum gets the byte as unsigned char; in the default C locale it accepts only ASCII
    // letters and digits, so a byte of a multi-byte UTF-8 character ends an address.
    if (std::isalnum(c)) return true;
    static const std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(char(c)) != std::string_view::npos;
}

// Punctuation that closes the sentence around an address is not part of it; a closing bracket is,
// while the address opens as many as it closes.
std::size_t trimmedEnd(std::string_view text, std::size_t begin, std::size_t end) {
    // The bracket counts cover the whole untrimmed run.
    const auto run = text.substr(begin, end - begin);
    const auto opened = std::count(run.begin(), run.end(), '(');
    auto closed = std::count(run.begin(), run.end(), ')');
    while (end > begin) {
        const char c = text[end - 1];
        if (std::string_view(".,;:!?'\"").find(c) != std::string_view::npos) {
            --end;
        } else if (c == ')') {
            if (opened >= closed) break;
            --closed;
            --end;
        } else {
            break;
        }
    }
    return end;
}

gfx::TextStyle textStyle(bool sender) {
    gfx::TextStyle style;
    style.font = gfx::Font::system(ChatTextBubbleView::kFontSize);
    style.color = sender ? gfx::Color::white() : gfx::Color::black();
    style.numberOfLines = 0;
    style.lineBreakMode = gfx::LineBreakMode::wordWrap;
    style.alignment = gfx::TextAlignment::left;
    return style;
}

gfx::AttributedText attributed(const std::string& text, const std::vector<ChatTextBubbleView::Link>& links,
                               bool sender) {
    gfx::AttributedText result{text, {}};
    // Links come in order: their offsets are counted on from the one before, in one pass over the text.
    std::size_t byte = 0;
    std::size_t units = 0;
    const auto unitsAt = [&](std::size_t offset) {
        if (offset < byte) byte = units = 0;
        units += fnd::Text::utf16OffsetOfByte(std::string_view(text).substr(byte), offset - byte);
        byte = offset;
        return units;
    };
    for (const auto& link : links) {
        gfx::TextAttribute a;
        a.location = unitsAt(link.location);
        a.length = unitsAt(link.location + link.length) - a.location;
        a.color = sender ? kLinkOnSent : kLinkOnReceived;
        a.underline = true;
        result.attributes.push_back(a);
    }
    return result;
}

}  // namespace

ChatTextBubbleView::ChatTextBubbleView() = default;
ChatTextBubbleView::~ChatTextBubbleView() = default;

std::vector<ChatTextBubbleView::Link> ChatTextBubbleView::detectLinks(const std::string& text) {
    std::vector<Link> links;
    std::size_t i = 0;
    // Scanning stops once kMaxLinks links are found; the rest of the text stays plain.
    while (i < text.size() && links.size() < kMaxLinks) {
        const bool boundary = i == 0 || !std::isalnum((unsigned char)text[i - 1]);
        std::size_t scheme = 0;
        if (boundary && fnd::Ascii::hasPrefixIgnoringCase(text, i, "https://"))
            scheme = 8;
        else if (boundary && fnd::Ascii::hasPrefixIgnoringCase(text, i, "http://"))
            scheme = 7;
        if (scheme == 0) {
            ++i;
            continue;
        }
        // Takes every address byte after the scheme, then trims sentence punctuation off the end.
        std::size_t end = i + scheme;
        while (end < text.size() && isAddressChar((unsigned char)text[end])) ++end;
        const std::size_t kept = trimmedEnd(text, i, end);
        const std::string url = text.substr(i, kept - i);
        // Only runs that ui::ImageView::isLoadableURL accepts become links; menuText stays empty
        // for these.
        if (ui::ImageView::isLoadableURL(url)) links.push_back({i, kept - i, url, {}});
        // Scanning resumes at the untrimmed end, past any trimmed punctuation.
        i = std::max(end, i + 1);
    }
    return links;
}

std::string ChatTextBubbleView::shownText(const MessageModel& model) {
    // The menu's digest, if any, comes first, then each entry on its own line; with no digest, the
    // first entry starts the text without a newline.
    if (model.message && RobotManager::sharedInstance().isRobotMenuMessage(*model.message)) {
        std::string text = RobotManager::sharedInstance().getRobotMenuMessageDigest(*model.message).value_or("");
        for (const auto& entry : RobotManager::sharedInstance().getRobotMenuMessageEntries(*model.message))
            text += (text.empty() ? "" : "\n") + entry;
        return text;
    }
    return model.content;
}

std::vector<ChatTextBubbleView::Link> ChatTextBubbleView::linksForModel(const MessageModel& model,
                                                                        const std::string& text) {
    // Plain messages get detected URLs; a menu message gets only its entries as links, without URL
    // detection.
    if (!(model.message && RobotManager::sharedInstance().isRobotMenuMessage(*model.message))) return detectLinks(text);
    // A menu's entries stand on the last lines, one each.
    std::vector<Link> links;
    const auto entries = RobotManager::sharedInstance().getRobotMenuMessageEntries(*model.message);
    // Walks the entries from the last one back, each ending just before the next one's newline:
    // for "Menu\nA\nBC", BC is at 7 with length 2 and A is at 5 with length 1. This relies on the
    // text being built by shownText from the same entries; start 0 stops the walk from going below
    // zero.
    std::size_t end = text.size();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const std::size_t start = end - it->size();
        links.insert(links.begin(), Link{start, it->size(), {}, *it});
        end = start == 0 ? 0 : start - 1;
    }
    return links;
}

std::shared_ptr<gfx::TextLayout> ChatTextBubbleView::layoutOf(const std::string& text, const std::vector<Link>& links,
                                                               bool sender) {
    // A screenful of rows and then some. A layout holds some 75 bytes for each byte of its text, so
    // the texts kept are bounded in bytes too, to two of the longest the relay takes (the one laid
    // out last is kept whatever its size).
    static gfx::TextLayoutCache layouts(32, 128u << 10);
    // Each call builds the attributed text and style anew and hands them, with kMaxTextWidth, to
    // the shared cache.
    return layouts.layout(attributed(text, links, sender), textStyle(sender), kMaxTextWidth);
}

gfx::Size ChatTextBubbleView::measured(gfx::Size size) {
    // Rounds up to whole points, with at least 1 point of width and kFontSize plus 4 of height, so
    // a 0 by 0 layout measures 1 by 19.
    return {std::ceil(std::max(size.width, 1.0)), std::ceil(std::max(size.height, kFontSize + 4))};
}

gfx::Size ChatTextBubbleView::contentSizeForModel(const MessageModel& model) {
    const auto text = shownText(model);
    return measured(layoutOf(text, linksForModel(model, text), model.isSender)->size());
}

std::optional<std::string> ChatTextBubbleView::drawnText() const {
    if (text_.empty()) return std::nullopt;
    return text_;
}

gfx::Size ChatTextBubbleView::bubbleSize() const { return withMargins(contentSize_); }

void ChatTextBubbleView::setModel(std::shared_ptr<MessageModel> model) {
    // A null model gives empty text, no links and an empty layout in the received style.
    text_ = model ? shownText(*model) : std::string();
    links_ = model ? linksForModel(*model, text_) : std::vector<Link>();
    layout_ = layoutOf(text_, links_, model && model->isSender);
    contentSize_ = measured(layout_->size());
    ChatBaseBubbleView::setModel(std::move(model));
}

const ChatTextBubbleView::Link* ChatTextBubbleView::linkAtPoint(gfx::Point point) {
    if (links_.empty()) return nullptr;
    // The layout keeps the width it was measured at: the same lines as the bubble shows.
    const auto content = contentRect();
    // Points are made relative to the content rectangle; points left of it or above it miss, and
    // points past its right or bottom are left to the layout's lookup.
    const double x = point.x - content.origin.x;
    const double y = point.y - content.origin.y;
    if (x < 0 || y < 0) return nullptr;
    const auto index = layout_->indexAtPoint({x, y});
    if (!index) return nullptr;
    // The first link whose half-open range holds the index wins; detected links and menu entries
    // do not overlap.
    for (const auto& link : links_)
        if (*index >= link.location && *index < link.location + link.length) return &link;
    return nullptr;
}

void ChatTextBubbleView::bubbleViewPressed(gfx::Point point) {
    const Link* link = linkAtPoint(point);
    if (!link) return;
    // An entry with menuText raises the menu event, any other link raises the URL event, and a tap
    // outside every link raises nothing.
    if (!link->menuText.empty())
        raise(kRouterEventMenuTapEventName, {{kTextKey, link->menuText}});
    else
        raise(kRouterEventTextURLTapEventName, {{kUrlKey, link->url}});
}

void ChatTextBubbleView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    ChatBaseBubbleView::draw(painter, rect);
    if (!layout_) return;
    const auto content = contentRect();
    painter.save();
    // The clip keeps the text inside the content rectangle, off the bubble's margins.
    painter.clipToRect(content);
    painter.drawText(*layout_, content.origin);
    painter.restore();
}

}  // namespace zt
