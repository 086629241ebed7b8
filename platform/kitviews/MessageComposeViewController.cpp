/*
 * Builds and runs the SMS composer: a title bar with cancel and send, an editable recipients
 * field, the body drawn as a green bubble, and a note. Recipients live in two places, the
 * recipients_ vector and the field's text. Once the view is loaded, recipientsChanged re-parses
 * the field into the vector after every edit and every setRecipients, and enables send only when
 * the list is non-empty. Both buttons end in finish, which runs once, disables the controls, and
 * then either hands the result to the delegate or dismisses the composer itself.
 */
#include "platform/kitviews/MessageComposeViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <utility>

namespace kitviews {
namespace {

constexpr gfx::Color kBar = gfx::Color::rgb(247, 247, 247);
constexpr gfx::Color kInk = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kMuted = gfx::Color::rgb(140, 140, 140);
constexpr gfx::Color kTint = gfx::Color::rgb(0, 122, 255);
constexpr gfx::Color kBubble = gfx::Color::rgb(52, 199, 89);
// The 64 points are a 20-point strip above the buttons plus their 44-point row, which is why the
// title and both buttons sit at y 20.
constexpr double kBarHeight = 64;  // status bar and title bar
constexpr double kRowHeight = 44;
constexpr double kMargin = 12;

std::shared_ptr<ui::Label> label(std::string text, double size, gfx::Color color) {
    auto l = std::make_shared<ui::Label>();
    l->setText(std::move(text));
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    return l;
}

// Joins with ", " and puts no separator before the first part: {"10086","10010"} gives "10086,
// 10010", and an empty list gives "". parseRecipients splits that text back at the comma and the
// space.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

}  // namespace

bool MessageComposeViewController::isAvailable() { return kits::MessageService::shared()->composerExists(); }

bool MessageComposeViewController::canSendText() {
    auto service = kits::MessageService::shared();
    return service->composerExists() && service->canSendText();
}

MessageComposeViewController::MessageComposeViewController() = default;
MessageComposeViewController::~MessageComposeViewController() = default;

void MessageComposeViewController::setRecipients(std::vector<std::string> recipients) {
    recipients_ = std::move(recipients);
    // Before loadView the field does not exist yet, and loadView fills it from recipients_. After
    // loading, the field is rewritten and recipientsChanged parses it back, so the vector becomes
    // the parsed field text: a recipient "138 0000" turns into two entries.
    if (recipientsField_) recipientsField_->setText(joined(recipients_));
    recipientsChanged();
}

void MessageComposeViewController::setBody(std::string body) {
    body_ = std::move(body);
    if (bodyLabel_) bodyLabel_->setText(body_);
    // Only the label text changes here; the bubble's size was computed in loadView, and
    // setNeedsLayout just asks the root view for another layout pass.
    if (isViewLoaded()) view()->setNeedsLayout();
}

// Splits on ASCII comma, semicolon, space, tab and newline, and on the full-width comma and
// semicolon, dropping empty pieces. For example "a,,b；c" gives {"a","b","c"}, while "" or ", "
// gives an empty list.
std::vector<std::string> MessageComposeViewController::parseRecipients(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    // The moved-from string is cleared explicitly, so the next piece starts empty whatever the
    // move left behind.
    const auto flush = [&] {
        if (!current.empty()) out.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n') {
            flush();
        } else if (text.compare(i, 3, "，") == 0 || text.compare(i, 3, "；") == 0) {
            flush();
            // Skips the mark's two remaining bytes; the loop's ++i skips the first.
            i += 2;
        } else {
            // Any other byte, including each byte of other multi-byte characters, is kept in the
            // current piece.
            current += c;
        }
    }
    flush();
    return out;
}

