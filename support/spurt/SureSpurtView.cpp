/*
 * Builds the support confirmation view from children that their getters create on first read. Each
 * getter places its child by the frames of children it reads first, so a single getter call can
 * create several others. setModel creates a ShareCount from the record. The plus and minus
 * buttons, and the end of editing in the count field, all change that one ShareCount. Each change
 * writes its text back to the field and recomputes the amount label. The buttons call back through
 * weak pointers to this view, and the field reports its edits to this view as its delegate.
 */
#include "support/spurt/SureSpurtView.h"

#include "app/ZQViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"
#include "support/SupportLayout.h"
#include "support/SureSpurtViewController.h"

namespace zt {

namespace {

using supportlayout::designRect;

// An empty replacement, which is a deletion, passes because the loop never runs.
bool onlyDigits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string SureSpurtView::maximumText(const Text& num) { return "最大不能超过" + num.value_or("") + "份"; }

SureSpurtView::SureSpurtView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::white()); }

// The width of 20 is replaced by sizeToFit, so the label ends at its own text. figureLabel then
// starts 5 points after that end.
std::shared_ptr<ui::Label> SureSpurtView::titleLabel(const char* text, double y) {
    const auto s = supportlayout::scale();
    auto label = ui::View::create<ui::Label>(gfx::Rect{31 * s.x, y, 20, 20 * s.y});
    label->setText(text);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(supportlayout::grey);
    label->sizeToFit();
    addSubview(label);
    return label;
}

std::shared_ptr<ui::Label> SureSpurtView::figureLabel(const ui::Label& title) {
    const auto s = supportlayout::scale();
    const auto frame = title.frame();
    // The figure is placed from the title's frame, so the title must already be laid out.
    auto label = ui::View::create<ui::Label>(gfx::Rect{frame.maxX() + 5, frame.midY() - 10, 142 * s.x, 20 * s.y});
    label->setFont(gfx::Font::system(18));
    label->setTextColor(gfx::Color::black());
    addSubview(label);
    return label;
}

const std::shared_ptr<ui::ImageView>& SureSpurtView::headerImageView() {
    if (!headerImageView_) {
        headerImageView_ = ui::View::create<ui::ImageView>(designRect(19, 19, 282, 166));
        headerImageView_->setContentMode(gfx::ContentMode::scaleToFill);
        headerImageView_->setClipsToBounds(true);
        addSubview(headerImageView_);
    }
    return headerImageView_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::nameTitleLabel() {
    if (!nameTitleLabel_) {
        // Reading nameTitleLabel creates the header image first, because the name row sits 29
        // scaled points below it.
        nameTitleLabel_ = titleLabel("认筹项目:", headerImageView()->frame().maxY() + 29 * supportlayout::scale().y);
    }
    return nameTitleLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::nameLabel() {
    if (!nameLabel_) nameLabel_ = figureLabel(*nameTitleLabel());
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::copiesTitleLabel() {
    if (!copiesTitleLabel_) copiesTitleLabel_ = titleLabel("认筹份数:", nameLabel()->frame().maxY() + 10);
    return copiesTitleLabel_;
}

const std::shared_ptr<ui::Button>& SureSpurtView::addCopiesBtn() {
    if (!addCopiesBtn_) {
        const auto s = supportlayout::scale();
        const auto title = copiesTitleLabel()->frame();
        addCopiesBtn_ = ui::View::create<ui::Button>(gfx::Rect{title.maxX() + 5, title.midY() - 10, 24 * s.x, 24 * s.y});
        addCopiesBtn_->setBackgroundImage(gfx::Assets::named("加号"), ui::ControlState::normal);
        addCopiesBtn_->setBackgroundImage(gfx::Assets::named("加号"), ui::ControlState::highlighted);
        addCopiesBtn_->setAccessibilityLabel("加一份");
        // Only a weak pointer goes into the action, so the button does not keep its parent view
        // alive.
        std::weak_ptr<SureSpurtView> weak = sharedAs<SureSpurtView>();
        addCopiesBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &SureSpurtView::addClick));
        addSubview(addCopiesBtn_);
    }
    return addCopiesBtn_;
}

const std::shared_ptr<ui::TextField>& SureSpurtView::copiesTextField() {
    if (!copiesTextField_) {
        const auto s = supportlayout::scale();
        const auto title = copiesTitleLabel()->frame();
        // The field is placed after the plus button, so reading the field creates that button. The
        // row reads plus, field, minus from left to right.
        copiesTextField_ = ui::View::create<ui::TextField>(
            gfx::Rect{addCopiesBtn()->frame().maxX() + 4, title.midY() - 10, 80 * s.x, 24 * s.y});
        copiesTextField_->setTextAlignment(gfx::TextAlignment::center);
        copiesTextField_->setFont(gfx::Font::system(18));
        copiesTextField_->setBorderWidth(1);
        copiesTextField_->setBorderColor(gfx::Color::rgb(151, 153, 154));
        copiesTextField_->setCornerRadius(4);
        // Whole shares only: digits, nothing else.
        copiesTextField_->setKeyboardType(ui::KeyboardType::numberPad);
        copiesTextField_->setText("1");
        // Being the delegate routes each typed change and the end of editing back to this view.
        copiesTextField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<SureSpurtView>()));
        addSubview(copiesTextField_);
    }
    return copiesTextField_;
}

