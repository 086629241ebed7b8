/*
 * Builds the project detail's header in code and routes its taps back to the detail screen. The
 * constructor lays out every subview once from the main screen's width and the session's layout
 * scale, placing most views from the bottom of a view built before them. initWithFrame then wires
 * the arrow and the two entry buttons to weak calls on the header. fill writes a DetailFigures
 * record into the labels, the ring, the support button and the cover, and stores the screen
 * weakly, so taps reach detailsViewController only after a fill and only while that screen lives.
 * The share panel accessors make their views on first read, each frame chained off the others.
 */
#include "projects/detail/ditileView.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "projects/detail/DetailFigures.h"
#include "projects/detail/detailsViewController.h"

namespace zt {

namespace {

// The lower edge of a view's frame; the layout stacks each view a fixed gap below the one built
// before it.
double bottom(const ui::View& v) { return v.frame().maxY(); }

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const gfx::Font& font, gfx::Color color,
                                 gfx::TextAlignment alignment = gfx::TextAlignment::center) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

// A filled rectangle; the header uses it for the gold rules, the divider and the white lower
// panel.
std::shared_ptr<ui::View> plain(const gfx::Rect& frame, gfx::Color color) {
    auto v = ui::View::create<ui::View>(frame);
    v->setBackgroundColor(color);
    return v;
}

// A circle of the given size centred on a point, bordered and clipping its content.
std::shared_ptr<ui::View> circle(gfx::Size size, gfx::Point centre, double border, gfx::Color color) {
    // Made at the origin and then centred, so the rect passed here carries only the size; a corner
    // radius of half the width makes it round only when width and height agree, that is when the x
    // and y scales agree.
    auto v = ui::View::create<ui::View>(gfx::Rect{0, 0, size.width, size.height});
    v->setCenter(centre);
    v->setCornerRadius(size.width / 2);
    v->setClipsToBounds(true);
    v->setBorderWidth(border);
    v->setBorderColor(color);
    return v;
}

// The WeChat panel's figures grow with the screen's width.
double byWidth(double W, double at414, double at375, double otherwise) {
    // Exact matches only: a 414 screen gets at414, a 375 screen at375, and any other width gets
    // otherwise, so byWidth(W, 150, 140, 130) is 140 on a 375 screen and 130 on a 320 or 390 one.
    if (W == 414) return at414;
    if (W == 375) return at375;
    return otherwise;
}

std::shared_ptr<ui::Button> shareButton(const gfx::Rect& frame, gfx::Color background, const std::string& title,
                                        gfx::Color titleColor, double fontSize) {
    // Highlighted titles turn gold whatever the normal colour is.
    auto button = ui::View::create<ui::Button>(ui::ButtonType::custom, frame);
    button->setBackgroundColor(background);
    button->setTitle(title, ui::ControlState::normal);
    button->setTitleColor(titleColor, ui::ControlState::normal);
    button->setTitleColor(ditileView::gold(), ui::ControlState::highlighted);
    button->titleLabel()->setFont(gfx::Font::system(fontSize));
    button->setCornerRadius(8);
    return button;
}

}  // namespace

double ditileView::heightForScreenHeight(double height) {
    // The comparisons are exact: a 667 screen gives 1334, while an 812 screen falls through to 2.5
    // and gives 2030.
    if (height == 667 || height == 736) return height * 2;
    if (height == 568) return height * 2.3;
    return height * 2.5;
}

// Builds the subviews only; initWithFrame wires the taps, so a header made by this constructor
// alone answers no taps.
ditileView::ditileView(const gfx::Rect& frame) : ui::View(frame) { creatChildView(); }

std::shared_ptr<ditileView> ditileView::initWithFrame(const gfx::Rect& frame) {
    auto header = ui::View::create<ditileView>(frame);
    header->wireActions();
    return header;
}

