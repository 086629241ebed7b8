/*
 * Builds one table row as a white, clipping view: a content view holding a text label, a detail
 * label (for every style but the default) and an image view shown only when it has a picture, plus
 * an accessory, a hairline separator and, while a swipe shows it, a red delete button. The
 * constructor sets fonts and colors by style. The setters only record values and ask for layout or
 * a new selection look, and layoutSubviews places everything from the current bounds. Highlight
 * and selection share one look, a grey view slipped under the content view.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {
namespace {

constexpr gfx::Color kSelectedBackground = gfx::Color::rgb(217, 217, 217);
constexpr gfx::Color kDetailGrey = gfx::Color::rgb(142, 142, 147);
constexpr gfx::Color kValue2Title = gfx::Color::rgb(82, 102, 145);
constexpr gfx::Color kIndicatorGrey = gfx::Color::rgb(199, 199, 204);
constexpr gfx::Color kCheckmarkBlue = gfx::Color::rgb(0, 122, 255);
constexpr gfx::Color kDeleteRed = gfx::Color::rgb(255, 59, 48);
// The fixed width of the value2 title column; kLabelGap separates the two labels in value1 and
// value2.
constexpr double kValue2ColumnWidth = 67;
constexpr double kLabelGap = 6;

// The drawn disclosure chevron or checkmark.
class AccessoryMark : public View {
public:
    // Touches are not taken by the mark, so a tap on the accessory area still reaches the cell.
    explicit AccessoryMark(TableViewCellAccessoryType type) : type_(type) {
        setUserInteractionEnabled(false);
    }
    // The chevron is two 2-wide strokes meeting 3 right of center and spanning 13 in height; the
    // checkmark is a short stroke down and a long one up. Any other type draws nothing.
    void draw(gfx::Painter& painter, const gfx::Rect&) override {
        const gfx::Rect b = bounds();
        const double cx = b.midX(), cy = b.midY();
        if (type_ == TableViewCellAccessoryType::disclosureIndicator) {
            painter.drawLine({cx - 3, cy - 6.5}, {cx + 3, cy}, kIndicatorGrey, 2);
            painter.drawLine({cx + 3, cy}, {cx - 3, cy + 6.5}, kIndicatorGrey, 2);
        } else if (type_ == TableViewCellAccessoryType::checkmark) {
            painter.drawLine({cx - 6, cy}, {cx - 2, cy + 4.5}, kCheckmarkBlue, 2);
            painter.drawLine({cx - 2, cy + 4.5}, {cx + 6, cy - 5.5}, kCheckmarkBlue, 2);
        }
    }

private:
    TableViewCellAccessoryType type_;
};

// An empty label with no attributed text takes no room, so value1 and subtitle give it zero size.
// Otherwise the width is capped at maxWidth, and a negative maxWidth counts as 0.
gfx::Size fitted(const Label& label, double maxWidth) {
    if (label.text().empty() && !label.attributedText()) return {0, 0};
    gfx::Size s = label.sizeThatFits({maxWidth, 0});
    s.width = std::min(s.width, std::max(0.0, maxWidth));
    return s;
}

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, defaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::white());
    // Clipping keeps the content view, which slides left while the delete button shows, from
    // drawing outside the row.
    setClipsToBounds(true);
    contentView_ = std::make_shared<View>(bounds());
    addSubview(contentView_);

    textLabel_ = std::make_shared<Label>();
    detailTextLabel_ = std::make_shared<Label>();
    imageView_ = std::make_shared<ImageView>();
    textLabel_->setFont(gfx::Font::system(style == TableViewCellStyle::value2 ? 12 : 17));
    switch (style) {
        case TableViewCellStyle::defaultStyle:
            break;
        case TableViewCellStyle::value1:
            detailTextLabel_->setFont(gfx::Font::system(17));
            detailTextLabel_->setTextColor(kDetailGrey);
            detailTextLabel_->setTextAlignment(gfx::TextAlignment::right);
            break;
        case TableViewCellStyle::value2:
            textLabel_->setFont(gfx::Font::boldSystem(12));
            textLabel_->setTextColor(kValue2Title);
            textLabel_->setTextAlignment(gfx::TextAlignment::right);
            detailTextLabel_->setFont(gfx::Font::system(15));
            break;
        case TableViewCellStyle::subtitle:
            detailTextLabel_->setFont(gfx::Font::system(12));
            break;
    }
    contentView_->addSubview(textLabel_);
    // The default style never adds the detail label, so its text never shows there.
    if (style != TableViewCellStyle::defaultStyle) contentView_->addSubview(detailTextLabel_);

    separator_ = std::make_shared<View>();
    separator_->setUserInteractionEnabled(false);
    // Hidden until setSeparator says otherwise.
    separator_->setHidden(true);
    addSubview(separator_);
}

TableViewCell::~TableViewCell() = default;

// The cached mark is dropped so that accessoryShown builds one of the new type at the next layout.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (type == accessoryType_) return;
    accessoryType_ = type;
    if (accessoryMark_) accessoryMark_->removeFromSuperview();
    accessoryMark_.reset();
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (view == accessoryView_) return;
    // The old view is removed only if it is still in this cell; the new one is added at layout.
    if (accessoryView_ && accessoryView_->superviewPtr() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    updateSelectionLook();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_ && backgroundView_->superviewPtr() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 keeps it under everything, including the selected background, which goes just
        // below the content view.
        insertSubviewAtIndex(backgroundView_, 0);
    }
    updateSelectionLook();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_ && selectedBackgroundView_->superviewPtr() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_ = std::move(view);
    updateSelectionLook();
}

// The animation flag is ignored; the look changes at once.
void TableViewCell::setHighlighted(bool highlighted, bool) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateSelectionLook();
}

void TableViewCell::setSelected(bool selected, bool) {
    if (selected == selected_) return;
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::updateSelectionLook() {
    // Example: highlighted with selection style none shows no grey view and leaves the labels
    // unhighlighted.
    const bool shows = (highlighted_ || selected_) && selectionStyle_ != TableViewCellSelectionStyle::none;
    if (shows) {
        // Made once on demand and kept for later highlights.
        if (!selectedBackgroundView_) {
            selectedBackgroundView_ = std::make_shared<View>();
            selectedBackgroundView_->setBackgroundColor(kSelectedBackground);
        }
        selectedBackgroundView_->setFrame(bounds());
        if (selectedBackgroundView_->superviewPtr() != this) {
            // Below the content view so the labels draw over it, and above a background view at
            // index 0.
            insertSubviewBelow(selectedBackgroundView_, contentView_.get());
        }
    } else if (selectedBackgroundView_ && selectedBackgroundView_->superviewPtr() == this) {
        selectedBackgroundView_->removeFromSuperview();
    }
    textLabel_->setHighlighted(shows);
    detailTextLabel_->setHighlighted(shows);
    imageView_->setHighlighted(shows);
    setNeedsDisplay();
}

// Clears delete, highlight and selection, so a reused cell starts plain.
void TableViewCell::prepareForReuse() {
    setShowingDeleteConfirmation(false);
    setHighlighted(false, false);
    setSelected(false, false);
}

// A custom accessory view wins over the type. The drawn mark is made lazily and kept until the
// type changes.
std::shared_ptr<View> TableViewCell::accessoryShown() {
    if (accessoryView_) return accessoryView_;
    if (accessoryType_ == TableViewCellAccessoryType::none) return nullptr;
    if (!accessoryMark_) accessoryMark_ = std::make_shared<AccessoryMark>(accessoryType_);
    return accessoryMark_;
}

void TableViewCell::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double w = b.size.width, h = b.size.height;
    // While the delete button shows, the content and the accessory slide left by its width, and
    // the button fills the freed strip on the right.
    const double shift = showingDelete_ ? deleteButtonWidth : 0;

    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);

    double contentWidth = w;
    auto accessory = accessoryShown();
    // A mark left over from before a custom view was set is taken out.
    if (accessoryMark_ && accessoryMark_ != accessory && accessoryMark_->superviewPtr() == this) {
        accessoryMark_->removeFromSuperview();
    }
    if (accessory) {
        gfx::Rect f;
        if (accessory == accessoryView_) {
            const gfx::Size s = accessory->size();
            // A custom view keeps its size, centered vertically, one margin from the right; the
            // content ends 5 before it.
            f = {w - horizontalMargin - s.width - shift, (h - s.height) / 2, s.width, s.height};
            contentWidth = w - horizontalMargin - s.width - 5;
        } else {
            // A drawn mark sits in a column of accessoryWidth at the right edge, 5 narrower than
            // the column.
            f = {w - accessoryWidth - shift, 0, accessoryWidth - 5, h};
            contentWidth = w - accessoryWidth;
        }
        accessory->setFrame(f);
        if (accessory->superviewPtr() != this) insertSubviewAbove(accessory, contentView_.get());
    }
    contentView_->setFrame({-shift, 0, std::max(0.0, contentWidth), h});

    // The style's labels and picture, inside the content view.
    const double cw = contentView_->bounds().size.width;
    double x = horizontalMargin;
    if (imageView_->picture()) {
        if (imageView_->superviewPtr() != contentView_.get()) contentView_->insertSubviewAtIndex(imageView_, 0);
        gfx::Size s = imageView_->sizeThatFits({});
        // A picture taller than the row is scaled to fit and keeps its aspect: 40×60 in a 44-high
        // row becomes about 29.3×44.
        if (s.height > h) s = {s.width * h / s.height, h};
        imageView_->setFrame({horizontalMargin, (h - s.height) / 2, s.width, s.height});
        // Labels start one margin past the picture.
        x = horizontalMargin + s.width + horizontalMargin;
    } else if (imageView_->superviewPtr()) {
        imageView_->removeFromSuperview();
    }
    const double right = cw - horizontalMargin;
    const double available = std::max(0.0, right - x);
    switch (style_) {
        case TableViewCellStyle::defaultStyle:
            textLabel_->setFrame({x, 0, available, h});
            break;
        case TableViewCellStyle::value1: {
            // The title takes its fitted width, and the detail gets what is left after the gap,
            // right-aligned. Example: a title fitted 100 wide leaves the detail at most right − (x
            // + 106).
            const gfx::Size t = fitted(*textLabel_, available);
            textLabel_->setFrame({x, 0, t.width, h});
            const double dx = x + t.width + kLabelGap;
            const gfx::Size d = fitted(*detailTextLabel_, std::max(0.0, right - dx));
            detailTextLabel_->setFrame({right - d.width, 0, d.width, h});
            break;
        }
        case TableViewCellStyle::value2: {
            // The title fills the fixed 67 column; the detail starts at x + 73 and runs to the
            // right edge.
            textLabel_->setFrame({x, 0, kValue2ColumnWidth, h});
            const double dx = x + kValue2ColumnWidth + kLabelGap;
            detailTextLabel_->setFrame({dx, 0, std::max(0.0, right - dx), h});
            break;
        }
        case TableViewCellStyle::subtitle: {
            const gfx::Size t = fitted(*textLabel_, available);
            const gfx::Size d = fitted(*detailTextLabel_, available);
            // The two lines are centered as a pair: h 44, title 20, detail 15 gives top 4.5.
            const double top = (h - t.height - d.height) / 2;
            textLabel_->setFrame({x, top, available, t.height});
            detailTextLabel_->setFrame({x, top + t.height, available, d.height});
            break;
        }
    }

    // One physical pixel. Scale 2 gives 0.5, and scales below 1 count as 1.
    const double line = 1.0 / std::max(1.0, Screen::main().scale());
    separator_->setFrame({separatorInsets_.left, h - line,
                          std::max(0.0, w - separatorInsets_.left - separatorInsets_.right), line});
    // The separator stays on top, except while the delete button shows; then the button is brought
    // to the front instead.
    if (subviews().back() != separator_ && !showingDelete_) bringSubviewToFront(separator_.get());
    if (deleteButton_ && showingDelete_) {
        deleteButton_->setFrame({w - deleteButtonWidth, 0, deleteButtonWidth, h});
        bringSubviewToFront(deleteButton_.get());
    }
}

void TableViewCell::setSeparator(bool shown, gfx::Color color, const gfx::EdgeInsets& insets) {
    separator_->setHidden(!shown);
    separator_->setBackgroundColor(color);
    // Only an inset change needs layout; hidden and color apply at once.
    if (insets != separatorInsets_) {
        separatorInsets_ = insets;
        setNeedsLayout();
    }
}

void TableViewCell::setShowingDeleteConfirmation(bool shows, std::function<void()> onDelete) {
    if (!shows) {
        if (!showingDelete_) return;
        showingDelete_ = false;
        if (deleteButton_) {
            // Hiding destroys the button, so each show builds a fresh one.
            deleteButton_->removeFromSuperview();
            deleteButton_.reset();
        }
        setNeedsLayout();
        return;
    }
    showingDelete_ = true;
    if (!deleteButton_) {
        deleteButton_ = std::make_shared<Button>(ButtonType::custom);
        deleteButton_->setTitle(std::string(deleteButtonTitle));
        deleteButton_->setTitleColor(gfx::Color::white());
        deleteButton_->setBackgroundColor(kDeleteRed);
        addSubview(deleteButton_);
    }
    // Old actions are dropped so the button never calls a stale callback; with no onDelete the
    // button does nothing.
    deleteButton_->removeActions(ControlEvent::allEvents);
    if (onDelete) {
        deleteButton_->addAction(ControlEvent::touchUpInside,
                                 [onDelete = std::move(onDelete)](Control&) { onDelete(); });
    }
    setNeedsLayout();
}

// Null while the button is hidden, even though one may exist.
std::shared_ptr<Button> TableViewCell::deleteConfirmationButton() const { return showingDelete_ ? deleteButton_ : nullptr; }

}  // namespace ui