const std::shared_ptr<ui::Button>& SureSpurtView::lowCopiesBtn() {
    if (!lowCopiesBtn_) {
        const auto s = supportlayout::scale();
        const auto title = copiesTitleLabel()->frame();
        // Reading the minus button creates the field and the plus button, so this one call builds
        // the whole count row.
        lowCopiesBtn_ = ui::View::create<ui::Button>(
            gfx::Rect{copiesTextField()->frame().maxX() + 4, title.midY() - 10, 24 * s.x, 24 * s.y});
        lowCopiesBtn_->setBackgroundImage(gfx::Assets::named("减号"), ui::ControlState::normal);
        lowCopiesBtn_->setBackgroundImage(gfx::Assets::named("减号"), ui::ControlState::highlighted);
        lowCopiesBtn_->setAccessibilityLabel("减一份");
        std::weak_ptr<SureSpurtView> weak = sharedAs<SureSpurtView>();
        lowCopiesBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &SureSpurtView::minClick));
        addSubview(lowCopiesBtn_);
    }
    return lowCopiesBtn_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::moneyTitleLabel() {
    if (!moneyTitleLabel_) moneyTitleLabel_ = titleLabel("认筹金额:", addCopiesBtn()->frame().maxY() + 10);
    return moneyTitleLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::moneyLabel() {
    if (!moneyLabel_) {
        const auto s = supportlayout::scale();
        // The amount lines up with the figure column, 3 points after the name title's right edge.
        moneyLabel_ = ui::View::create<ui::Label>(gfx::Rect{nameTitleLabel()->frame().maxX() + 3,
                                                            moneyTitleLabel()->frame().midY() - 10, 142 * s.x, 20 * s.y});
        moneyLabel_->setFont(gfx::Font::system(18));
        moneyLabel_->setTextColor(gfx::Color::black());
        addSubview(moneyLabel_);
    }
    return moneyLabel_;
}

const std::shared_ptr<ui::View>& SureSpurtView::lineView() {
    if (!lineView_) {
        const auto s = supportlayout::scale();
        const double width = ui::Screen::main().size().width;
        // The line runs from the left inset to the screen's right edge, at 1 point high.
        lineView_ = ui::View::create(gfx::Rect{31 * s.x, moneyTitleLabel()->frame().maxY() + 20, width - 31 * s.x, 1});
        lineView_->setBackgroundColor(gfx::Color::rgb(189, 190, 192));
        addSubview(lineView_);
    }
    return lineView_;
}

const std::shared_ptr<ui::Button>& SureSpurtView::goPayBtn() {
    if (!goPayBtn_) {
        const auto s = supportlayout::scale();
        goPayBtn_ = ui::View::create<ui::Button>(
            gfx::Rect{32 * s.x, lineView()->frame().maxY() + 44 * s.y, 258 * s.x, 38 * s.y});
        for (auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
            goPayBtn_->setTitle("去支付", state);
            goPayBtn_->setTitleColor(supportlayout::buttonTitle, state);
        }
        goPayBtn_->setBackgroundColor(supportlayout::accent);
        // A radius of 19 scaled points is half of the 38 scaled point height, which gives the
        // button round ends.
        goPayBtn_->setCornerRadius(19 * s.y);
        goPayBtn_->setClipsToBounds(true);
        std::weak_ptr<SureSpurtView> weak = sharedAs<SureSpurtView>();
        goPayBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &SureSpurtView::gopayClick));
        addSubview(goPayBtn_);
    }
    return goPayBtn_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::yearTitleLabel() {
    if (!yearTitleLabel_) yearTitleLabel_ = titleLabel("年化收益:", moneyTitleLabel()->frame().maxY() + 10);
    return yearTitleLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::yearLabel() {
    if (!yearLabel_) yearLabel_ = figureLabel(*yearTitleLabel());
    return yearLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::timeLimitTitleLabel() {
    if (!timeLimitTitleLabel_) timeLimitTitleLabel_ = titleLabel("期限:", yearTitleLabel()->frame().maxY() + 10);
    return timeLimitTitleLabel_;
}

const std::shared_ptr<ui::Label>& SureSpurtView::timeLimitLabel() {
    if (!timeLimitLabel_) timeLimitLabel_ = figureLabel(*timeLimitTitleLabel());
    return timeLimitLabel_;
}

void SureSpurtView::setModel(const CrowdDetailInfoModel& model) {
    model_ = model;
    // emplace replaces any earlier ShareCount, so a second setModel resets the count to "1".
    shares_.emplace(model.price, model.num);

    const std::string pictures = model.picurl.value_or("");
    // Only the text before the first ';' is used as the cover: "a.jpg;b.jpg" gives "a.jpg", and
    // text with no ';' is used whole.
    const std::string cover = pictures.substr(0, pictures.find(';'));
    if (!cover.empty()) {
        headerImageView()->setImageWithURL(cover, gfx::Assets::named(placeholderPicture));
    } else {
        headerImageView()->setPicture(gfx::Assets::named(placeholderPicture));
    }
    nameLabel()->setText(model.name.value_or(""));
    // Called for its side effect: it creates the count row in order before the money row is placed
    // under it.
    lowCopiesBtn();
    copiesTextField()->setText(shares_->text());
    // The price of one share as the record gives it: the count reads "1".
    moneyLabel()->setText("¥" + model.price.value_or(""));
    // Creating the pay button also creates the line above it.
    goPayBtn();
}

void SureSpurtView::updateMoney() {
    if (!shares_) return;
    const auto amount = shares_->amount();
    // The label shows nothing when amount() is empty, that is when there is no price or the count
    // is below 1.
    moneyLabel()->setText(amount ? amount->format() : std::string());
}

void SureSpurtView::finishEditing() {
    // The check uses copiesTextField_ itself rather than the getter, so ending editing never
    // creates the field.
    if (copiesTextField_ && copiesTextField_->isEditing()) copiesTextField_->resignFirstResponder();
}

void SureSpurtView::addClick() {
    // Editing ends before adding, so a half-typed count is corrected and a step is taken from a
    // valid value.
    finishEditing();
    if (!shares_ || !model_) return;
    if (!shares_->plus()) {
        // model_ supplies the limit text for the message; for example, with "num" "3" at count 3
        // the toast reads the maximum message with 3.
        ZQViewController::toastOnKeyWindow(maximumText(model_->num));
        return;
    }
    copiesTextField()->setText(shares_->text());
    updateMoney();
}

void SureSpurtView::minClick() {
    finishEditing();
    if (!shares_) return;
    const bool changed = shares_->minus();
    // The field is rewritten even when nothing changed, because minus may have reset the text to
    // "1".
    copiesTextField()->setText(shares_->text());
    if (!changed) {
        ZQViewController::toastOnKeyWindow(minimumText);
        return;
    }
    updateMoney();
}

void SureSpurtView::gopayClick() {
    // Nothing happens if the controller is already gone.
    if (auto controller = sureSpportCtr.lock()) controller->gotoPay();
}

void SureSpurtView::textFieldDidEndEditing(ui::TextField& field) {
    // Other fields, and any edit before setModel, are ignored.
    if (&field != copiesTextField_.get() || !shares_) return;
    shares_->setText(field.text());
    // For example, a typed "0" becomes "1", and "007" becomes "7", before it is shown again.
    shares_->finishEditing();
    field.setText(shares_->text());
    updateMoney();
}

bool SureSpurtView::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, ui::TextRange,
                                                                           const std::string& replacement) {
    // A paste such as "12a" is refused whole, not trimmed to its digits.
    return onlyDigits(replacement);
}

void SureSpurtView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // A touch on the background ends editing first, then the touch goes on to the base view as
    // usual.
    finishEditing();
    ui::View::touchesBegan(touches, event);
}

}  // namespace zt