void ditileView::wireActions() {
    // The actions are handed a weak_ptr, so the gesture and the buttons, which the header holds
    // through its subviews, do not hold the header.
    std::weak_ptr<ditileView> weak = sharedAs<ditileView>();
    pushImageView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &ditileView::pushToNextController)));
    weDoBtn->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &ditileView::pushToWeSuportView));
    findFriendBtn->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &ditileView::findFriendClick));
}

ditileView::~ditileView() = default;

std::shared_ptr<ui::Button> ditileView::entryButton(const std::string& title, const gfx::Rect& frame) {
    const double W = ui::Screen::main().size().width;
    auto button = ui::View::create<ui::Button>(ui::ButtonType::custom, frame);
    // The corner radius 11W/160 is half the 11W/80 height creatChildView gives both entry buttons,
    // e.g. 22 on a 44-point button on a 320 screen, so the ends are semicircles.
    button->setBackgroundColor(gold());
    button->setCornerRadius(11 * W / 160);
    button->setClipsToBounds(true);
    for (auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
        button->setTitle(title, state);
        button->setTitleColor(gfx::Color::black(), state);
    }
    return button;
}

void ditileView::creatChildView() {
    // Later frames read the bottoms of earlier views, so the order of the steps below is part of
    // the layout.
    const double W = ui::Screen::main().size().width;
    const double sx = Session::layoutScale().x;
    const double sy = Session::layoutScale().y;
    setBackgroundColor(background());

    // The cover keeps a 320:213 shape at any width, e.g. 375 by about 249.6; aspect fill crops the
    // picture to it.
    headerImageView = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, W, W * 213 / 320});
    headerImageView->setContentMode(gfx::ContentMode::aspectFill);
    headerImageView->setClipsToBounds(true);
    addSubview(headerImageView);

    titleLabel = label({W == 320 ? 20.0 : 25.0, bottom(*headerImageView) + 20, W - 10, 25}, gfx::Font::boldSystem(24),
                       gold(), gfx::TextAlignment::left);
    addSubview(titleLabel);

    // The yield circle in the middle; the two rings beside it sit a little lower.
    auto yield = circle({100 * sx, 100 * sy}, {W / 2, bottom(*titleLabel) + 80}, 2, gold());
    // cw, cx and cy keep the yield circle's size and centre: the rings sit one circle width to
    // each side and cw - 55 lower, so with cw 100 at x 160 they centre at 60 and 260, 45 points
    // down.
    const double cw = yield->width(), cx = yield->center().x, cy = yield->center().y;
    {
        const double w = yield->width(), h = yield->height();
        // The rate fills the band from a quarter to seven twelfths of the circle's height and
        // shrinks to fit; its title takes the next third, down to eleven twelfths.
        getMoneyLabel = label({0, h / 4, w, h / 3}, gfx::Font::named("Helvetica-Bold", 35), gold());
        getMoneyLabel->setAdjustsFontSizeToFitWidth(true);
        getMoneyTitleLabel = label({0, bottom(*getMoneyLabel), w, h / 3}, gfx::Font::system(17), gold());
        yield->addSubview(getMoneyLabel);
        yield->addSubview(getMoneyTitleLabel);
    }
    addSubview(yield);

    // A plain square, neither bordered nor clipped: the ring that setProgressWithNumber adds takes
    // its bounds.
    oneRView = ui::View::create<ui::View>(gfx::Rect{0, 0, 80 * sx, 80 * sy});
    {
        const double w = oneRView->width(), h = oneRView->height();
        presentLabel = label({0, h / 4, w, h / 3}, gfx::Font::named("Helvetica-Bold", 35), gold());
        presentLabel->setAdjustsFontSizeToFitWidth(true);
        presentTitle = label({0, bottom(*presentLabel), w, h / 3}, gfx::Font::system(17), gold());
        oneRView->addSubview(presentLabel);
        oneRView->addSubview(presentTitle);
    }
    auto leftRing = circle({100 * sx, 100 * sy}, {cx - cw, cy + cw - 55}, 1, ringGrey());
    // Shares the left ring's centre, so at scale 1 the 80-point square sits 10 points inside the
    // 100-point ring on each side.
    oneRView->setCenter(leftRing->center());
    addSubview(leftRing);
    addSubview(oneRView);

    // Lies over the yield circle's middle third, using the circle's width for both its offset and
    // its size.
    suportPeopleNumber = label({0, cw / 3, cw, cw / 3}, gfx::Font::named("CourierNewPSMT", 30), gold());
    yield->addSubview(suportPeopleNumber);

    auto rightRing = circle({100 * sx, 100 * sy}, {cx + cw, cy + cw - 55}, 1, ringGrey());
    addSubview(rightRing);
    // The days circle shares the right ring's centre as oneRView shares the left one's, but it has
    // its own white border and clips.
    auto days = circle({80 * sx, 80 * sy}, rightRing->center(), 2, gfx::Color::white());
    {
        const double w = days->width(), h = days->height();
        // Its y and height come from the width w, which equals h only when the two scales agree.
        lastDayNumber = label({0, w / 3 - 10, w, w / 3}, gfx::Font::boldSystem(30), gold());
        lastDayNumber->setAdjustsFontSizeToFitWidth(true);
        LastDayTitleLabel = label({0, bottom(*lastDayNumber), w, h / 3}, gfx::Font::system(17), gold());
        days->addSubview(lastDayNumber);
        days->addSubview(LastDayTitleLabel);
    }
    addSubview(days);

    // Half of the 25-point height is 12.5, so the pill's middle line falls on the left ring's
    // lower edge and the 12.5 corner radius rounds its ends fully.
    timeLimitLabel = label({yield->x() - 5, bottom(*leftRing) - 12.5, cw - 10, 25}, gfx::Font::system(17), lightGrey());
    timeLimitLabel->setBorderWidth(1);
    timeLimitLabel->setBorderColor(pillGrey());
    timeLimitLabel->setCornerRadius(12.5);
    timeLimitLabel->setClipsToBounds(true);
    addSubview(timeLimitLabel);

    // Two rules with an 86-point divider between them form a two-cell band: price on the left,
    // target shares on the right.
    lineViewOne_ = plain({15, bottom(*timeLimitLabel) + 35, W - 30, 1}, gold());
    addSubview(lineViewOne_);
    auto divider = plain({W / 2 - 0.5, bottom(*lineViewOne_), 1, 86}, gold());
    addSubview(divider);
    lineViewThree_ = plain({15, bottom(*divider), W - 30, 1}, gold());
    addSubview(lineViewThree_);

    // Each cell is W/2 - 16 wide, clear of the divider: the left one ends at W/2 - 1, the right
    // one starts at W/2 + 0.5 and ends 15.5 points from the edge.
    eachMoneyLabel = label({15, bottom(*lineViewOne_) + 15, W / 2 - 16, 30}, gfx::Font::system(17), gold());
    addSubview(eachMoneyLabel);
    eachTitle = label({eachMoneyLabel->x(), bottom(*eachMoneyLabel), eachMoneyLabel->width(), 25},
                      gfx::Font::system(18), gold());
    addSubview(eachTitle);
    hadmoneyLabel = label({W / 2 + 0.5, bottom(*lineViewOne_) + 15, W / 2 - 16, 30}, gfx::Font::system(20), gold());
    addSubview(hadmoneyLabel);
    hadTitleLabel = label({hadmoneyLabel->x(), bottom(*hadmoneyLabel), hadmoneyLabel->width(), 25},
                          gfx::Font::system(18), gold());
    addSubview(hadTitleLabel);

    const double panelTop = bottom(*lineViewThree_);
    // The white panel runs from the lower rule to the header's own bottom, so its height follows
    // the frame the header was made with.
    oneBackView = plain({0, panelTop, W, height() - panelTop}, gfx::Color::white());
    addSubview(oneBackView);
    // Frames inside oneBackView are in its coordinates: the rule at 74 leaves the top 74 points
    // for the label that setTargetString lays over this band.
    lineViewFour_ = plain({15, 74, W - 30, 1}, gold());
    oneBackView->addSubview(lineViewFour_);
    // The width keeps W/8 free on the right for the arrow; zero lines lets the text wrap within
    // its 110-point height.
    projectIntroductionLabel =
        label({15, bottom(*lineViewFour_) + 17, W - 30 - W / 8, 110}, gfx::Font::system(16), lightGrey(),
              gfx::TextAlignment::left);
    projectIntroductionLabel->setNumberOfLines(0);
    oneBackView->addSubview(projectIntroductionLabel);

    // A W/8 square, 15 from the right edge, centred on the description by taking W/16 off its
    // middle; interaction is enabled for the tap that wireActions adds.
    pushImageView = ui::View::create<ui::ImageView>(
        gfx::Rect{W - 15 - W / 8, projectIntroductionLabel->center().y - W / 16, W / 8, W / 8});
    pushImageView->setPicture(gfx::Assets::named(arrowPicture));
    pushImageView->setContentMode(gfx::ContentMode::aspectFit);
    pushImageView->setUserInteractionEnabled(true);
    oneBackView->addSubview(pushImageView);

    QRCodeLineView = plain({15, bottom(*projectIntroductionLabel) + 17, W - 30, 1}, amber());
    oneBackView->addSubview(QRCodeLineView);

    // The support button sits recordsGap below the amber rule; it is 143W/160 wide and centred,
    // e.g. 286 wide from x 17 on a 320 screen.
    const gfx::Rect supportFrame{W / 2 - 143 * W / 320, bottom(*QRCodeLineView) + recordsGap, 143 * W / 160, 11 * W / 80};
    weDoBtn = entryButton(DetailFigures::supportTitle, supportFrame);
    oneBackView->addSubview(weDoBtn);
    // The same frame moved down by its height plus 30, so the two entries are 30 points apart.
    findFriendBtn = entryButton("找亲友", supportFrame.offset(0, supportFrame.height() + 30));
    oneBackView->addSubview(findFriendBtn);
}

