#pragma once
// The redeem pop-up "赎回份额": the share count with a plus on the left of its field and a minus on
// the right, and the buttons "确定" and "取消", on a light grey panel with a dark top strip and
// rounded corners. No gateway service redeems shares, so neither button tells the delegate or the
// gateway anything: both close the pop-up. A touch on the panel puts the keyboard away.
//
// The holdings tab puts it up (SharesPopupView::showInView) at popupFrame(), with the shares of the
// holding as the most the count may reach.

#include "account/holdings/MyChipsModel.h"
#include "account/holdings/SharesPopupView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace zt {

class RedemptionView;

// What a confirmed redemption would report; the pop-up never sends it.
class RedemptionDelegate {
public:
    virtual ~RedemptionDelegate() = default;
    virtual void sureClickModel(RedemptionView& sender, const MyChipsModel* model) {
        (void)sender;
        (void)model;
    }
};

class RedemptionView : public SharesPopupView {
public:
    static constexpr const char* titleText = "赎回份额";
    static constexpr int redemptionTag = 101;

    explicit RedemptionView(const gfx::Rect& frame);
    ~RedemptionView() override;

    std::shared_ptr<RedemptionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RedemptionDelegate> delegate) { delegate_ = std::move(delegate); }

    // Each built on first use.
    std::shared_ptr<ui::View> headView();
    std::shared_ptr<ui::Label> title();
    std::shared_ptr<ui::Button> leftBtn();  // plus
    std::shared_ptr<ui::TextField> inputText();
    std::shared_ptr<ui::Button> rightBtn();  // minus
    std::shared_ptr<ui::Button> sureBtn();
    std::shared_ptr<ui::Button> cancelBtn();

    std::shared_ptr<ui::TextField> countField() override { return inputText(); }

    void initView();
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    std::weak_ptr<RedemptionDelegate> delegate_;
    std::shared_ptr<ui::View> headView_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Button> leftBtn_;
    std::shared_ptr<ui::TextField> inputText_;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Button> sureBtn_;
    std::shared_ptr<ui::Button> cancelBtn_;
};

}  // namespace zt
