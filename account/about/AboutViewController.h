#pragma once
// The about page, which no screen of the program opens: the header picture, a grid of six share
// targets, the customer-service number with its dial button, and the maker's block with the firm's
// profile. Five targets share a fixed text with the picture "180 180" through the share kit (Sina
// Weibo through the kit's own editor); "短信" opens the SMS composer with an invitation that carries
// the firm's web address. No outcome is shown: a successful share and every end of the composer
// only reach the log, and a device that cannot send SMS shows nothing.

#include "account/about/AboutUsView.h"
#include "account/about/UnitMenuItem.h"
#include "app/ShareGridViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zt {

class AboutViewController : public ShareGridViewController {
public:
    static constexpr const char* reuseIdentifier = "MenuItemCell";
    static constexpr const char* shareImage = "180 180";
    static constexpr const char* smsFormat = "紫桐来报道啦，下载地址";
    static constexpr const char* makerName = "vuve";
    static constexpr const char* firmProfile =
        "紫桐房地产众筹是紫桐置业旗下的房地产众筹平台。平台精选优质住宅、商铺与地块，把每个项目分成等额份数，"
        "让普通人也能以较小的金额参与房地产投资，分享项目收益；亲友助力让好友的担保帮您降低支付金额。"
        "所有项目均经过严格筛选，资金由银行存管，投资全程公开透明。";
    struct Target {
        const char* title;
        const char* platform;  // empty for SMS
        const char* text;
    };
    static constexpr std::array<Target, 6> targets{{
        {"QQ空间", "qzone", "分享扣扣空间文字"},
        {"微信朋友圈", "wxtimeline", "分享微信朋友圈内嵌文字"},
        {"新浪微博", "sina", "分享新浪微博内嵌文字"},
        {"QQ好友", "qq", "分享扣扣文字"},
        {"微信好友", "wxsession", "分享微信好友内嵌文字"},
        {"短信", "", ""},
    }};

    AboutViewController();
    ~AboutViewController() override;

    void viewDidLoad() override;
    void initView();
    void initData();

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<AboutUsView>& aboutUsView() const { return aboutUsView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<UnitMenuItem>& items() const { return array_collectionView_; }
    const std::shared_ptr<ui::View>& makerView() const { return makerView_; }
    const std::shared_ptr<ui::Label>& profileLabel() const { return profileLabel_; }

    // The side of a grid item: (screen width - 60) / 3, unscaled.
    static double itemSide();
    // The maker block's y for a screen of this width, from the bottom of the about view.
    static double makerY(double screenWidth, double aboutBottom, double scaleY);
    // The profile label's height for this text at this width: the text's height, at most 999.
    static double profileHeight(const std::string& text, double width);

    void shareAtIndex(int index) override;

    int collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(
        ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    gfx::Size collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                         ui::CollectionViewFlowLayout& layout,
                                                         const ui::IndexPath& indexPath) override;
    gfx::EdgeInsets collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                               ui::CollectionViewFlowLayout& layout,
                                                               int section) override;
    double collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView& collectionView,
                                                                   ui::CollectionViewFlowLayout& layout,
                                                                   int section) override;
    double collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView& collectionView,
                                                                        ui::CollectionViewFlowLayout& layout,
                                                                        int section) override;

protected:
    // The invitation with the firm's web address.
    std::string smsBody() const override;

private:
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<AboutUsView> aboutUsView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::vector<UnitMenuItem> array_collectionView_;
    std::shared_ptr<ui::View> makerView_;
    std::shared_ptr<ui::Label> profileLabel_;
};

}  // namespace zt