void MessageComposeViewController::loadView() {
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    auto root = ui::View::create(screen);
    root->setBackgroundColor(gfx::Color::white());
    // The button and field actions capture only this weak pointer. The views the controller owns
    // therefore hold no strong reference back to it, and their actions do nothing once it is gone.
    std::weak_ptr<MessageComposeViewController> weak = sharedAs<MessageComposeViewController>();

    auto bar = ui::View::create(gfx::Rect{0, 0, w, kBarHeight});
    bar->setBackgroundColor(kBar);
    auto title = label("新信息", 17, kInk);
    title->setFont(gfx::Font::boldSystem(17));
    title->setTextAlignment(gfx::TextAlignment::center);
    // Leaves 80 points on each side for the 72-point buttons: on a 375-point screen the title is
    // 215 wide, centred.
    title->setFrame({80, 20, w - 160, 44});
    bar->addSubview(title);

    cancelButton_ = std::make_shared<ui::Button>(ui::ButtonType::system, gfx::Rect{0, 20, 72, 44});
    cancelButton_->setTitle("取消");
    cancelButton_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->cancelTapped();
    });
    sendButton_ = std::make_shared<ui::Button>(ui::ButtonType::system, gfx::Rect{w - 72, 20, 72, 44});
    sendButton_->setTitle("发送");
    sendButton_->titleLabel()->setFont(gfx::Font::boldSystem(17));
    sendButton_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->sendTapped();
    });
    bar->addSubview(cancelButton_);
    bar->addSubview(sendButton_);
    root->addSubview(bar);

    auto to = label("收件人：", 15, kMuted);
    to->setFrame({kMargin, kBarHeight, 70, kRowHeight});
    root->addSubview(to);
    // The field starts right after the 70-point "收件人：" label and stops one margin short of the
    // right edge.
    recipientsField_ = std::make_shared<ui::TextField>(gfx::Rect{kMargin + 70, kBarHeight, w - 2 * kMargin - 70, kRowHeight});
    recipientsField_->setFont(gfx::Font::system(15));
    recipientsField_->setTextColor(kTint);
    recipientsField_->setKeyboardType(ui::KeyboardType::phonePad);
    recipientsField_->setPlaceholder("输入手机号码");
    recipientsField_->setText(joined(recipients_));
    recipientsField_->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->recipientsChanged();
    });
    root->addSubview(recipientsField_);
    auto line = ui::View::create(gfx::Rect{0, kBarHeight + kRowHeight, w, 0.5});
    line->setBackgroundColor(gfx::Color::white(0.8));
    root->addSubview(line);

    // The body as the message bubble it will become.
    const double bubbleWidth = w * 0.72;
    bodyLabel_ = label(body_, 16, gfx::Color::white());
    bodyLabel_->setNumberOfLines(0);
    bodyLabel_->setLineBreakMode(gfx::LineBreakMode::charWrap);
    // Measures the wrapped body at the bubble's inner width, which allows 12 points of padding per
    // side. On a 375-point screen the bubble is 270 wide at x 93, and the text is 246 wide with 10
    // points above and below.
    const double textHeight = bodyLabel_->sizeThatFits({bubbleWidth - 24, 0}).height;
    auto bubble = ui::View::create(gfx::Rect{w - kMargin - bubbleWidth, kBarHeight + kRowHeight + 20, bubbleWidth,
                                             textHeight + 20});
    bubble->setBackgroundColor(kBubble);
    bubble->setCornerRadius(16);
    bodyLabel_->setFrame({12, 10, bubbleWidth - 24, textHeight});
    bubble->addSubview(bodyLabel_);
    root->addSubview(bubble);

    auto note = label("演示短信：点“发送”后，短信只存入本机发件箱，不会真的发出，也不经过电话网络。", 12, kMuted);
    note->setNumberOfLines(0);
    note->setLineBreakMode(gfx::LineBreakMode::charWrap);
    const double noteHeight = note->sizeThatFits({w - 2 * kMargin, 0}).height;
    // The note sits 16 points under the bubble, so its position follows the body's height.
    note->setFrame({kMargin, bubble->frame().maxY() + 16, w - 2 * kMargin, noteHeight});
    root->addSubview(note);

    setView(root);
    // Runs after the field exists, so send starts enabled only if the prefilled field parses to at
    // least one recipient.
    recipientsChanged();
}

void MessageComposeViewController::recipientsChanged() {
    // Before loadView neither the field nor the button exists, and recipients_ is left exactly as
    // set.
    if (recipientsField_) recipients_ = parseRecipients(recipientsField_->text());
    // Nothing can go out to nobody.
    if (sendButton_) sendButton_->setEnabled(!recipients_.empty());
}

void MessageComposeViewController::cancelTapped() { finish(kits::MessageComposeResult::cancelled); }

void MessageComposeViewController::sendTapped() {
    // A late tap after finish, or a tap with no recipients, sends nothing.
    if (finished_ || recipients_.empty()) return;
    const bool sent = kits::MessageService::shared()->send({recipients_, body_});
    // The service's return value alone decides between sent and failed.
    finish(sent ? kits::MessageComposeResult::sent : kits::MessageComposeResult::failed);
}

void MessageComposeViewController::finish(kits::MessageComposeResult result) {
    // finished_ makes finish run once: a second call from either button returns here.
    if (finished_) return;
    finished_ = true;
    if (recipientsField_) recipientsField_->resignFirstResponder();
    cancelButton_->setEnabled(false);
    sendButton_->setEnabled(false);
    // Holds a strong reference so the controller stays alive through the delegate call, even if
    // the delegate drops its own reference, for example by dismissing it.
    auto keep = sharedAs<MessageComposeViewController>();
    // The delegate is held weakly; once it has been destroyed, the composer takes the self-closing
    // branch.
    if (auto delegate = messageComposeDelegate()) {
        delegate->messageComposeViewControllerDidFinishWithResult(*this, result);
    } else {
        fnd::log("sms: the composer has no delegate and closes itself");
        dismissViewController(true);
    }
}

}  // namespace kitviews
