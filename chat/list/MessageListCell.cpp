/*
 * Builds one row of the conversation list in code. The constructor places the round head picture,
 * the badge and the bottom line. Each text setter stores its string and makes its label on first
 * use, placing it from frames already laid out; later calls, as on a reused cell, only change the
 * text. The abstract label's top comes out at 55 whether or not the name label exists yet.
 */
#include "chat/list/MessageListCell.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace zt {

namespace {

constexpr gfx::Color kGrey = gfx::Color::rgb(170, 170, 170);

}  // namespace

// Returns a cell the table holds for reuse under kIdentifier, or else a new subtitle-style one. A
// reused cell keeps its labels and old texts until the setters run again.
std::shared_ptr<MessageListCell> MessageListCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MessageListCell>(kIdentifier)) return cell;
    return std::make_shared<MessageListCell>(ui::TableViewCellStyle::subtitle, kIdentifier);
}

double MessageListCell::screenWidth() { return ui::Screen::main().bounds().size.width; }

MessageListCell::MessageListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // A 70-point square with corner radius 35, half its side, is clipped to a circle.
    headerIVBtn = std::make_shared<ui::ImageView>(gfx::Rect{15, 15, 70, 70});
    headerIVBtn->setCornerRadius(35);
    headerIVBtn->setClipsToBounds(true);
    headerIVBtn->setBorderWidth(2);
    headerIVBtn->setBorderColor(kGrey);
    addSubview(headerIVBtn);

    const auto head = headerIVBtn->frame();
    // The badge overlaps the head's top-right corner at x = 15 + 70 - 16 = 69; radius 12.5 on a
    // 25-point square makes it round.
    messageNumView = std::make_shared<ui::View>(gfx::Rect{head.origin.x + head.size.width - 16, 9, 25, 25});
    messageNumView->setCornerRadius(12.5);
    messageNumView->setClipsToBounds(true);
    messageNumView->setBackgroundColor(gfx::Color::rgb(255, 0, 0));
    addSubview(messageNumView);

    lineView = std::make_shared<ui::View>(gfx::Rect{0, head.origin.y + head.size.height + 15, screenWidth(), 1});
    lineView->setBackgroundColor(kGrey);
    addSubview(lineView);
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void MessageListCell::setChatObjectNameString(const std::string& text) {
    chatObjectNameString = text;
    if (!chatObjectNameLabel) {
        const auto badge = messageNumView->frame();
        // Starts 10 points right of the badge: 69 + 25 + 10 = 104.
        chatObjectNameLabel = std::make_shared<ui::Label>(
            gfx::Rect{badge.origin.x + badge.size.width + 10, 30, screenWidth() - 100, 15});
        chatObjectNameLabel->setTextColor(gfx::Color::rgb(0, 0, 0));
        addSubview(chatObjectNameLabel);
    }
    chatObjectNameLabel->setText(text);
}

void MessageListCell::setAbstractString(const std::string& text) {
    abstractString = text;
    if (!abstractLabel) {
        const auto badge = messageNumView->frame();
        const auto head = headerIVBtn->frame();
        // The fallback 45 equals the name label's bottom (30 + 15), so the abstract sits at the
        // same place in either case.
        const double nameBottom = chatObjectNameLabel ? chatObjectNameLabel->frame().origin.y + chatObjectNameLabel->frame().size.height : 45;
        // Top is the name's bottom plus 10, so 55. Width is screen width minus 115 (10 + 85 + 20),
        // which gives 260 on a 375-point screen.
        abstractLabel = std::make_shared<ui::Label>(gfx::Rect{badge.origin.x + badge.size.width + 10, nameBottom + 10,
                                                              screenWidth() - 10 - (head.origin.x + head.size.width) - 20, 15});
        abstractLabel->setFont(gfx::Font::system(14));
        abstractLabel->setTextColor(kGrey);
        addSubview(abstractLabel);
    }
    abstractLabel->setText(text);
}

void MessageListCell::setTimeString(const std::string& text) {
    timeString = text;
    if (!timeLabel) {
        // Right-aligned in an 80-point box that ends 20 points before the screen's right edge.
        timeLabel = std::make_shared<ui::Label>(gfx::Rect{screenWidth() - 100, 30, 80, 15});
        timeLabel->setFont(gfx::Font::system(12));
        timeLabel->setTextColor(kGrey);
        timeLabel->setTextAlignment(gfx::TextAlignment::right);
        addSubview(timeLabel);
    }
    timeLabel->setText(text);
}

void MessageListCell::setMessageNumString(const std::string& text) {
    messageNumString = text;
    if (!messageNumLabel) {
        // An inset of 2.5 on each side centres the 20-point label in the 25-point badge.
        messageNumLabel = std::make_shared<ui::Label>(gfx::Rect{2.5, 2.5, 20, 20});
        messageNumLabel->setTextColor(gfx::Color::rgb(255, 255, 255));
        messageNumLabel->setTextAlignment(gfx::TextAlignment::center);
        messageNumLabel->setAdjustsFontSizeToFitWidth(true);
        messageNumView->addSubview(messageNumLabel);
    }
    messageNumLabel->setText(text);
}

void MessageListCell::showOrHiddenCell(bool shows) { messageNumView->setHidden(!shows); }

}  // namespace zt
