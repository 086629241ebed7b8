/*
 * Lays out the wallet summary: a profile header, two amount columns split by a vertical hairline,
 * two icon rows separated by hairlines, and a rounded button. Each subview is made on the first
 * call to its accessor, placed from the frames of the views above it (reached through their own
 * accessors), and added to this view, so the layout does not depend on call order; initView calls
 * them top to bottom. updateWithModel fills the header from the logged-in record and the four
 * amounts from a MyAccountModel. The button forwards to the screen through the weak
 * myUserAccountCtr.
 */
#include "account/wallet/MyUserAccountView.h"

#include "account/mine/MineLayout.h"
#include "account/wallet/MyUserAccountViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"

namespace zt {

namespace {

// Every horizontal position below is taken from the screen's width, not from this view's frame.
double W() { return minelayout::screen().width; }

}  // namespace

MyUserAccountView::MyUserAccountView(const gfx::Rect& frame) : ui::View(frame) {}

MyUserAccountView::~MyUserAccountView() = default;

std::string MyUserAccountView::amountText(const Text& amount) {
    // An absent or empty amount shows "¥0"; "12.5" shows "¥12.5", with no formatting applied.
    return amount && !amount->empty() ? "¥" + *amount : std::string("¥0");
}

std::shared_ptr<ui::Label> MyUserAccountView::label(const gfx::Rect& frame, std::string text,
                                                    gfx::TextAlignment alignment) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setText(std::move(text));
    l->setTextColor(textColor);
    l->setFont(gfx::Font::system(14));
    l->setTextAlignment(alignment);
    addSubview(l);
    return l;
}

std::shared_ptr<ui::Label> MyUserAccountView::hairline(const gfx::Rect& frame) {
    auto l = ui::View::create<ui::Label>(frame);
    // Hairlines are text-free labels whose grey background forms the line.
    l->setBackgroundColor(gfx::Color::gray());
    addSubview(l);
    return l;
}

std::shared_ptr<ui::ImageView> MyUserAccountView::icon(const gfx::Rect& frame, const char* picture) {
    auto v = ui::View::create<ui::ImageView>(frame);
    v->setPicture(gfx::Assets::named(picture));
    v->setContentMode(gfx::ContentMode::aspectFit);
    addSubview(v);
    return v;
}

void MyUserAccountView::initView() {
    setBackgroundColor(gfx::Color::white());
    headView();
    shuline();
    accountlabel();
    accoutnmoney();
    zhulilabel();
    zhulimoney();
    lineone();
    tixianimage();
    tixianlabel();
    tixianmoney();
    linetwo();
    shouyiimage();
    shouyilabel();
    shouyimoney();
    lineThtree();
    tixianbtn();
}

