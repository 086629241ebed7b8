#pragma once
// The invitation page "亲友助力" of one project in progress: a grid of six share targets that
// share the user's invitation link (built each time the page shows, from the business id, the
// user's invitation code and the project's id), and a row "找已有好友" that opens the friend
// picker for the same project. It sends no gateway request and shows no toast: a share's outcome
// only reaches the log.
//
// Targets, in grid order: WeChat friends, WeChat moments, QQ friends and QQ zone post the
// promotional text with the picture "轮换1", the title and the link through the share kit; SMS
// opens the composer with the promotional text directly followed by the link; Sina Weibo opens the
// kit's own editor with the link alone.

#include "app/ShareGridViewController.h"
#include "friends/invite/ShareModel.h"
#include "net/CrowdDetailInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zt {

class ShareViewController : public ShareGridViewController {
public:
    static constexpr const char* pageTitle = "亲友助力";
    static constexpr const char* shareText = "快来加入紫桐房地产众筹吧，快乐多多，朋友多多！";
    static constexpr const char* shareTitle = "紫桐房地产众筹";
    static constexpr const char* shareImage = "轮换1";
    static constexpr const char* reuseIdentifier = "ShareItemCell";
    static constexpr const char* friendRowTitle = "找已有好友";
    // The targets in grid order; each icon's picture is named like its title.
    static constexpr std::array<const char*, 6> targetTitles{"微信好友", "微信朋友圈", "QQ好友",
                                                             "QQ空间",   "短信",       "新浪微博"};
    enum Target { weChatFriends = 0, weChatMoments, qqFriends, qqZone, sms, sinaWeibo };

    ShareViewController();
    ~ShareViewController() override;

    // The project the page invites to help on; handed in by the opener before the push.
    std::shared_ptr<const CrowdDetailInfoModel> crowdInfomodel;
    void setCrowdInfomodel(const CrowdDetailInfoModel& model);

    // The invitation link as the page last built it.
    const std::string& shareUrl() const { return shareUrl_; }
    const std::vector<ShareModel>& shareArray() const { return shareArray_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void initData();

    const std::shared_ptr<ui::CollectionView>& collectionView();
    const std::shared_ptr<ui::Label>& lineLabel();
    const std::shared_ptr<ui::View>& backView();
    const std::shared_ptr<ui::ImageView>& friendImageView();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::ImageView>& trigeImage();
    const std::shared_ptr<ui::Button>& friendBtn();

    // The row's action: the friend picker for this project, pushed with the tab bar hidden.
    void chooseFriend();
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

protected:
    // The promotional text directly followed by the link.
    std::string smsBody() const override;

private:
    void postToPlatform(std::string_view platform);
    std::string buildShareUrl() const;

    std::string shareUrl_;
    std::vector<ShareModel> shareArray_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Label> lineLabel_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> friendImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> trigeImage_;
    std::shared_ptr<ui::Button> friendBtn_;
};

}  // namespace zt
