#pragma once
// A row of the community feed: a white card with the post's first picture across the full width,
// then a panel with the type tag, the title, a hairline, two lines of text and a bar with the
// author's avatar, nickname, a comment icon and the comment count. When the picture arrives the
// row takes the picture's aspect and, while the post has no stored picture height, tells its
// delegate how high the picture is, so that the feed can store it and give the row its height.
//
// Every layout pass fills the row from its post and asks for its pictures again (the image cache
// answers repeated addresses). A picture that arrives for a post the row no longer shows is
// dropped by the image view, so a reused row never sizes itself to another post's picture.

#include "community/core/YouthListModel.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zt {

// Held weakly by the row.
class reloadCellDelegate {
public:
    virtual ~reloadCellDelegate() = default;
    // The picture of the row at indexPath is `height` whole points high.
    virtual void reloadCellHeight(const ui::IndexPath& indexPath, std::int64_t height) = 0;
};

class YouthListTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* placeholderImage = "图片加载失败";
    static constexpr const char* avatarPlaceholder = "people";
    static constexpr const char* commentIcon = "pay";
    static constexpr const char* defaultType = "推荐";
    // After the comment count: "10个评论".
    static constexpr const char* commentSuffix = "个评论";
    static constexpr double designWidth = 320;  // the width a new row has
    static constexpr double cardGap = 10;       // under the white card, not scaled
    static constexpr gfx::Color rowBackground() { return gfx::Color::rgb(240, 238, 243); }
    static constexpr gfx::Color greyText() { return gfx::Color::rgb(106, 106, 106); }

    explicit YouthListTableViewCell(std::optional<std::string> reuseIdentifier = std::nullopt);
    ~YouthListTableViewCell() override;

    // Set by the feed each time it hands the row a post; the next layout pass shows the post.
    std::shared_ptr<YouthListModel> model;
    ui::IndexPath indexPath;
    std::shared_ptr<reloadCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<reloadCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ImageView>& contImageView() const { return contImageView_; }
    const std::shared_ptr<ui::View>& panView() const { return panView_; }
    const std::shared_ptr<ui::Label>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& lineLabel() const { return lineLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& toolView() const { return toolView_; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<ui::ImageView>& commentImage() const { return commentImage_; }
    const std::shared_ptr<ui::Label>& commentLabel() const { return commentLabel_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }

    // Fills the row from its post; nothing else.
    void layoutSubviews() override;
    void initData();

    // The avatar and the comment count have no action: these are wired to no control and do nothing.
    void headClick(ui::Control& sender);
    void commentClick(ui::Control& sender);
    // Does nothing; nothing calls it.
    void restAllViewFrame(double value);

private:
    void initView();
    // The picture view takes the picture's aspect; the panel and the card follow it.
    void fitPicture(const gfx::PictureRef& picture);
    void pictureArrived(const gfx::PictureRef& picture);

    std::weak_ptr<reloadCellDelegate> delegate_;
    std::shared_ptr<ui::ImageView> contImageView_;
    std::shared_ptr<ui::View> panView_;
    std::shared_ptr<ui::Label> typeLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> lineLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> toolView_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nickLabel_;
    std::shared_ptr<ui::ImageView> commentImage_;
    std::shared_ptr<ui::Label> commentLabel_;
    std::shared_ptr<ui::View> backView_;
};

}  // namespace zt
