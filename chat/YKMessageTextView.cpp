/*
 * Extends the platform text view with a placeholder it paints itself while the text is empty. It
 * sizes messages by a per-line character limit that tests can switch between phone and other
 * devices. Every setter that changes how the placeholder looks requests a redraw.
 */
#include "chat/YKMessageTextView.h"

#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Painter.h"

namespace zt {

namespace {

// Unset means phone, so maxCharactersPerLine gives 33 unless a test chooses otherwise.
std::optional<bool>& phoneOverride() {
    static std::optional<bool> phone;
    return phone;
}

}  // namespace

YKMessageTextView::YKMessageTextView(const gfx::Rect& frame) : ui::TextView(frame) { setup(); }

YKMessageTextView::~YKMessageTextView() = default;

void YKMessageTextView::setPhoneForTesting(std::optional<bool> phone) { phoneOverride() = phone; }

void YKMessageTextView::setup() {
    // Typing changes the text without setText: the placeholder follows the view's own announcement.
    textChange_ = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::TextView::textDidChangeNotification, static_cast<const ui::TextView*>(this), [this](const fnd::Notification&) { setNeedsDisplay(); });
    placeHolderTextColor_ = gfx::Color::lightGray();
    setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
    setScrollIndicatorInsets({10, 0, 10, 8});
    setContentInset({});
    setScrollEnabled(true);
    setScrollsToTop(false);
    setUserInteractionEnabled(true);
    // The base setters are called directly here, so setup requests no redraw of its own.
    ui::TextView::setFont(gfx::Font::system(16));
    setTextColor(gfx::Color::black());
    setBackgroundColor(gfx::Color::white());
    ui::TextView::setTextAlignment(gfx::TextAlignment::left);
}

void YKMessageTextView::setPlaceHolder(std::optional<std::string> placeHolder) {
    // A repeated value changes nothing and requests no redraw.
    if (placeHolder == placeHolder_) return;
    const auto limit = maxCharactersPerLine();
    if (placeHolder && fnd::Text::utf16Length(*placeHolder) > limit) {
        // Cut to the limit minus 8 UTF-16 units so the trimmed text plus "..." fits: with 33, a
        // 40-unit placeholder keeps at most 25 units, then gets "...".
        const auto cut = fnd::Graphemes::prefixUtf16(*placeHolder, limit - 8);
        placeHolder = fnd::Text::trimWhitespaceAndNewlines(cut) + "...";
    }
    placeHolder_ = std::move(placeHolder);
    setNeedsDisplay();
}

void YKMessageTextView::setPlaceHolderTextColor(gfx::Color color) {
    if (color == placeHolderTextColor_) return;
    placeHolderTextColor_ = color;
    setNeedsDisplay();
}

void YKMessageTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    setNeedsDisplay();
}

void YKMessageTextView::setAttributedText(std::optional<gfx::AttributedText> text) {
    ui::TextView::setAttributedText(std::move(text));
    setNeedsDisplay();
}

void YKMessageTextView::setFont(const gfx::Font& font) {
    ui::TextView::setFont(font);
    setNeedsDisplay();
}

void YKMessageTextView::setTextAlignment(gfx::TextAlignment alignment) {
    ui::TextView::setTextAlignment(alignment);
    setNeedsDisplay();
}

std::size_t YKMessageTextView::numberOfLinesOfText() const { return numberOfLinesForMessage(text()); }

std::size_t YKMessageTextView::maxCharactersPerLine() { return phoneOverride().value_or(true) ? 33 : 109; }

std::size_t YKMessageTextView::numberOfLinesForMessage(const std::string& text) {
    // Integer division: on a phone, 0 units gives 1 line, 32 gives 1, 33 gives 2 and 70 gives 3.
    return fnd::Text::utf16Length(text) / maxCharactersPerLine() + 1;
}

void YKMessageTextView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    ui::TextView::draw(painter, rect);
    // The placeholder is painted only over an empty text, inset to 10, 7 and cut at its tail.
    if (!text().empty() || !placeHolder_) return;
    gfx::TextStyle style;
    style.font = font();
    style.color = placeHolderTextColor_;
    style.alignment = textAlignment();
    style.lineBreakMode = gfx::LineBreakMode::truncateTail;
    painter.drawText(*placeHolder_, style, gfx::Rect{{10, 7}, rect.size});
}

}  // namespace zt
