/*
 * Builds the holding card from views made on first call, fills them from a holding and passes
 * button taps to the delegate. Each frame is computed from the frame of the view above it through
 * below(), so asking for a lower view first builds every view it depends on. The constructor puts
 * the views on the panel and only then grows the labels, so every frame is placed from the design
 * boxes and not from grown ones. upateDataWithModel keeps a copy of the holding that the click
 * handlers read. Button actions find their card by walking up the superview chain when tapped, not
 * by holding the cell.
 */
#include "account/holdings/MyCroTableViewCell.h"

#include "account/holdings/HoldingCard.h"
#include "account/holdings/LabelFit.h"
#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace zt {

namespace {

// The card a button lies on, however deep; none once the button has left it.
MyCroTableViewCell* cardOf(ui::View& view) {
    // The search starts at the button's superview and keeps climbing, because the button sits on
    // the panel inside the cell, not on the cell itself.
    for (ui::View* v = view.superviewPtr(); v; v = v->superviewPtr()) {
        if (auto* card = dynamic_cast<MyCroTableViewCell*>(v)) return card;
    }
    return nullptr;
}

double layoutScaleX() {
    return Session::layoutScale().x;
}

// The top edge for a view placed under another: for an image ending at y 177 with a gap of 10,
// this gives 187.
double below(const std::shared_ptr<ui::View>& view, double gap) { return view->frame().maxY() + gap; }

}  // namespace

MyCroTableViewCell::MyCroTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), W_(ui::Screen::main().size().width) {
    setBackgroundColor(rowGrey());
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    addSubview(backView());
    ui::View& panel = *backView();
    panel.addSubview(croImageView());
    panel.addSubview(nameLabel());
    panel.addSubview(lineView());
    panel.addSubview(copiesLabel());
    panel.addSubview(dateLabel());
    panel.addSubview(principalLabel());
    panel.addSubview(yearsLabel());
    panel.addSubview(getMoneyBtn());
    // Once every frame has been placed from the design boxes.
    for (const auto& label : {nameLabel(), copiesLabel(), dateLabel(), principalLabel(), yearsLabel()}) {
        // Growing moves each label up by half its gain and leaves the others in place: a 20-high
        // box whose font line is 26 becomes 26 high and moves up by 3.
        growToLineHeight(*label);
    }
}

MyCroTableViewCell::~MyCroTableViewCell() = default;

void MyCroTableViewCell::upateDataWithModel(const MyChipsModel& model) {
    // Until the first call, model_ is empty and both click handlers do nothing.
    model_ = model;
    const HoldingCard card = HoldingCard::from(model);
    croImageView()->setImageWithURL(card.pictureURL, gfx::Assets::named(placeholderPicture));
    nameLabel()->setText(card.title);
    copiesLabel()->setText(card.copies);
    principalLabel()->setText(card.principal);
    dateLabel()->setText(card.date);
    yearsLabel()->setText(card.yield);
}

void MyCroTableViewCell::getMoneyClick() {
    // The delegate is held weakly; if it is gone, or no holding has been shown yet, the tap is
    // dropped.
    auto delegate = delegate_.lock();
    if (delegate && model_) delegate->redemWithModel(*model_);
}

void MyCroTableViewCell::cellClick() {
    auto delegate = delegate_.lock();
    if (delegate && model_) delegate->consignWithModel(*model_);
}

std::shared_ptr<ui::View> MyCroTableViewCell::backView() {
    if (!backView_) {
        // The panel is inset 8 from each side. For W = 320 it is 304 wide and 320 x 710 / 640 =
        // 355 high.
        backView_ = ui::View::create(gfx::Rect{8, 0, W_ - 16, panelHeightForScreenWidth(W_)});
        backView_->setBackgroundColor(gfx::Color::white());
        backView_->setCornerRadius(8);
        // Clipping lets the rounded corners cut the top of the picture as well.
        backView_->setClipsToBounds(true);
    }
    return backView_;
}

std::shared_ptr<ui::ImageView> MyCroTableViewCell::croImageView() {
    if (!croImageView_) {
        // The picture spans the panel's whole width; its height is W x 354 / 640, so 177 for W =
        // 320.
        croImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, W_ - 16, W_ * 354 / 640});
        croImageView_->setContentMode(gfx::ContentMode::scaleToFill);
    }
    return croImageView_;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = ui::View::create<ui::Label>(gfx::Rect{10, below(croImageView(), 10), W_ - 40, 20});
        nameLabel_->setFont(gfx::Font::system(22));
    }
    return nameLabel_;
}

