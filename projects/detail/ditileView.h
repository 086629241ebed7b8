#pragma once
// The long header of the project detail, built in code once: the cover and the name, the yield in
// a large gold circle, the sold fraction as a ring (with "进行中" or "已完成") on the left, the
// remaining days in a circle on the right, the term pill, the price and the target shares, the
// success sentence, and in the white lower panel (oneBackView) the description with an arrow and
// the buttons "我要支持" and "找亲友". The screen writes into it (fill) and gets the taps back
// through detailsController, which it holds weakly: before the first fill nothing reaches a screen.
//
// Laid out for the main screen's width W: positions in points, the circles sized by the layout
// scale (AppDelegate autoSizeScaleX / Y). The records panel of the screen goes into oneBackView
// between QRCodeLineView and the support button (240 points).

#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zt {

class detailsViewController;
struct DetailFigures;

class ditileView : public ui::View {
public:
    static constexpr int progressTag = 1010;
    static constexpr double recordsGap = 240;  // from QRCodeLineView to the support button
    static constexpr const char* placeholderPicture = "图片加载失败-无";
    static constexpr const char* arrowPicture = "右箭头";

    static constexpr gfx::Color background() { return gfx::Color::rgb(80, 80, 80); }
    static constexpr gfx::Color gold() { return gfx::Color::rgb(255, 217, 22); }
    static constexpr gfx::Color lightGrey() { return gfx::Color::rgb(197, 197, 197); }
    static constexpr gfx::Color ringGrey() { return gfx::Color::rgb(115, 115, 115); }
    static constexpr gfx::Color pillGrey() { return gfx::Color::rgb(126, 126, 126); }
    static constexpr gfx::Color amber() { return gfx::Color::rgb(251, 191, 10); }
    static constexpr gfx::Color doneGrey() { return gfx::Color::gray(); }

    // The header's height on a main screen of this height: 2 x H on 667 and 736, 2.3 x H on 568,
    // 2.5 x H on any other.
    static double heightForScreenHeight(double height);

    // A header with its taps wired (make it this way: the taps hold the header weakly).
    static std::shared_ptr<ditileView> initWithFrame(const gfx::Rect& frame);
    explicit ditileView(const gfx::Rect& frame);
    ~ditileView() override;

    // Builds every subview, in drawing order (later on top).
    void creatChildView();

    // Replaces the ring in oneRView by one that shows the fraction (kept within 0 ... 1).
    void setProgressWithNumber(double fraction, bool animated = true);
    double progressWithNumber() const { return progressWithNumber_; }
    // The sentence under the figures, with a line spacing of 8; made on the first call.
    void setTargetString(const std::string& text);
    const std::string& targetString() const { return targetString_; }

    // Writes a project's figures into the views and makes the buttons reach the screen.
    void fill(const DetailFigures& figures, const std::shared_ptr<detailsViewController>& screen);

    std::shared_ptr<detailsViewController> detailsController() const { return detailsController_.lock(); }
    void setDetailsController(const std::shared_ptr<detailsViewController>& screen) { detailsController_ = screen; }

    // The taps: the arrow, the support button, the friends' help button.
    void pushToNextController();
    void pushToWeSuportView();
    void findFriendClick();

    std::shared_ptr<ui::ImageView> headerImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> getMoneyLabel;
    std::shared_ptr<ui::Label> getMoneyTitleLabel;
    std::shared_ptr<ui::Label> suportPeopleNumber;  // never filled
    std::shared_ptr<ui::View> oneRView;
    std::shared_ptr<ui::Label> presentLabel;  // never filled
    std::shared_ptr<ui::Label> presentTitle;
    std::shared_ptr<ui::Label> lastDayNumber;
    std::shared_ptr<ui::Label> LastDayTitleLabel;
    std::shared_ptr<ui::Label> timeLimitLabel;
    std::shared_ptr<ui::Label> eachMoneyLabel;
    std::shared_ptr<ui::Label> eachTitle;
    std::shared_ptr<ui::Label> hadmoneyLabel;
    std::shared_ptr<ui::Label> hadTitleLabel;
    std::shared_ptr<ui::Label> targetLabel;  // none before the first setTargetString
    std::shared_ptr<ui::View> oneBackView;
    std::shared_ptr<ui::Label> projectIntroductionLabel;
    std::shared_ptr<ui::ImageView> pushImageView;
    std::shared_ptr<ui::View> QRCodeLineView;
    std::shared_ptr<ui::Button> weDoBtn;
    std::shared_ptr<ui::Button> findFriendBtn;

    // The ring now in oneRView.
    std::shared_ptr<ui::CircularProgressView> progressRing() const;

    // The share panels (WeChat number, QR code, copy link), each part made on first read. Nothing
    // puts them together or into the header, so none is ever seen.
    // 2 shows the WeChat number panel, 1 the QR code panel, each with the link panel and the
    // support button below it; any other value is only kept.
    void setUploadWechatType(int type);
    int uploadWechatType() const { return uploadWechatType_; }
    const std::shared_ptr<ui::View>& wechatNumView();
    const std::shared_ptr<ui::Label>& wechatNumHeaderLabel();
    const std::shared_ptr<ui::ImageView>& wechatNumBackIV();
    const std::shared_ptr<ui::Button>& wechatNumBtn();
    const std::shared_ptr<ui::View>& QRCodeView();
    const std::shared_ptr<ui::Label>& QRCodeHeaderLabel();
    const std::shared_ptr<ui::ImageView>& QRCodeIV();
    const std::shared_ptr<ui::Button>& saveQRCodeBtn();
    const std::shared_ptr<ui::Label>& QRCodeFooterLabel();
    const std::shared_ptr<ui::ImageView>& shareBackIV();
    const std::shared_ptr<ui::View>& linkTFView();
    const std::shared_ptr<ui::Button>& linkCopyBtn();
    const std::shared_ptr<ui::Label>& shareStarLabel();
    const std::shared_ptr<ui::Label>& shareIntroduceLabel();

private:
    void wireActions();
    std::shared_ptr<ui::Button> entryButton(const std::string& title, const gfx::Rect& frame);

    std::weak_ptr<detailsViewController> detailsController_;
    double progressWithNumber_ = 0;
    std::string targetString_;
    std::shared_ptr<ui::View> lineViewOne_;
    std::shared_ptr<ui::View> lineViewThree_;
    std::shared_ptr<ui::View> lineViewFour_;

    int uploadWechatType_ = 0;
    std::shared_ptr<ui::View> wechatNumView_;
    std::shared_ptr<ui::Label> wechatNumHeaderLabel_;
    std::shared_ptr<ui::ImageView> wechatNumBackIV_;
    std::shared_ptr<ui::Button> wechatNumBtn_;
    std::shared_ptr<ui::View> QRCodeView_;
    std::shared_ptr<ui::Label> QRCodeHeaderLabel_;
    std::shared_ptr<ui::ImageView> QRCodeIV_;
    std::shared_ptr<ui::Button> saveQRCodeBtn_;
    std::shared_ptr<ui::Label> QRCodeFooterLabel_;
    std::shared_ptr<ui::ImageView> shareBackIV_;
    std::shared_ptr<ui::View> linkTFView_;
    std::shared_ptr<ui::Button> linkCopyBtn_;
    std::shared_ptr<ui::Label> shareStarLabel_;
    std::shared_ptr<ui::Label> shareIntroduceLabel_;
};

}  // namespace zt
