#pragma once
// One holding of the "我的众筹" list as a white card with rounded corners on a grey row: the
// project's picture on top, its name, a thin line, two columns of figures (shares over date on the
// left, principal over yield on the right) and the yellow "赎回" button, which tells the delegate.
// What the card shows of a holding is HoldingCard's.
//
// Laid out for the main screen's width W: the panel is (8, 0, W - 16, W x 710 / 640), so the row
// is W x 710 / 640 + 8 high (rowHeightForScreenWidth) and leaves a grey gap of 8 under each card.
// Each view is built on first use; the constructor builds those the card shows. The "寄售" button
// (sellingBtn) exists but is never put on the card.

#include "account/holdings/MyChipCellDelegate.h"
#include "account/holdings/MyChipsModel.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class MyCroTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* placeholderPicture = "图片加载失败-无";

    static double panelHeightForScreenWidth(double width) { return width * 710 / 640; }
    static double rowHeightForScreenWidth(double width) { return panelHeightForScreenWidth(width) + 8; }

    static constexpr gfx::Color rowGrey() { return gfx::Color::rgb(240, 240, 240); }
    static constexpr gfx::Color lineGrey() { return gfx::Color::rgb(226, 226, 226); }
    static constexpr gfx::Color figureGrey() { return gfx::Color::rgb(94, 94, 94); }
    static constexpr gfx::Color buttonYellow() { return gfx::Color::rgb(253, 212, 14); }

    MyCroTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~MyCroTableViewCell() override;

    // The holding shown; the card keeps its own copy.
    const std::optional<MyChipsModel>& model() const { return model_; }
    // Not owned by the card.
    std::shared_ptr<MyChipCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyChipCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // Keeps the holding and shows it; calling it again refills the same views.
    void upateDataWithModel(const MyChipsModel& model);

    // Actions of "赎回" and "寄售": the delegate hears of the card's holding.
    void getMoneyClick();
    void cellClick();

    std::shared_ptr<ui::View> backView();
    std::shared_ptr<ui::ImageView> croImageView();
    std::shared_ptr<ui::Label> nameLabel();
    std::shared_ptr<ui::View> lineView();
    std::shared_ptr<ui::Label> copiesLabel();
    std::shared_ptr<ui::Label> principalLabel();
    std::shared_ptr<ui::Label> dateLabel();
    std::shared_ptr<ui::Label> yearsLabel();
    std::shared_ptr<ui::Button> getMoneyBtn();
    std::shared_ptr<ui::Button> sellingBtn();

private:
    std::shared_ptr<ui::Label> figureLabel(const gfx::Rect& frame) const;
    std::shared_ptr<ui::Button> yellowButton(const gfx::Rect& frame, const char* title) const;

    double W_;
    std::optional<MyChipsModel> model_;
    std::weak_ptr<MyChipCellDelegate> delegate_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> croImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> copiesLabel_;
    std::shared_ptr<ui::Label> principalLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> yearsLabel_;
    std::shared_ptr<ui::Button> getMoneyBtn_;
    std::shared_ptr<ui::Button> sellingBtn_;
};

}  // namespace zt
