#pragma once
// A review row: a photo with the reviewer's name below it, a like icon and the time, the review's
// text to the right, and a separator below. W is the screen's width; grey is (140, 140, 140).
//
// setContentString measures the text at the system font of 15 points within W - 114 and sizes the
// text label to it; the separator goes 10 below the text, but no higher than y 160 (20 below the
// name). The text label is made on the first setContentString; a later one reuses it.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace zt {

class beganCell : public ui::TableViewCell {
public:
    static constexpr int fontSize = 15;
    static constexpr double shortTextLine = 160;

    beganCell();
    ~beganCell() override;

    const std::string& contentString() const { return contentString_; }
    void setContentString(std::string text);

    const std::shared_ptr<ui::ImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& goodImageView() const { return goodImageView_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    // None before the first setContentString.
    const std::shared_ptr<ui::Label>& ContentLabel() const { return ContentLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    std::string contentString_;
    std::shared_ptr<ui::ImageView> photoImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> goodImageView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> ContentLabel_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace zt
