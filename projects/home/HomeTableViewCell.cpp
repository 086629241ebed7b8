/*
 * Builds the home list's card cell once, in the constructor, and later fills it in setModel. Every
 * frame comes from the main screen's width and from the views placed before it. Captions sit under
 * their figures, each column starts at the right edge of the one before, and the second row hangs
 * from the bar's top, Y. A final pass grows any label whose font line is taller than its row.
 * setModel changes only the contents, never a frame, so refilling a cell keeps its layout.
 */
#include "projects/home/HomeTableViewCell.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"
#include "projects/home/HomeCard.h"

#include <cmath>
#include <utility>

namespace zt {

namespace {

// Bottom and right edges let each frame be chained from one already placed.
double bottom(const ui::View& view) { return view.frame().maxY(); }
double right(const ui::View& view) { return view.frame().maxX(); }

// Every label is centred; it keeps its default font or colour when fontSize or color is absent
// (the copies and days figures take no size), and captions get their fixed text here while figures
// wait for setModel.
std::shared_ptr<ui::Label> label(ui::View& card, const gfx::Rect& frame, std::optional<double> fontSize,
                                 std::optional<gfx::Color> color, const char* text = nullptr) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setTextAlignment(gfx::TextAlignment::center);
    if (fontSize) l->setFont(gfx::Font::system(*fontSize));

    if (color) l->setTextColor(*color);
    if (text) l->setText(text);
    // The card holds the label as a subview, and the returned pointer is kept as the cell's
    // member.
    card.addSubview(l);
    return l;
}

}  // namespace

