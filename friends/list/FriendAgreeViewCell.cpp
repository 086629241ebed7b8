/*
 * Builds a friend-request row. Its subviews come from lazy accessors and are added once in the
 * constructor, and their positions scale with friendscreens::layoutScale. updataWithModel copies
 * the request and sets each button's look from its status and the acting flag. The two button
 * actions find the enclosing row and pass the stored copy to the weakly held delegate.
 */
#include "friends/list/FriendAgreeViewCell.h"

#include "friends/FriendScreens.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

namespace {
// These are compared with the record's status string: "0" is pending and "5" is ignored.
constexpr const char* kPending = "0";
constexpr const char* kIgnored = "5";
}  // namespace

FriendAgreeViewCell::FriendAgreeViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    addSubview(headerImageView());
    addSubview(nameLabel());
    addSubview(IDLabel());
    addSubview(addFriendBtn());
    addSubview(disagreeBtn());
}

const std::shared_ptr<ui::ImageView>& FriendAgreeViewCell::headerImageView() {
    if (!headerImageView_) headerImageView_ = friendscreens::roundPicture(19, 10, 50);
    return headerImageView_;
}

const std::shared_ptr<ui::Label>& FriendAgreeViewCell::nameLabel() {
    if (!nameLabel_) {
        const auto s = friendscreens::layoutScale();
        nameLabel_ = friendscreens::rowLabel(
            gfx::Rect{headerImageView()->frame().maxX() + 11 * s.x, 20 * s.y, 100 * s.x, 20 * s.y}, 18,
            gfx::Color::rgb(84, 84, 84));
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& FriendAgreeViewCell::IDLabel() {
    // The phone label is placed under the name label, so the name label must exist first, which
    // the call ensures.
    if (!IDLabel_) IDLabel_ = friendscreens::phoneLabelUnder(*nameLabel());
    return IDLabel_;
}

std::shared_ptr<ui::Button> FriendAgreeViewCell::makeButton(double x, const char* title, gfx::Color background) {
    const auto s = friendscreens::layoutScale();
    // Both buttons are 40 by 26 scaled points and sit 21.5 scaled points from the top.
    auto button = ui::View::create<ui::Button>(gfx::Rect{x, 21.5 * s.y, 40 * s.x, 26 * s.y});
    button->setTitle(std::string(title));
    button->setTitleColor(gfx::Color::white());
    button->titleLabel()->setFont(gfx::Font::system(14));
    button->setBackgroundColor(background);
    return button;
}

const std::shared_ptr<ui::Button>& FriendAgreeViewCell::addFriendBtn() {
    if (!addFriendBtn_) {
        const double W = ui::Screen::main().size().width;
        // "同意" starts 106 scaled points from the right edge and the refuse button 60. At scale 1
        // that leaves a 6-point gap (106 − 60 − 40) between them and 20 points after the refuse
        // button.
        addFriendBtn_ = makeButton(W - 106 * friendscreens::layoutScale().x, "同意", agreeColor());
        addFriendBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto cell = friendscreens::enclosing<FriendAgreeViewCell>(button)) cell->agreeClick();
        });
    }
    return addFriendBtn_;
}

const std::shared_ptr<ui::Button>& FriendAgreeViewCell::disagreeBtn() {
    if (!disagreeBtn_) {
        const double W = ui::Screen::main().size().width;
        disagreeBtn_ = makeButton(W - 60 * friendscreens::layoutScale().x, "拒绝", refuseColor());
        disagreeBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto cell = friendscreens::enclosing<FriendAgreeViewCell>(button)) cell->disagreeClick();
        });
    }
    return disagreeBtn_;
}

void FriendAgreeViewCell::updataWithModel(const FriendModel& model, bool acting) {
    model_ = model;
    headerImageView()->setImageWithURL(model.friend_picurl.value_or(""), gfx::Assets::named("people"));
    nameLabel()->setText(model.displayName());
    // A missing status counts as an empty string and so gets "拒绝".
    const std::string status = model.status.value_or("");
    // Every look is set in full, so a reused row keeps nothing of the request it showed before.
    if (status == kIgnored) {
        // "同意" is both hidden and disabled, so a reused row cannot fire it.
        addFriendBtn()->setHidden(true);
        addFriendBtn()->setEnabled(false);
        disagreeBtn()->setTitle(std::string("已忽略"));
        disagreeBtn()->setAlpha(0.6);
        disagreeBtn()->setEnabled(false);  // ignoring again would send the refusal twice
        return;
    }
    addFriendBtn()->setHidden(false);
    // While an action is under way, both buttons take no press.
    addFriendBtn()->setEnabled(!acting);
    disagreeBtn()->setTitle(std::string(status == kPending ? "忽略" : "拒绝"));
    disagreeBtn()->setAlpha(1.0);
    disagreeBtn()->setEnabled(!acting);
}

void FriendAgreeViewCell::agreeClick() {
    // Nothing is reported when the delegate is gone or the row has shown no request yet.
    auto target = delegate.lock();
    if (target && model_) target->agreeFriend(*model_);
}

void FriendAgreeViewCell::disagreeClick() {
    auto target = delegate.lock();
    if (target && model_) target->disagreeFriend(*model_);
}

}  // namespace zt