const std::shared_ptr<UserHeadView>& MyUserAccountView::headView() {
    if (!headView_) {
        headView_ = ui::View::create<UserHeadView>(gfx::Rect{0, 0, W(), 133 * minelayout::scale().y});
        headView_->initView();
        addSubview(headView_);
    }
    return headView_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::shuline() {
    if (!shuline_) {
        const auto s = minelayout::scale();
        // The vertical line is centred: on a 375-wide screen its x is (375 − 0.5) × 0.5 = 187.25,
        // it is 0.5 wide, and it starts 10·s.y below the header.
        shuline_ = hairline({(W() - 0.5) * 0.5, headView()->frame().maxY() + 10 * s.y, 0.5, 44 * s.y});
    }
    return shuline_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::accountlabel() {
    if (!accountlabel_) {
        const auto s = minelayout::scale();
        // The left column starts at x 0 and takes about half the width.
        accountlabel_ = label({0, headView()->frame().maxY() + 5 * s.y, (W() - 1) * 0.5, 23.5 * s.y}, "账户资产",
                              gfx::TextAlignment::center);
    }
    return accountlabel_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::accoutnmoney() {
    if (!accoutnmoney_) {
        const auto s = minelayout::scale();
        accoutnmoney_ = label({0, accountlabel()->frame().maxY() + 5 * s.y, (W() - 0.5) * 0.5, 23.5 * s.y}, "¥0",
                              gfx::TextAlignment::center);
    }
    return accoutnmoney_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::zhulilabel() {
    if (!zhulilabel_) {
        const auto s = minelayout::scale();
        // The right column starts at the vertical line's right edge, 187.75 on a 375-wide screen.
        zhulilabel_ = label({shuline()->frame().maxX(), headView()->frame().maxY() + 5 * s.y, (W() - 0.5) * 0.5, 23.5 * s.y},
                            "助力资产", gfx::TextAlignment::center);
    }
    return zhulilabel_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::zhulimoney() {
    if (!zhulimoney_) {
        const auto s = minelayout::scale();
        zhulimoney_ = label({shuline()->frame().maxX(), zhulilabel()->frame().maxY() + 5 * s.y, (W() - 0.5) * 0.5, 23.5 * s.y},
                            "¥0", gfx::TextAlignment::center);
    }
    return zhulimoney_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::lineone() {
    if (!lineone_) lineone_ = hairline({0, shuline()->frame().maxY() + 10 * minelayout::scale().y, W(), 1});
    return lineone_;
}

const std::shared_ptr<ui::ImageView>& MyUserAccountView::tixianimage() {
    if (!tixianimage_) {
        const auto s = minelayout::scale();
        tixianimage_ = icon({22 * s.x, lineone()->frame().maxY() + 19 * s.y, 19 * s.x, 16 * s.y}, "iconfont-tie");
    }
    return tixianimage_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::tixianlabel() {
    if (!tixianlabel_) {
        const auto s = minelayout::scale();
        // The label's width is a fixed 100 points, not scaled.
        tixianlabel_ = label({tixianimage()->frame().maxX() + 9 * s.x, lineone()->frame().maxY() + 19 * s.y, 100, 16 * s.y},
                             "可提现金额", gfx::TextAlignment::left);
    }
    return tixianlabel_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::tixianmoney() {
    if (!tixianmoney_) {
        const auto s = minelayout::scale();
        const double x = tixianlabel()->frame().maxX();
        // The amount fills from the label's right edge to 15·s.x short of the screen edge: with
        // s.x at 1 and a width of 375, the icon ends at 41, the label spans 50 to 150, and the
        // amount is 375 − 15 − 150 = 210 wide.
        tixianmoney_ = label({x, lineone()->frame().maxY() + 19 * s.y, W() - 15 * s.x - x, 16 * s.y}, "¥0",
                             gfx::TextAlignment::right);
    }
    return tixianmoney_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::linetwo() {
    if (!linetwo_) linetwo_ = hairline({0, tixianlabel()->frame().maxY() + 19 * minelayout::scale().y, W(), 0.5});
    return linetwo_;
}

const std::shared_ptr<ui::ImageView>& MyUserAccountView::shouyiimage() {
    if (!shouyiimage_) {
        const auto s = minelayout::scale();
        shouyiimage_ = icon({22 * s.x, linetwo()->frame().maxY() + 19 * s.y, 19 * s.x, 16 * s.y}, "iconfont-huodeshouyi");
    }
    return shouyiimage_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::shouyilabel() {
    if (!shouyilabel_) {
        const auto s = minelayout::scale();
        shouyilabel_ = label({shouyiimage()->frame().maxX() + 9 * s.x, linetwo()->frame().maxY() + 19 * s.y, 100, 16 * s.y},
                             "我的收益", gfx::TextAlignment::left);
    }
    return shouyilabel_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::shouyimoney() {
    if (!shouyimoney_) {
        const auto s = minelayout::scale();
        const double x = shouyilabel()->frame().maxX();
        shouyimoney_ = label({x, linetwo()->frame().maxY() + 19 * s.y, W() - 15 * s.x - x, 16 * s.y}, "¥0",
                             gfx::TextAlignment::right);
    }
    return shouyimoney_;
}

const std::shared_ptr<ui::Label>& MyUserAccountView::lineThtree() {
    if (!lineThtree_) lineThtree_ = hairline({0, shouyilabel()->frame().maxY() + 19 * minelayout::scale().y, W(), 0.5});
    return lineThtree_;
}

const std::shared_ptr<ui::Button>& MyUserAccountView::tixianbtn() {
    if (!tixianbtn_) {
        const auto s = minelayout::scale();
        tixianbtn_ = ui::View::create<ui::Button>(
            gfx::Rect{(W() - 219 * s.x) * 0.5, lineThtree()->frame().maxY() + 45 * s.y, 219 * s.x, 39 * s.y});
        tixianbtn_->setBackgroundColor(minelayout::accent);
        tixianbtn_->setTitle("提现", ui::ControlState::normal);
        tixianbtn_->titleLabel()->setFont(gfx::Font::system(15));
        tixianbtn_->setClipsToBounds(true);
        // The radius takes effect together with clipsToBounds; at 39·s.y high, a radius of 20
        // rounds the ends.
        tixianbtn_->setCornerRadius(20);
        std::weak_ptr<MyUserAccountView> weak = sharedAs<MyUserAccountView>();
        // The action is given the view only as a weak_ptr.
        tixianbtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &MyUserAccountView::click));
        addSubview(tixianbtn_);
    }
    return tixianbtn_;
}

void MyUserAccountView::click() {
    // The tap reaches getMyIncome only while the screen still exists.
    if (auto screen = myUserAccountCtr.lock()) screen->getMyIncome();
}

void MyUserAccountView::updateWithModel(const MyAccountModel& model) {
    const LoginModel user = Session::user();
    headView()->headview()->setImageWithURL(user.picurl.value_or(""), gfx::Assets::named(UserHeadView::placeholderPicture));
    // The same test as UserProfile::isVerified, written out here: an unverified user's name label
    // shows the phone, and the phone label keeps its previous text.
    if (user.userStatus == std::optional<std::string>("1")) {
        headView()->username()->setText(user.username.value_or(""));
        headView()->phonelabel()->setText(user.phone.value_or(""));
    } else {
        headView()->username()->setText(user.phone.value_or(""));
    }
    // Mapping: crowd_amt to the left column, credit_amt to the right one, withdrow_amt and
    // income_amt to the two icon rows.
    accoutnmoney()->setText(amountText(model.crowd_amt));
    zhulimoney()->setText(amountText(model.credit_amt));
    tixianmoney()->setText(amountText(model.withdrow_amt));
    shouyimoney()->setText(amountText(model.income_amt));
}

}  // namespace zt