HomeTableViewCell::HomeTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // The layout follows the main screen's width, not the cell's own width, so every cell is built
    // for the full screen.
    const double W = ui::Screen::main().size().width;
    // Column width: the card's W - 16 split in three; for W = 320, c = 101.33 and h = 158, so the
    // card is 304 wide and 378 high.
    const double c = (W - 16) / 3;
    const double h = coverHeightForScreenWidth(W);

    // Each frame follows from the views built before it.
    bakeView_ = ui::View::create(gfx::Rect{8, 12, W - 16, h + 220});
    bakeView_->setBackgroundColor(gfx::Color::white());
    bakeView_->setCornerRadius(4);
    // Clipping lets the rounded corners cut the cover image as well.
    bakeView_->setClipsToBounds(true);
    addSubview(bakeView_);
    ui::View& card = *bakeView_;

    headerImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, W - 16, h});
    // The cover is stretched to fill the whole W - 16 by h frame, whatever the picture's own
    // proportions.
    headerImageView_->setContentMode(gfx::ContentMode::scaleToFill);
    card.addSubview(headerImageView_);

    // For W = 320 the title starts at y 173 (158 + 15) and spans the whole card width.
    titleLabel_ = label(card, {0, bottom(*headerImageView_) + 15, card.width(), 30}, 22, std::nullopt);
    everyMoneyLabel_ = label(card, {0, bottom(*titleLabel_) + 10, c, 25}, 18, textGrey());
    everyTitleLabel_ = label(card, {0, bottom(*everyMoneyLabel_) + 5, c, 25}, 15, textGrey(), "每份");
    // The figures of the middle column start at x c, and those of the right column at 2c (after
    // the next line), on their left neighbour's y.
    targetLabel_ = label(card, {right(*everyMoneyLabel_), everyMoneyLabel_->y(), c, 25}, 18, textGrey());
    targetTitleLabel_ = label(card, {right(*everyTitleLabel_), everyTitleLabel_->y(), c, 25}, 15, textGrey(), "目标");
    earningsLabel_ = label(card, {right(*targetLabel_), targetLabel_->y(), c, 25}, 22, gold());
    earningsTitleLabel_ =
        label(card, {right(*targetTitleLabel_), targetTitleLabel_->y(), c, 25}, 15, textGrey(), "收益");

    // The bar keeps the platform's thin bar height and is stretched three times about its centre;
    // the rows under it are placed from Y whatever it takes on screen.
    const double Y = bottom(*everyTitleLabel_) + 10;
    // Inset 10 from each side of the card, so the bar is W - 36 wide; for W = 320, Y = 278.
    progressSlider_ = ui::View::create<ui::ProgressView>(gfx::Rect{10, Y, W - 36, ui::ProgressView::barHeight});
    progressSlider_->setTransform(gfx::AffineTransform::scale(1, 3));
    progressSlider_->setProgressTintColor(gold());
    progressSlider_->setTrackTintColor(trackGrey());
    // The radius and clipping round the ends of the bar.
    progressSlider_->setCornerRadius(6);
    progressSlider_->setClipsToBounds(true);
    card.addSubview(progressSlider_);

    // The second row starts 20 below the bar's top, at 298 for W = 320.
    hadLabel_ = label(card, {0, Y + 20, c, 25}, 20, gold());
    hadTitleLabel_ = label(card, {0, bottom(*hadLabel_) + 5, c, 20}, 15, textGrey(), "已认筹");
    copiesLabel_ = label(card, {right(*hadLabel_), hadLabel_->y(), c, 25}, std::nullopt, textGrey());
    copiesTitleLabel_ = label(card, {right(*hadTitleLabel_), hadTitleLabel_->y(), c, 20}, 15, textGrey(), "已筹份数");
    dayLabel_ = label(card, {right(*copiesLabel_), copiesLabel_->y(), c, 25}, std::nullopt, textGrey());
    dayTitleLabel_ = label(card, {right(*copiesTitleLabel_), copiesTitleLabel_->y(), c, 20}, 15, textGrey(), "剩余天数");

    // Separator x positions use W - 18 instead of the columns' W - 16: for W = 320 they sit at
    // 100.67 and 202.33, next to the column edges at 101.33 and 202.67.
    lineViewOne_ = ui::View::create(gfx::Rect{(W - 18) / 3, Y + 15, 1, 60});
    lineViewOne_->setBackgroundColor(lineGrey());
    card.addSubview(lineViewOne_);
    lineViewTwo_ = ui::View::create(gfx::Rect{2 * (W - 18) / 3 + 1, Y + 15, 1, 60});
    lineViewTwo_->setBackgroundColor(lineGrey());
    card.addSubview(lineViewTwo_);

    // A label whose font's line is taller than its row (the yield's 22 points in 25) grows about
    // the row's middle once every frame is placed, so that its figure stands centred there and
    // is not cut off at the bottom.
    for (const auto& view : card.subviews()) {
        // Only labels are resized; the cover, the bar and the separator lines are skipped.
        auto* l = dynamic_cast<ui::Label*>(view.get());
        if (!l) continue;
        const gfx::Rect f = l->frame();
        // With a line rounded up to 27 in a 25-high row, for instance, the frame moves up 1 and
        // becomes 27 high.
        const double line = std::ceil(l->font().lineHeight());
        if (line > f.size.height) {
            l->setFrame({f.origin.x, f.origin.y - (line - f.size.height) / 2, f.size.width, line});
        }
    }

    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // The page grey shows through the card's margins of 8 at the sides and 12 at the top.
    setBackgroundColor(pageGrey());
}

HomeTableViewCell::~HomeTableViewCell() = default;

// The model is kept as a copy for model(). HomeCard turns it into the shown texts and the bar's
// fraction, and the placeholder picture stands in the cover until the URL's image is set.
void HomeTableViewCell::setModel(const CrowdInfoModel& model) {
    model_ = model;
    const HomeCard card = HomeCard::from(model);
    headerImageView_->setImageWithURL(card.coverURL, gfx::Assets::named(placeholderPicture));
    titleLabel_->setText(card.title);
    everyMoneyLabel_->setText(card.everyMoney);
    targetLabel_->setText(card.target);
    earningsLabel_->setText(card.earnings);
    progressSlider_->setProgress(card.barProgress(), false);
    hadLabel_->setText(card.hadText);
    copiesLabel_->setText(card.copies);
    dayLabel_->setText(card.days);
}

}  // namespace zt