std::shared_ptr<ui::CircularProgressView> ditileView::progressRing() const {
    // Found by progressTag rather than held; the cast yields null when the tagged view is not a
    // CircularProgressView.
    return std::dynamic_pointer_cast<ui::CircularProgressView>(oneRView->viewWithTag(progressTag));
}

void ditileView::setProgressWithNumber(double fraction, bool animated) {
    progressWithNumber_ = fraction;
    // Each call builds a new ring instead of updating the old one.
    auto ring = ui::View::create<ui::CircularProgressView>(oneRView->bounds());
    ring->setProgressColor(gold());
    ring->setTrackColor(gfx::Color::white());
    ring->setLineWidth(2);
    ring->setTag(progressTag);
    ring->setProgress(fraction, animated);
    // The old ring is looked up before the new one is added: both carry progressTag, so afterwards
    // the lookup could return the new ring.
    if (auto old = progressRing()) old->removeFromSuperview();
    oneRView->addSubview(ring);
}

void ditileView::setTargetString(const std::string& text) {
    targetString_ = text;
    // Made on the first call only, so its frame stays at the lower rule's position from that time;
    // it lives in the header, not in oneBackView.
    if (!targetLabel) {
        const double W = ui::Screen::main().size().width;
        targetLabel = label({15, bottom(*lineViewThree_), W - 30, 74}, gfx::Font::system(15), lightGrey(),
                            gfx::TextAlignment::left);
        targetLabel->setNumberOfLines(0);
        targetLabel->setLineSpacing(8);
    }
    targetLabel->setText(text);
    // Kept on top: it lies over the top band of the lower panel.
    addSubview(targetLabel);
}

