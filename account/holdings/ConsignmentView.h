#pragma once
// The consign pop-up "寄售份额": the share count with a plus and a minus (plain yellow squares) on
// either side of its field, a price field under it, and the buttons "确定" and "取消", on a light
// grey panel with a dark top strip and square corners. No gateway service consigns shares: both
// buttons only close the pop-up, and the price field is never read. No card offers consigning
// today, so nothing opens it yet.

#include "account/holdings/MyChipsModel.h"
#include "account/holdings/SharesPopupView.h"
#include "net/Money.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>

namespace zt {

class ConsignmentView;

// What a confirmed consignment would report; the pop-up never sends it.
class ConsignmentDelegate {
public:
    virtual ~ConsignmentDelegate() = default;
    virtual void sureClickPriceModel(ConsignmentView& sender, std::optional<Money> price, const MyChipsModel* model) {
        (void)sender;
        (void)price;
        (void)model;
    }
};

class ConsignmentView : public SharesPopupView {
public:
    static constexpr const char* titleText = "寄售份额";
    static constexpr const char* priceCaption = "寄售价格";
    static constexpr double captionFontSize = 15.11;

    explicit ConsignmentView(const gfx::Rect& frame);
    ~ConsignmentView() override;

    std::shared_ptr<ConsignmentDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ConsignmentDelegate> delegate) { delegate_ = std::move(delegate); }

    // An amount of money, exact to the cent; nothing sets it but its owner.
    std::optional<Money> price() const { return price_; }
    void setPrice(std::optional<Money> price) { price_ = price; }

    // Each built on first use.
    std::shared_ptr<ui::View> headView();
    std::shared_ptr<ui::Label> title();
    std::shared_ptr<ui::Button> leftBtn();  // plus
    std::shared_ptr<ui::TextField> inputText();
    std::shared_ptr<ui::Button> rightBtn();  // minus
    std::shared_ptr<ui::Label> priceLabel();
    std::shared_ptr<ui::TextField> priceText();
    std::shared_ptr<ui::Button> sureBtn();
    std::shared_ptr<ui::Button> cancelBtn();

    std::shared_ptr<ui::TextField> countField() override { return inputText(); }

    void initView();

private:
    std::weak_ptr<ConsignmentDelegate> delegate_;
    std::optional<Money> price_;
    std::shared_ptr<ui::View> headView_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Button> leftBtn_;
    std::shared_ptr<ui::TextField> inputText_;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::TextField> priceText_;
    std::shared_ptr<ui::Button> sureBtn_;
    std::shared_ptr<ui::Button> cancelBtn_;
};

}  // namespace zt
