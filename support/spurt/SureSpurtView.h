#pragma once
// The support confirmation's view: the project's cover and name, the share count with plus and
// minus, the amount, and "去支付". Each child is made by its getter on first read and laid out from
// the children read before it (setModel reads them in order); the layout is the 320 x 568 design,
// x and widths scaled by the layout scale's x, y and heights by its y, the small gaps plain points.
//
// The count field takes digits only (digit pad, and a typed or pasted non-digit is refused); its
// editing ends on a touch of the background, on plus or minus, and before "去支付" acts.

#include "net/CrowdDetailInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/spurt/ShareCount.h"

#include <memory>
#include <optional>

namespace zt {

class SureSpurtViewController;

class SureSpurtView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr const char* placeholderPicture = "图片加载失败";
    static std::string maximumText(const Text& num);  // "最大不能超过%@份"
    static constexpr const char* minimumText = "最少不能少于1份";

    explicit SureSpurtView(const gfx::Rect& frame);

    std::weak_ptr<SureSpurtViewController> sureSpportCtr;

    const std::optional<CrowdDetailInfoModel>& model() const { return model_; }
    // Stores the record and fills picture, name and amount ("¥" + the price as given).
    void setModel(const CrowdDetailInfoModel& model);
    // The count and the amount it costs; none before setModel.
    const std::optional<ShareCount>& shares() const { return shares_; }

    const std::shared_ptr<ui::ImageView>& headerImageView();
    const std::shared_ptr<ui::Label>& nameTitleLabel();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& copiesTitleLabel();
    const std::shared_ptr<ui::Button>& addCopiesBtn();
    const std::shared_ptr<ui::TextField>& copiesTextField();
    const std::shared_ptr<ui::Button>& lowCopiesBtn();
    const std::shared_ptr<ui::Label>& moneyTitleLabel();
    const std::shared_ptr<ui::Label>& moneyLabel();
    const std::shared_ptr<ui::View>& lineView();
    const std::shared_ptr<ui::Button>& goPayBtn();
    // The yield and the term: made on first read like the rest, as two more rows under the amount,
    // but nothing reads them, so the screen never shows them.
    const std::shared_ptr<ui::Label>& yearTitleLabel();
    const std::shared_ptr<ui::Label>& yearLabel();
    const std::shared_ptr<ui::Label>& timeLimitTitleLabel();
    const std::shared_ptr<ui::Label>& timeLimitLabel();

    void addClick();
    void minClick();
    void gopayClick();
    // Ends the editing of the count field, which corrects the count.
    void finishEditing();

    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void updateMoney();
    std::shared_ptr<ui::Label> titleLabel(const char* text, double y);
    // A black figure right of its title label, like the name and the amount.
    std::shared_ptr<ui::Label> figureLabel(const ui::Label& title);

    std::optional<CrowdDetailInfoModel> model_;
    std::optional<ShareCount> shares_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> nameTitleLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> copiesTitleLabel_;
    std::shared_ptr<ui::Button> addCopiesBtn_;
    std::shared_ptr<ui::TextField> copiesTextField_;
    std::shared_ptr<ui::Button> lowCopiesBtn_;
    std::shared_ptr<ui::Label> moneyTitleLabel_;
    std::shared_ptr<ui::Label> moneyLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> goPayBtn_;
    std::shared_ptr<ui::Label> yearTitleLabel_;
    std::shared_ptr<ui::Label> yearLabel_;
    std::shared_ptr<ui::Label> timeLimitTitleLabel_;
    std::shared_ptr<ui::Label> timeLimitLabel_;
};

}  // namespace zt