void ditileView::fill(const DetailFigures& f, const std::shared_ptr<detailsViewController>& screen) {
    timeLimitLabel->setText(f.term);
    setProgressWithNumber(f.ringProgress);
    presentTitle->setText(f.presentTitle);
    // Only the support button reacts to completion: it greys and takes no touches, while
    // findFriendBtn is left as it is, so friends' help stays tappable.
    weDoBtn->setUserInteractionEnabled(!f.completed);
    weDoBtn->setBackgroundColor(f.completed ? doneGrey() : gold());
    weDoBtn->setTitle(f.buttonTitle, ui::ControlState::normal);
    getMoneyLabel->setText(f.rate);
    getMoneyTitleLabel->setText("收益");
    // From here the three tap handlers reach this screen, for as long as it lives.
    setDetailsController(screen);
    titleLabel->setText(f.name);
    lastDayNumber->setText(f.remainingDays);
    LastDayTitleLabel->setText("剩余天数");
    eachMoneyLabel->setText(f.eachMoney);
    eachTitle->setText("每份");
    hadmoneyLabel->setText(f.target);
    hadTitleLabel->setText("目标份数");
    setTargetString(f.targetSentence);
    projectIntroductionLabel->setText(f.projectDesc);
    const auto placeholder = gfx::Assets::named(placeholderPicture);
    // An empty URL shows the placeholder at once; otherwise the URL is loaded with the placeholder
    // passed along.
    if (f.coverURL.empty()) {
        headerImageView->setPicture(placeholder);
    } else {
        headerImageView->setImageWithURL(f.coverURL, placeholder);
    }
}

