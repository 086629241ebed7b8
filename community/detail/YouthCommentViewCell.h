#pragma once
// A comment row of a post's detail: the commenter's round picture, nickname and time on one line,
// the comment's text under them and its pictures one under the other. The pictures take the
// sizes the comment carries, not those of the pictures that arrive, so the detail knows every
// row's height before any picture is there. Every layout pass fills the row anew from its comment.
//
// resetScrollViewFrame re-lays the strip below a picture whose height changed and tells the
// delegate; nothing calls it, since the pictures keep the sizes the comment gave.

#include "community/core/YouthCommentModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class YouthCommentViewCell;

// Held weakly by the row.
class refreshCellDelegate {
public:
    virtual ~refreshCellDelegate() = default;
    // Optional: the row at indexPath has re-laid its pictures.
    virtual void refreshCommentCellCell(const ui::IndexPath& indexPath, YouthCommentViewCell& cell) {
        (void)indexPath;
        (void)cell;
    }
};

class YouthCommentViewCell : public ui::TableViewCell {
public:
    static constexpr int firstPictureTag = 334;
    static constexpr double pictureGap = 5;
    static constexpr const char* avatarPlaceholder = "people";
    static constexpr const char* placeholderImage = "图片加载失败-无";
    static constexpr gfx::Color rowBackground() { return gfx::Color::rgb(244, 242, 244); }
    static constexpr gfx::Color greyText() { return gfx::Color::rgb(106, 106, 106); }

    explicit YouthCommentViewCell(std::optional<std::string> reuseIdentifier = std::nullopt);
    ~YouthCommentViewCell() override;

    // Set by the detail each time it hands the row a comment; the next layout pass shows it.
    YouthCommentModel model;
    ui::IndexPath indexPath;
    std::shared_ptr<refreshCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<refreshCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<ui::ScrollView>& imagelistView() const { return imagelistView_; }
    // The picture of piece i; none past the last.
    std::shared_ptr<ui::ImageView> picture(int i) const;
    int pictureCount() const { return pictureCount_; }

    void layoutSubviews() override;
    void updateDataWithModel();
    // The strip ends under its last picture.
    void lastLayoutView();
    // After `changed` took another height: moves the pictures below it, ends the strip under the
    // last one and tells the delegate.
    void resetScrollViewFrame(ui::ImageView& changed);

private:
    void initView();

    std::weak_ptr<refreshCellDelegate> delegate_;

    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    std::shared_ptr<ui::ScrollView> imagelistView_;
    int pictureCount_ = 0;
};

}  // namespace zt
