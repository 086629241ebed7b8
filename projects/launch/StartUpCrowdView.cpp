/*
 * make creates the form view, links it weakly to its controller and then runs initView. initView
 * lays every part out at fixed y offsets inside the scroll view. Transparent buttons cover the two
 * date fields and send taps to the controller's chosseTime, while the view itself is the delegate
 * of the two typed fields. A tap on the scroll view ends typing and hides the controller's date
 * panel. To dodge the keyboard, the whole view is moved with setY and not scrolled.
 */
#include "projects/launch/StartUpCrowdView.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "projects/launch/CustomHeadView.h"
#include "projects/launch/StartUpCrowdViewController.h"

namespace zt {
namespace {

constexpr gfx::Color kLightGrey = gfx::Color::lightGray();

// Every header strip shows the same icon.
std::shared_ptr<CustomHeadView> header(const gfx::Rect& frame, const char* title) {
    auto strip = ui::View::create<CustomHeadView>(frame);
    strip->updataWithImageTitle(gfx::Assets::named("图标钻石"), title);
    return strip;
}

void outline(ui::View& view) {
    view.setBorderWidth(0.5);
    view.setBorderColor(kLightGrey);
}

// A date field shows a calendar icon on its left at all times, with its text centred and a thin
// grey outline.
std::shared_ptr<ui::TextField> dateField(const gfx::Rect& frame, const char* placeholder) {
    auto field = ui::View::create<ui::TextField>(frame);
    auto calendar = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, 25, 25});
    calendar->setPicture(gfx::Assets::named("日历"));
    calendar->setContentMode(gfx::ContentMode::aspectFit);
    field->setLeftView(calendar);
    field->setLeftViewMode(ui::TextFieldViewMode::always);
    field->setTextAlignment(gfx::TextAlignment::center);
    field->setPlaceholder(placeholder);
    outline(*field);
    return field;
}

}  // namespace

std::shared_ptr<StartUpCrowdView> StartUpCrowdView::make(const gfx::Rect& frame,
                                                         const std::shared_ptr<StartUpCrowdViewController>& owner) {
    // initView runs only after create has returned the shared pointer, because it hands out shared
    // and weak pointers to the view.
    auto view = ui::View::create<StartUpCrowdView>(frame);
    view->startCtr = owner;
    view->initView();
    return view;
}

StartUpCrowdView::StartUpCrowdView(const gfx::Rect& frame) : ui::View(frame) {}

void StartUpCrowdView::initView() {
    const double W = bounds().width();
    // Margins of 10 at each side and a gap of 20 add up to W: for W = 320, half = 140 and the end
    // field starts at x 170.
    const double half = (W - 40) / 2;
    // Button actions and the tap hold the view only weakly.
    std::weak_ptr<StartUpCrowdView> weak = sharedAs<StartUpCrowdView>();

    scrollView_ = ui::View::create<ui::ScrollView>(bounds());
    addSubview(scrollView_);

    titleView_ = header({10, 20, W - 20, 30}, "商品名称");
    title_ = ui::View::create<ui::Label>(gfx::Rect{10, 60, W - 20, 30});
    inputTitleView_ = header({10, 100, W - 20, 30}, "项目名称");
    inputTitle_ = ui::View::create<ui::TextField>(gfx::Rect{10, 140, W - 20, 40});
    outline(*inputTitle_);
    inputTitle_->setDelegate(sharedAs<StartUpCrowdView>());
    dateView_ = header({10, 190, W - 20, 30}, "选择时间");
    startText_ = dateField({10, 230, half, 30}, "开始时间");
    // The button shares the field's frame and is added after it, so it lies on top and takes the
    // taps.
    startBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom, startText_->frame());
    // Both buttons take the same path to chosseTime; the tag tells start from end.
    startBtn_->setTag(startTag);
    startBtn_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->startDateClick(static_cast<ui::Button&>(sender));
    });
    endText_ = dateField({10 + half + 20, 230, half, 30}, "结束时间");
    endBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom, endText_->frame());
    endBtn_->setTag(endTag);
    endBtn_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->endDateClick(static_cast<ui::Button&>(sender));
    });
    warnLabel_ = ui::View::create<ui::Label>(gfx::Rect{10, 270, W - 20, 15});
    warnLabel_->setFont(gfx::Font::system(14));
    warnLabel_->setTextColor(kLightGrey);
    everyView_ = header({10, 295, W - 20, 30}, "输入份数");
    everyText_ = ui::View::create<ui::TextField>(gfx::Rect{10, 345, W - 20, 40});
    // The share count is typed on a decimal pad.
    everyText_->setKeyboardType(ui::KeyboardType::decimalPad);
    everyText_->setTextAlignment(gfx::TextAlignment::center);
    outline(*everyText_);
    everyText_->setDelegate(sharedAs<StartUpCrowdView>());

    // The views are added in this order, so each later one lies above the ones before it.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             titleView_, title_, inputTitleView_, inputTitle_, dateView_, startText_, startBtn_, endText_, endBtn_,
             warnLabel_, everyView_, everyText_}) {
        scrollView_->addSubview(part);
    }
    scrollView_->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &StartUpCrowdView::tapClick)));
}

// Resigns both typed fields, so neither keeps the keyboard.
void StartUpCrowdView::resignTyping() {
    inputTitle_->resignFirstResponder();
    everyText_->resignFirstResponder();
}

void StartUpCrowdView::startDateClick(ui::Button& button) {
    resignTyping();
    if (auto owner = startCtr.lock()) owner->chosseTime(button);
}

// The end button takes the same path as the start one; only its tag differs.
void StartUpCrowdView::endDateClick(ui::Button& button) { startDateClick(button); }

void StartUpCrowdView::tapClick() {
    resignTyping();
    if (auto owner = startCtr.lock()) {
        // The controller may have no date panel yet, so the check comes first.
        if (owner->datePicker()) owner->datePicker()->disappear();
    }
}

void StartUpCrowdView::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto owner = startCtr.lock()) {
        if (owner->datePicker()) owner->datePicker()->disappear();
    }
    // top is the field's top in this view's coordinates, which already take in any scrolling. For
    // example, with a view 500 high, a scale of 1 and a field at 345 that is 40 high, room = 155 ≤
    // 260, so the view moves to -(216 - 155 + 40 + 44) = -145.
    const double top = field.convertPointTo({0, 0}, this).y;
    const double scaleY = Session::layoutScale().y;
    const double room = bounds().height() - top;
    const double covered = keyboardHeight * scaleY + 44;
    // When there is more room than the keyboard and bar take, the view stays where it is.
    if (room <= covered) moveTo(-(keyboardHeight * scaleY - room + field.frame().height() + 44));
}

// Ending the edit of either field always moves the view back to 0.
void StartUpCrowdView::textFieldDidEndEditing(ui::TextField&) { moveTo(0); }

// Animates the view's own y within its superview over 0.5 s.
void StartUpCrowdView::moveTo(double y) {
    ui::Animation::animate(shiftDuration, [this, y] {
        setY(y);
    });
}

}  // namespace zt