void ditileView::setUploadWechatType(int type) {
    // The type is stored before the check, so any value is kept and reported back, but only 1 and
    // 2 change frames; reading the panels here creates them when missing.
    uploadWechatType_ = type;
    const double W = ui::Screen::main().size().width;
    if (uploadWechatType_ == 2) {
        fnd::log("^^^^^^^^^^^^^微信号");
        QRCodeView()->setHidden(true);
        wechatNumView()->setHidden(false);
        // The share picture hangs 45 below the number panel here and 35 below the QR panel in the
        // other case.
        shareBackIV()->setFrame({5, bottom(*wechatNumView()) + 45, W - 15, 225});
    } else if (uploadWechatType_ == 1) {
        fnd::log("^^^^^^^^^^^^^二维码");
        wechatNumView()->setHidden(true);
        QRCodeView()->setHidden(false);
        shareBackIV()->setFrame({5, bottom(*QRCodeView()) + 35, W - 15, 225});
    } else {
        return;
    }
    // Only the y changes, to 60 below the share picture; findFriendBtn is not moved.
    weDoBtn->setFrame({W / 2 - 143 * W / 320, bottom(*shareBackIV()) + 60, 143 * W / 160, 11 * W / 80});
}

const std::shared_ptr<ui::View>& ditileView::wechatNumView() {
    if (!wechatNumView_) {
        const double W = ui::Screen::main().size().width;
        // Same origin as QRCodeView, 10 below the amber rule; its height is 150, 140 or 130 by
        // width.
        wechatNumView_ = ui::View::create<ui::View>(
            gfx::Rect{15, bottom(*QRCodeLineView) + 10, W - 30, byWidth(W, 150, 140, 130)});
    }
    return wechatNumView_;
}

const std::shared_ptr<ui::Label>& ditileView::wechatNumHeaderLabel() {
    if (!wechatNumHeaderLabel_) {
        wechatNumHeaderLabel_ = label({0, 0, wechatNumView()->width(), 50}, gfx::Font::system(16), lightGrey(),
                                      gfx::TextAlignment::left);
        wechatNumHeaderLabel_->setText("您可以添加下方众筹发起人微信，和小伙伴们一起交流吧!!!");
        wechatNumHeaderLabel_->setNumberOfLines(0);
    }
    return wechatNumHeaderLabel_;
}

