/*
 * Builds the time row on a default-style table cell. The constructor restyles its text label, and
 * each layout stretches that label over the whole content view, so the time centres across the
 * row. make is the shared-pointer factory.
 */
#include "chat/views/ChatTimeCell.h"

#include "platform/gfx/Font.h"

namespace zt {

std::shared_ptr<ChatTimeCell> ChatTimeCell::make(std::string reuseIdentifier) {
    return std::make_shared<ChatTimeCell>(std::move(reuseIdentifier));
}

ChatTimeCell::ChatTimeCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    // A clear, unselectable row shows only its grey text.
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    textLabel()->setFont(gfx::Font::system(12));
    textLabel()->setTextColor(gfx::Color::gray());
    textLabel()->setTextAlignment(gfx::TextAlignment::center);
    textLabel()->setBackgroundColor(gfx::Color::clear());
}

ChatTimeCell::~ChatTimeCell() = default;

void ChatTimeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Centred across the whole row, whatever the default style put at its left.
    textLabel()->setFrame(contentView()->bounds());
}

}  // namespace zt
