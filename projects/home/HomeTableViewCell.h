#pragma once
// One project of the home list as a white card: the cover on top, the name, a row of three figures
// over their captions ("每份", "目标", "收益"), the bar of the shares sold, and a second row
// ("已认筹", "已筹份数", "剩余天数") split by two thin lines. What the card shows of a row is
// HomeCard's.
//
// Laid out for the main screen's width W: the card is (8, 12, W - 16, h + 220) with the cover
// h = (W - 16) x 158 / 304 high, so the row is h + 232 high (rowHeightForScreenWidth). A new cell
// is made for every row; selecting it shows no highlight.

#include "net/CrowdInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class HomeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* placeholderPicture = "图片加载失败-无";

    static double coverHeightForScreenWidth(double width) { return (width - 16) * 158 / 304; }
    static double rowHeightForScreenWidth(double width) { return coverHeightForScreenWidth(width) + 232; }

    static gfx::Color pageGrey() { return gfx::Color::rgb(240, 238, 243); }
    static gfx::Color textGrey() { return gfx::Color::rgb(140, 140, 140); }
    static gfx::Color gold() { return gfx::Color::rgb(253, 212, 14); }
    static gfx::Color trackGrey() { return gfx::Color::rgb(205, 203, 207); }
    static gfx::Color lineGrey() { return gfx::Color::rgb(220, 220, 220); }

    // Builds the card; no selection highlight, page-grey background.
    HomeTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~HomeTableViewCell() override;

    const std::optional<CrowdInfoModel>& model() const { return model_; }
    // Shows the row: cover, texts and bar. Calling it again refills the same views.
    void setModel(const CrowdInfoModel& model);

    const std::shared_ptr<ui::View>& bakeView() const { return bakeView_; }
    const std::shared_ptr<ui::ImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& everyMoneyLabel() const { return everyMoneyLabel_; }
    const std::shared_ptr<ui::Label>& everyTitleLabel() const { return everyTitleLabel_; }
    const std::shared_ptr<ui::Label>& targetLabel() const { return targetLabel_; }
    const std::shared_ptr<ui::Label>& targetTitleLabel() const { return targetTitleLabel_; }
    const std::shared_ptr<ui::Label>& earningsLabel() const { return earningsLabel_; }
    const std::shared_ptr<ui::Label>& earningsTitleLabel() const { return earningsTitleLabel_; }
    const std::shared_ptr<ui::ProgressView>& progressSlider() const { return progressSlider_; }
    const std::shared_ptr<ui::Label>& hadLabel() const { return hadLabel_; }
    const std::shared_ptr<ui::Label>& hadTitleLabel() const { return hadTitleLabel_; }
    const std::shared_ptr<ui::Label>& copiesLabel() const { return copiesLabel_; }
    const std::shared_ptr<ui::Label>& copiesTitleLabel() const { return copiesTitleLabel_; }
    const std::shared_ptr<ui::Label>& dayLabel() const { return dayLabel_; }
    const std::shared_ptr<ui::Label>& dayTitleLabel() const { return dayTitleLabel_; }
    const std::shared_ptr<ui::View>& lineViewOne() const { return lineViewOne_; }
    const std::shared_ptr<ui::View>& lineViewTwo() const { return lineViewTwo_; }

private:
    std::optional<CrowdInfoModel> model_;
    std::shared_ptr<ui::View> bakeView_;
    std::shared_ptr<ui::ImageView> headerImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> everyMoneyLabel_;
    std::shared_ptr<ui::Label> everyTitleLabel_;
    std::shared_ptr<ui::Label> targetLabel_;
    std::shared_ptr<ui::Label> targetTitleLabel_;
    std::shared_ptr<ui::Label> earningsLabel_;
    std::shared_ptr<ui::Label> earningsTitleLabel_;
    std::shared_ptr<ui::ProgressView> progressSlider_;
    std::shared_ptr<ui::Label> hadLabel_;
    std::shared_ptr<ui::Label> hadTitleLabel_;
    std::shared_ptr<ui::Label> copiesLabel_;
    std::shared_ptr<ui::Label> copiesTitleLabel_;
    std::shared_ptr<ui::Label> dayLabel_;
    std::shared_ptr<ui::Label> dayTitleLabel_;
    std::shared_ptr<ui::View> lineViewOne_;
    std::shared_ptr<ui::View> lineViewTwo_;
};

}  // namespace zt
