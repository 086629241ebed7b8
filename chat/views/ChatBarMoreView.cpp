/*
 * Builds the more-actions panel from a fixed table of five entries, one EntryButton per row in
 * table order, and spreads the buttons evenly across the width. Each button's action finds its
 * panel through its superview and calls pressed. pressed maps the entry to one delegate method.
 */
#include "chat/views/ChatBarMoreView.h"

#include "chat/ChatStrings.h"
#include "chat/views/ChatPictures.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"

#include <array>

namespace zt {

namespace {

constexpr double kTileSide = 50;
constexpr double kCaptionHeight = 16;
constexpr double kEntryWidth = 64;

// A tile with its caption under it.
class EntryButton : public ui::Button {
public:
    EntryButton() : ui::Button(ui::ButtonType::custom) {
        titleLabel()->setFont(gfx::Font::system(11));
        titleLabel()->setTextAlignment(gfx::TextAlignment::center);
        setTitleColor(gfx::Color::darkGray());
    }
    // The 50-point tile is centred at the top of the button, and the caption sits 1 point below
    // it, 16 high.
    gfx::Rect imageRectForContentRect(const gfx::Rect& r) override {
        return {r.midX() - kTileSide / 2, r.minY(), kTileSide, kTileSide};
    }
    gfx::Rect titleRectForContentRect(const gfx::Rect& r) override {
        return {r.minX(), r.minY() + kTileSide + 1, r.size.width, kCaptionHeight};
    }
};

struct EntryLook {
    ChatBarMoreView::Entry entry;
    const char* caption;
    gfx::PictureRef (*picture)();
};

const std::array<EntryLook, 5>& looks() {
    // Rows must stay in Entry's order: buttons are appended in this order, and buttonForEntry
    // indexes them by the enum's value.
    static const std::array<EntryLook, 5> table = {{
        {ChatBarMoreView::Entry::photo, "chat.photo", &ChatPictures::photoEntry},
        {ChatBarMoreView::Entry::camera, "chat.camera", &ChatPictures::cameraEntry},
        {ChatBarMoreView::Entry::location, "chat.location", &ChatPictures::locationEntry},
        {ChatBarMoreView::Entry::audioCall, "chat.audioCall", &ChatPictures::audioCallEntry},
        {ChatBarMoreView::Entry::videoCall, "chat.videoCall", &ChatPictures::videoCallEntry},
    }};
    return table;
}

}  // namespace

std::shared_ptr<ChatBarMoreView> ChatBarMoreView::make(gfx::Rect frame, ChatMoreType type) {
    return std::make_shared<ChatBarMoreView>(frame, type);
}

ChatBarMoreView::ChatBarMoreView(gfx::Rect frame, ChatMoreType type) : ui::View(frame), type_(type) { setup(); }

ChatBarMoreView::~ChatBarMoreView() = default;

void ChatBarMoreView::setup() {
    setBackgroundColor(gfx::Color::rgb(244, 244, 246));
    for (const auto& look : looks()) {
        auto button = std::make_shared<EntryButton>();
        button->setImage(look.picture());
        // Captions are localization keys, resolved once when the panel is built.
        button->setTitle(ChatStrings::localizedString(look.caption));
        const Entry entry = look.entry;
        // The panel is found through the view tree, so a button kept elsewhere reaches no panel
        // that is gone.
        button->addAction(ui::ControlEvent::touchUpInside, [entry](ui::Control& sender) {
            if (auto* panel = dynamic_cast<ChatBarMoreView*>(sender.superviewPtr())) panel->pressed(entry);
        });
        addSubview(button);
        buttons_.push_back(button);
    }
}

std::shared_ptr<ui::Button> ChatBarMoreView::buttonForEntry(Entry entry) const {
    // Entry values 0 to 4 match the five buttons made in setup.
    return buttons_.at(std::size_t(entry));
}

void ChatBarMoreView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    // Gaps are equal before, between and after the buttons: 375 wide gives (375 − 5 × 64) / 6 ≈
    // 9.2 points; 320 wide gives 0.
    const double gap = (width - kEntryWidth * double(buttons_.size())) / double(buttons_.size() + 1);
    // Centres tile plus caption vertically: at kHeight 80, (80 − 50 − 16 − 1) / 2 = 6.5.
    const double y = std::max(0.0, (bounds().size.height - kTileSide - kCaptionHeight - 1) / 2);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({gap + double(i) * (kEntryWidth + gap), y, kEntryWidth, kTileSide + kCaptionHeight + 1});
}

void ChatBarMoreView::pressed(Entry entry) {
    // The delegate is held weakly; once it is gone a tap does nothing.
    const auto target = delegate_.lock();
    if (!target) return;
    switch (entry) {
    case Entry::photo: target->moreViewPhotoAction(*this); break;
    case Entry::camera: target->moreViewTakePicAction(*this); break;
    case Entry::location: target->moreViewLocationAction(*this); break;
    case Entry::audioCall: target->moreViewAudioCallAction(*this); break;
    case Entry::videoCall: target->moreViewVideoCallAction(*this); break;
    }
}

}  // namespace zt
