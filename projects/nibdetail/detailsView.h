#pragma once
// The project figures laid out as an interface file rather than in code: picture, name, yield in
// large type, price, shares, term, online date, a sold-fraction bar with the raised percentage and
// the remaining days, and a share-count stepper with a button to put money in. initWithFun builds
// the layout for the screen's height ("Detail4s", "Details5", "Details6") with its sample texts;
// showProject writes a project's figures in, as the project detail would.

#include "net/CrowdDetailInfoModel.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class ProgressView;
class TextField;
}  // namespace ui

namespace zt {

class detailsView : public ui::View {
public:
    using ui::View::View;

    static std::shared_ptr<detailsView> initWithFun();

    std::string layoutName;
    std::int32_t number = 0;

    std::shared_ptr<ui::ImageView> headerImage;
    std::shared_ptr<ui::View> twoheaderView;
    std::shared_ptr<ui::Label> monthLabel;
    std::shared_ptr<ui::View> threeViw;
    std::shared_ptr<ui::Label> getLabel;
    std::shared_ptr<ui::Label> getLabelTwo;
    std::shared_ptr<ui::Button> putMoneyInBtn;
    std::shared_ptr<ui::View> dynamicView;
    std::shared_ptr<ui::View> backViewFornumber;  // only in "Detail4s"
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> reductionBtn;
    std::shared_ptr<ui::TextField> numberTF;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Label> everyPriceLabel;
    std::shared_ptr<ui::Label> crowdfundingNumLabel;
    std::shared_ptr<ui::Label> datelineLabel;
    std::shared_ptr<ui::Label> exchangeTypeLabel;
    std::shared_ptr<ui::Label> upLineDateLabel;
    std::shared_ptr<ui::Label> didFinishLabel;
    std::shared_ptr<ui::Label> leaveTimeLabel;
    std::shared_ptr<ui::ProgressView> collectionPV;

    void addAction();
    void redutionAction();
    // The project's figures, as the project detail writes them.
    void showProject(const CrowdDetailInfoModel& project);
};

}  // namespace zt