const std::shared_ptr<ui::ImageView>& ditileView::wechatNumBackIV() {
    if (!wechatNumBackIV_) {
        const double W = ui::Screen::main().size().width;
        // Reading this first also creates the number view and the 50-point header label its frame
        // is taken from, so it sits at y 60.
        wechatNumBackIV_ = ui::View::create<ui::ImageView>(gfx::Rect{
            0, bottom(*wechatNumHeaderLabel()) + 10, wechatNumView()->width(), byWidth(W, 90, 80, 70)});
        wechatNumBackIV_->setPicture(gfx::Assets::named("项目详情微信号"));
        wechatNumBackIV_->setUserInteractionEnabled(true);
    }
    return wechatNumBackIV_;
}

const std::shared_ptr<ui::Button>& ditileView::wechatNumBtn() {
    if (!wechatNumBtn_) {
        const double W = ui::Screen::main().size().width;
        wechatNumBtn_ = ui::View::create<ui::Button>(
            ui::ButtonType::custom, gfx::Rect{70, 5, wechatNumView()->width() - 70, byWidth(W, 90, 80, 70)});
        wechatNumBtn_->setTitleColor(gfx::Color::black(), ui::ControlState::normal);
    }
    return wechatNumBtn_;
}

const std::shared_ptr<ui::View>& ditileView::QRCodeView() {
    if (!QRCodeView_) {
        const double W = ui::Screen::main().size().width;
        QRCodeView_ = ui::View::create<ui::View>(
            gfx::Rect{15, bottom(*QRCodeLineView) + 10, W - 30, W == 320 ? 310.0 : 350.0});
    }
    return QRCodeView_;
}

const std::shared_ptr<ui::Label>& ditileView::QRCodeHeaderLabel() {
    if (!QRCodeHeaderLabel_) {
        QRCodeHeaderLabel_ = label({0, 20, QRCodeView()->width(), 50}, gfx::Font::system(16), lightGrey(),
                                   gfx::TextAlignment::left);
        QRCodeHeaderLabel_->setText("扫描下方二维码，加入此众筹微信群和小伙伴们一起交流吧！！！");
        QRCodeHeaderLabel_->setNumberOfLines(0);
        QRCodeHeaderLabel_->setLineSpacing(8);
    }
    return QRCodeHeaderLabel_;
}

const std::shared_ptr<ui::ImageView>& ditileView::QRCodeIV() {
    if (!QRCodeIV_) {
        // A square of half the panel's width less 35: on a 375 screen the panel is 345 wide, so
        // the side is 137.5, at y 20 + 50 + 30 = 100.
        const double side = QRCodeView()->width() / 2 - 35;
        QRCodeIV_ = ui::View::create<ui::ImageView>(gfx::Rect{0, bottom(*QRCodeHeaderLabel()) + 30, side, side});
    }
    return QRCodeIV_;
}

const std::shared_ptr<ui::Button>& ditileView::saveQRCodeBtn() {
    if (!saveQRCodeBtn_) {
        // The full panel's width, 30 below the picture: y 267.5 on a 375 screen.
        saveQRCodeBtn_ = shareButton({0, bottom(*QRCodeIV()) + 30, QRCodeView()->width(), 45},
                                     gfx::Color::rgb(236, 236, 236), "保存图片二维码图片", gfx::Color::rgb(170, 170, 170),
                                     15);
    }
    return saveQRCodeBtn_;
}

