/*
 * Lays out a page of face buttons from the view's frame and turns their taps into calls on a
 * weakly held delegate. A button's tag carries its face index, or kDeleteTag for delete, so one
 * handler, selected, serves both kinds of button.
 */
#include "chat/FacialView.h"

#include "chat/ChatStrings.h"
#include "chat/Emoji.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace zt {

// The defaults are empty, so a delegate overrides only the calls it wants.
void FacialViewDelegate::selectedFacialView(const std::string&) {}
void FacialViewDelegate::deleteSelected(const std::optional<std::string>&) {}
void FacialViewDelegate::sendFace() {}

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 5;

}  // namespace

FacialView::FacialView(const gfx::Rect& frame) : ui::View(frame), faces_(Emoji::allEmoji()) {}

void FacialView::loadFacialViewSize(int, gfx::Size) {
    const double w = frame().size.width / kColumns;
    const double h = frame().size.height / kRows;
    // Wraps a member handler in a callback that holds only a weak pointer to this view, so buttons
    // owned by the view do not keep it alive. A tap that comes after the view is gone does
    // nothing.
    const auto action = [this](void (FacialView::*member)(ui::Control&)) {
        return [weak = std::weak_ptr<ui::View>(sharedAs<ui::View>()), member](ui::Control& sender) {
            if (auto self = std::dynamic_pointer_cast<FacialView>(weak.lock())) ((*self).*member)(sender);
        };
    };

    auto remove = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{7 * w, 4 * h, w, h});
    remove->setBackgroundColor(gfx::Color::clear());
    remove->setImage(gfx::Assets::named("faceDelete"));
    remove->setTag(kDeleteTag);
    remove->addAction(ui::ControlEvent::touchUpInside, action(&FacialView::selected));
    addSubview(remove);

    // This is cell 6 of the last row, widened by 10 points to the left and inset by 5 points at
    // the top and bottom.
    auto send = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{6 * w - 10, 4 * h + 5, w + 10, h - 10});
    send->setTitle(ChatStrings::localizedString("send"));
    send->setBackgroundColor(gfx::Color::rgb(10, 82, 104));
    send->addAction(ui::ControlEvent::touchUpInside, action(&FacialView::sendAction));
    addSubview(send);

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Faces are placed row by row: with 8 columns, face 34 lands in row 4, column 2. The
            // break ends a row once the faces run out, and every later row breaks at once; no face
            // past cell 39 gets a button.
            const int i = r * kColumns + c;
            if (i >= int(faces_.size())) break;
            auto face = std::make_shared<ui::Button>(ui::ButtonType::custom, gfx::Rect{c * w, r * h, w, h});
            face->setBackgroundColor(gfx::Color::clear());
            face->titleLabel()->setFont(gfx::Font::named("AppleColorEmoji", 29));
            face->setTitle(faces_[std::size_t(i)]);
            face->setTag(i);
            face->addAction(ui::ControlEvent::touchUpInside, action(&FacialView::selected));
            addSubview(face);
        }
    }
}

void FacialView::selected(ui::Control& sender) {
    const auto target = delegate.lock();
    if (!target) return;
    // kDeleteTag lies far above any grid index, and any other tag is checked against the face list
    // before it is used as an index.
    if (sender.tag() == kDeleteTag) {
        target->deleteSelected(std::nullopt);
    } else if (sender.tag() >= 0 && std::size_t(sender.tag()) < faces_.size()) {
        target->selectedFacialView(faces_[std::size_t(sender.tag())]);
    }
}

void FacialView::sendAction(ui::Control&) {
    if (const auto target = delegate.lock()) target->sendFace();
}

}  // namespace zt