std::shared_ptr<ui::View> MyCroTableViewCell::lineView() {
    if (!lineView_) {
        // A hairline 0.5 high, 10 in from each side of the panel, placed 10 under the name.
        lineView_ = ui::View::create(gfx::Rect{10, below(nameLabel(), 10), backView()->width() - 20, 0.5});
        lineView_->setBackgroundColor(lineGrey());
    }
    return lineView_;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::figureLabel(const gfx::Rect& frame) const {
    auto label = ui::View::create<ui::Label>(frame);
    // The figure font follows the layout's x scale: at 1.2 it is 16.8 points.
    label->setFont(gfx::Font::system(14 * layoutScaleX()));
    label->setTextColor(figureGrey());
    return label;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::copiesLabel() {
    // The left column is half of W - 40 wide: 140 for W = 320.
    if (!copiesLabel_) copiesLabel_ = figureLabel({10, below(lineView(), 10), (W_ - 40) / 2, 20});
    return copiesLabel_;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::dateLabel() {
    if (!dateLabel_) {
        dateLabel_ = figureLabel({10, below(copiesLabel(), 10), (W_ - 40) / 2, 20});
        // The date may be longer than its column, so its font shrinks to fit the width.
        dateLabel_->setAdjustsFontSizeToFitWidth(true);
    }
    return dateLabel_;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::principalLabel() {
    if (!principalLabel_) {
        // The right column starts 5 after the left one ends: 10 + 140 + 5 = 155 for W = 320.
        principalLabel_ = figureLabel({copiesLabel()->frame().maxX() + 5, below(lineView(), 10), (W_ - 40) / 2, 20});
    }
    return principalLabel_;
}

std::shared_ptr<ui::Label> MyCroTableViewCell::yearsLabel() {
    if (!yearsLabel_) {
        yearsLabel_ = figureLabel({principalLabel()->x(), below(principalLabel(), 10), (W_ - 40) / 2, 20});
    }
    return yearsLabel_;
}

std::shared_ptr<ui::Button> MyCroTableViewCell::yellowButton(const gfx::Rect& frame, const char* title) const {
    auto button = ui::View::create<ui::Button>(ui::ButtonType::custom, frame);
    button->setBackgroundColor(buttonYellow());
    // The corner radius W x 0.0625 is half the button's height W x 0.125, which rounds both ends
    // fully: 20 on a 40-high button for W = 320.
    button->setCornerRadius(W_ * 0.0625);
    button->setClipsToBounds(true);
    button->setTitle(title, ui::ControlState::normal);
    button->setTitle(title, ui::ControlState::highlighted);
    button->setTitleColor(gfx::Color::black(), ui::ControlState::normal);
    button->setTitleColor(gfx::Color::black(), ui::ControlState::highlighted);
    return button;
}

std::shared_ptr<ui::Button> MyCroTableViewCell::getMoneyBtn() {
    if (!getMoneyBtn_) {
        // The button sits 20 under the yield and is 20 in from each side of the panel.
        getMoneyBtn_ = yellowButton({20, below(yearsLabel(), 20), backView()->width() - 40, W_ * 0.125}, "赎回");
        // The handler captures nothing and finds its card at tap time, so the button keeps no
        // pointer to the cell.
        getMoneyBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* card = cardOf(button)) card->getMoneyClick();
        });
    }
    return getMoneyBtn_;
}

std::shared_ptr<ui::Button> MyCroTableViewCell::sellingBtn() {
    if (!sellingBtn_) {
        // This calls getMoneyBtn() first, so the redeem button is built if it does not exist yet.
        sellingBtn_ = yellowButton({getMoneyBtn()->frame().maxX() + 10, below(yearsLabel(), 20),
                                    backView()->width() * 0.5 - 15, W_ * 0.125},
                                   "寄售");
        sellingBtn_->addAction(ui::ControlEvent::touchUpInside, [](ui::Control& button) {
            if (auto* card = cardOf(button)) card->cellClick();
        });
    }
    return sellingBtn_;
}

}  // namespace zt
