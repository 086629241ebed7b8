// The shared widgets that no screen opens yet: radio boxes in a group, the resend button part-way
// through its count, and a picture enlarged over a screen.
#include "common/RadioBox.h"
#include "common/RadioGroup.h"
#include "common/SuoFangImage.h"
#include "common/ZVTimerButton.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The light grey fills the root of each of these screens, and the dark ink colours the radio
// boxes' text.
constexpr gfx::Color kBackground = gfx::Color::fromHex(0xf2f2f2);
constexpr gfx::Color kInk = gfx::Color::fromHex(0x333333);

// Sizes the root to the headless window and installs it before returning it, so each builder adds
// its views to a screen that is already shown.
std::shared_ptr<ui::View> plainScreen(shell::Headless& h) {
    auto root = ui::View::create(gfx::Rect{{0, 0}, h.size()});
    root->setBackgroundColor(kBackground);
    h.setRootView(root);
    return root;
}

// A small grey label at the given frame in the parent's coordinates; the text is moved into the
// label.
void caption(ui::View& parent, const gfx::Rect& frame, std::string text) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(std::move(text));
    label->setFont(gfx::Font::system(13));
    label->setTextColor(gfx::Color::fromHex(0x999999));
    parent.addSubview(label);
}

void buildRadioBoxes(shell::Headless& h) {
    auto root = plainScreen(h);
    caption(*root, {20, 40, 335, 20}, "选择支付方式");
    std::vector<std::shared_ptr<ui::Control>> boxes;
    const char* names[] = {"银行卡快捷支付", "账户余额", "亲友助力额度"};
    for (int i = 0; i < 3; ++i) {
        // The frames are relative to the group: y = 44 * i puts the boxes at 0, 44 and 88, each 30
        // high, inside the group's 140.
        auto box = ui::View::create<zt::RadioBox>(gfx::Rect{0, 44.0 * i, 300, 30});
        // Values run 1, 2, 3, one for each name in order.
        box->value = i + 1;
        box->setText(names[i]);
        box->setTextColor(kInk);
        boxes.push_back(box);
    }
    auto group = std::make_shared<zt::RadioGroup>(gfx::Rect{20, 70, 335, 140}, boxes);
    root->addSubview(group);
    // Taps the second box, value 2, and waits out the box's own animation so the selection is
    // drawn in its final state.
    h.tap(*boxes[1]);
    h.advance(zt::RadioBox::animationDuration);
}

void buildCountdownButton(shell::Headless& h) {
    auto root = plainScreen(h);
    caption(*root, {20, 40, 335, 20}, "验证码已发送至 138****0000");
    // Both buttons are built the same way with a count of 60, and only the right one is started,
    // so idle and counting sit side by side.
    auto idle = std::make_shared<zt::ZVTimerButton>(gfx::Rect{20, 70, 160, 36}, "获取验证码", 60);
    auto counting = std::make_shared<zt::ZVTimerButton>(gfx::Rect{195, 70, 160, 36}, "获取验证码", 60);
    for (const auto& button : {idle, counting}) {
        button->setBackgroundColor(gfx::Color::white());
        button->setCornerRadius(4);
        button->setBorderWidth(1);
        button->setBorderColor(gfx::Color::fromHex(0xdddddd));
        button->titleLabel()->setFont(gfx::Font::system(14));
        root->addSubview(button);
    }
    counting->start();
    // Advancing 3 leaves the started button part-way through its count while the idle one keeps
    // its title.
    h.advance(3);
}

void buildEnlargedPicture(shell::Headless& h) {
    auto root = plainScreen(h);
    caption(*root, {20, 40, 335, 20}, "项目图片");
    // A landscape picture, so that the backdrop shows above and below it.
    auto guide = gfx::Assets::named("yindao1");
    // Draws a 300×180 picture at scale 2. If the named asset is absent, guide is null and the
    // picture stays empty rather than failing.
    auto picture = gfx::Picture::draw({300, 180}, 2, [&](gfx::Painter& p) {
        if (guide) p.drawPicture(*guide, {0, 0, 300, 180}, gfx::ContentMode::aspectFill);
    });
    // The 150×90 thumbnail keeps the picture's 5:3 ratio.
    auto thumb = ui::View::create<ui::ImageView>(gfx::Rect{20, 70, 150, 90});
    thumb->setPicture(picture);
    root->addSubview(thumb);
    // Enlarges the thumbnail's picture over the screen; advancing by its animation duration
    // captures the end of the zoom.
    zt::SuoFangImage::showImage(thumb);
    h.advance(zt::SuoFangImage::animationDuration);
}

// Each add runs while this unit's statics are initialised; the bools only hold its result.
[[maybe_unused]] const bool radioRegistered = shell::shots::add("common-radio-boxes", buildRadioBoxes);
[[maybe_unused]] const bool countdownRegistered = shell::shots::add("common-countdown-button", buildCountdownButton);
[[maybe_unused]] const bool enlargedRegistered = shell::shots::add("common-enlarged-picture", buildEnlargedPicture);

}  // namespace