const std::shared_ptr<ui::Label>& ditileView::QRCodeFooterLabel() {
    if (!QRCodeFooterLabel_) {
        // Beside the picture and as tall as it: on a 375 screen x 147.5 and width 345 - 137.5 - 10
        // = 197.5, ending at the panel's edge.
        const double side = QRCodeView()->width() / 2 - 35;
        QRCodeFooterLabel_ = label({QRCodeIV()->frame().maxX() + 10, bottom(*QRCodeHeaderLabel()) + 30,
                                    QRCodeView()->width() - side - 10, side},
                                   gfx::Font::system(14.5), lightGrey(), gfx::TextAlignment::left);
        QRCodeFooterLabel_->setText(
            "您可以点击保存二维码图片，保存二维码到个人相册，打开微信扫一扫页面，点击页面右上方按钮，选择“从相册选取二维码”。");
        QRCodeFooterLabel_->setNumberOfLines(0);
        QRCodeFooterLabel_->setLineSpacing(8);
    }
    return QRCodeFooterLabel_;
}

const std::shared_ptr<ui::ImageView>& ditileView::shareBackIV() {
    if (!shareBackIV_) {
        const double W = ui::Screen::main().size().width;
        // Made below QRCodeView; setUploadWechatType moves it under whichever panel it shows.
        shareBackIV_ = ui::View::create<ui::ImageView>(gfx::Rect{5, bottom(*QRCodeView()) + 35, W - 15, 225});
        shareBackIV_->setPicture(gfx::Assets::named("分享背景"));
        shareBackIV_->setUserInteractionEnabled(true);
    }
    return shareBackIV_;
}

const std::shared_ptr<ui::View>& ditileView::linkTFView() {
    if (!linkTFView_) {
        // Shares y 100 with linkCopyBtn; on a 375 screen the picture is 360 wide, so the field
        // spans 30 to 255 and the button 260 to 330.
        linkTFView_ = plain({30, 100, shareBackIV()->width() - 135, 35}, gfx::Color::white());
        linkTFView_->setCornerRadius(8);
    }
    return linkTFView_;
}

const std::shared_ptr<ui::Button>& ditileView::linkCopyBtn() {
    if (!linkCopyBtn_) {
        const double W = ui::Screen::main().size().width;
        // Its left edge is 100 from the picture's right edge, 80 on a 320 screen.
        linkCopyBtn_ = shareButton({shareBackIV()->width() - (W == 320 ? 80.0 : 100.0), 100, 70, 35},
                                   gfx::Color::rgb(249, 249, 249), "复制链接", gfx::Color::black(), 14);
    }
    return linkCopyBtn_;
}

const std::shared_ptr<ui::Label>& ditileView::shareStarLabel() {
    if (!shareStarLabel_) {
        // 20 below the link field; the introduction beside it starts 15 below the field, 5 higher.
        shareStarLabel_ = label({25, bottom(*linkTFView()) + 20, 20, 25}, gfx::Font::system(15), lightGrey(),
                                gfx::TextAlignment::left);
        shareStarLabel_->setText("★");
    }
    return shareStarLabel_;
}

const std::shared_ptr<ui::Label>& ditileView::shareIntroduceLabel() {
    if (!shareIntroduceLabel_) {
        // Its width leaves the 20-point star and 45 more of the picture's width free.
        shareIntroduceLabel_ = label({shareStarLabel()->frame().maxX(), bottom(*linkTFView()) + 15,
                                      shareBackIV()->width() - shareStarLabel()->width() - 45, 60},
                                     gfx::Font::system(14), lightGrey(), gfx::TextAlignment::left);
        shareIntroduceLabel_->setText("您可以复制众筹项目链接地址，分享给小伙伴，我们有巨多奖励等你拿哟！");
        shareIntroduceLabel_->setNumberOfLines(0);
        shareIntroduceLabel_->setLineSpacing(8);
    }
    return shareIntroduceLabel_;
}

void ditileView::pushToNextController() {
    // Before the first fill, or once that screen is gone, the lock is empty and the tap does
    // nothing; the screen makes its own status and login checks.
    if (auto screen = detailsController()) screen->pushToNextController();
}

void ditileView::pushToWeSuportView() {
    if (auto screen = detailsController()) screen->mySupport();
}

void ditileView::findFriendClick() {
    if (auto screen = detailsController()) screen->friendHelp();
}

}  // namespace zt
