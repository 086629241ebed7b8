#pragma once
// The head of a post's detail: every picture of the post one under the other at the full width,
// then a panel with the type tag ("精选"), the title and the whole text. The pictures start as
// squares and take their own aspect one by one as they arrive; after each, the header moves the
// pictures below that one, takes its new height and tells its delegate, which installs it again
// as the table's header. A picture that cannot be had keeps its square and changes nothing.

#include "community/core/YouthListModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class YouthDetailHeaderView;

// Held weakly by the header.
class refreshDetailDelegate {
public:
    virtual ~refreshDetailDelegate() = default;
    // The header has a new height.
    virtual void refreshDetailHead(YouthDetailHeaderView& header) = 0;
};

class YouthDetailHeaderView : public ui::View {
public:
    static constexpr int firstPictureTag = 333;
    static constexpr double pictureGap = 5;
    static constexpr const char* typeText = "精选";
    static constexpr const char* placeholderImage = "图片加载失败-无";

    static std::shared_ptr<YouthDetailHeaderView> initWithFrame(const gfx::Rect& frame);
    explicit YouthDetailHeaderView(const gfx::Rect& frame);
    ~YouthDetailHeaderView() override;

    std::shared_ptr<YouthListModel> model;
    std::shared_ptr<refreshDetailDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<refreshDetailDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ScrollView>& imagelistView() const { return imagelistView_; }
    const std::shared_ptr<ui::View>& panView() const { return panView_; }
    const std::shared_ptr<ui::Label>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& desLabel() const { return desLabel_; }
    // The picture of piece i of the post's addresses; none past the last.
    std::shared_ptr<ui::ImageView> picture(int i) const;
    int pictureCount() const { return pictureCount_; }

    // Fills and lays out the header from `model` and starts the picture loads; called once.
    void updateDataWithModel();
    // The picture container holds every picture, the panel follows it, the header ends under it.
    void lastLayoutView();
    // After `changed` took its picture's aspect: moves the pictures below it, lays out the rest and
    // tells the delegate.
    void resetScrollViewFrame(ui::ImageView& changed);

private:
    void initView();

    std::weak_ptr<refreshDetailDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> imagelistView_;
    std::shared_ptr<ui::View> panView_;
    std::shared_ptr<ui::Label> typeLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> desLabel_;
    int pictureCount_ = 0;
};

}  // namespace zt
