/*
 * Builds the feed row's subviews once at the 320-point design width, scales them to the device
 * through YouthMetrics, and fills them from the model on every layout pass. The first picture's
 * address decides whether the picture view shows. When that picture arrives, fitPicture resizes
 * the view to its aspect and moves the panel and the white card below it. pictureArrived also
 * reports the height to the delegate while the model's height is 0. The image callback holds the
 * row weakly.
 */
#include "community/YouthListTableViewCell.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "platform/gfx/Assets.h"

#include <vector>

namespace zt {
namespace {

// Sets only the frame, the system font size and the text colour; everything else is left to the
// caller.
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, gfx::Color color) {
    auto l = ui::View::create<ui::Label>(frame);
    l->setFont(gfx::Font::system(fontSize));
    l->setTextColor(color);
    return l;
}

}  // namespace

YouthListTableViewCell::YouthListTableViewCell(std::optional<std::string> reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {
    initView();
}

YouthListTableViewCell::~YouthListTableViewCell() = default;

void YouthListTableViewCell::initView() {
    const double cw = designWidth;
    // The row draws everything itself, on the row, in place of the platform's content view.
    removeAllSubviews();
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);

    contImageView_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, cw, 150});
    contImageView_->setContentMode(gfx::ContentMode::aspectFit);
    addSubview(contImageView_);
    // The panel starts under the 150-point picture; fitPicture and initData move it later.
    panView_ = ui::View::create(gfx::Rect{0, contImageView_->frame().maxY(), cw, 100});
    addSubview(panView_);

    typeLabel_ = label({17, 16, 37, 15}, 14, gfx::Color::white());
    typeLabel_->setBackgroundColor(gfx::Color::red());
    typeLabel_->setTextAlignment(gfx::TextAlignment::center);
    typeLabel_->setClipsToBounds(true);
    typeLabel_->setCornerRadius(2);
    typeLabel_->setText(defaultType);
    panView_->addSubview(typeLabel_);

    const double typeRight = typeLabel_->frame().maxX();
    // The tag ends at x 54, so the title starts at 59 and is 320 - 54 - 5 - 10 = 251 wide.
    titleLabel_ = label({typeRight + 5, 16, cw - typeRight - 5 - 10, 15}, 15, gfx::Color::black());
    titleLabel_->setTextAlignment(gfx::TextAlignment::left);
    panView_->addSubview(titleLabel_);

    // A 0.5-high label serves as the hairline. It sits 9.75 below the tag's bottom at 31, so at y
    // 40.75, and the text then starts at 51.
    lineLabel_ = ui::View::create<ui::Label>(gfx::Rect{17, typeLabel_->frame().maxY() + 9.75, cw - 34, 0.5});
    lineLabel_->setBackgroundColor(gfx::Color::lightGray());
    panView_->addSubview(lineLabel_);

    contentLabel_ = label({17, lineLabel_->frame().maxY() + 9.75, cw - 34, 40}, 12, greyText());
    contentLabel_->setNumberOfLines(2);
    panView_->addSubview(contentLabel_);

    // The bar starts 12 below the text's bottom at 91, so at y 103, and ends at 133.
    toolView_ = ui::View::create(gfx::Rect{17, contentLabel_->frame().maxY() + 12, cw - 34, 30});
    panView_->addSubview(toolView_);

    const double barHeight = toolView_->height();
    headImage_ = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, barHeight, barHeight});
    headImage_->setClipsToBounds(true);
    toolView_->addSubview(headImage_);

    const double headRight = headImage_->frame().maxX();
    // The bar is 286 wide and the avatar 30, so the nickname is 286 - 30 - 10 - 5 - 100 = 141
    // wide. The icon then starts at 186 and the count at 221, 65 wide.
    nickLabel_ = label({headRight + 10, 0, toolView_->width() - headRight - 10 - 5 - 100, barHeight}, 12, greyText());
    toolView_->addSubview(nickLabel_);

    commentImage_ = ui::View::create<ui::ImageView>(
        gfx::Rect{nickLabel_->frame().maxX() + 5, 0, barHeight, barHeight});
    commentImage_->setPicture(gfx::Assets::named(commentIcon));
    toolView_->addSubview(commentImage_);

    const double iconRight = commentImage_->frame().maxX();
    commentLabel_ = label({iconRight + 5, 0, toolView_->width() - iconRight - 5, barHeight}, 12, greyText());
    toolView_->addSubview(commentLabel_);

    // The panel is 133 high at design size.
    panView_->setHeight(toolView_->frame().maxY());

    const YouthMetrics m = YouthMetrics::current();
    const std::vector<ui::View*> designed = {contImageView_.get(), panView_.get(),   typeLabel_.get(),
                                             titleLabel_.get(),    lineLabel_.get(), contentLabel_.get(),
                                             toolView_.get(),      headImage_.get()};
    for (ui::View* v : designed) m.scale(*v);
    // The radius comes from the scaled width, so the avatar stays a circle on any device.
    headImage_->setCornerRadius(headImage_->width() / 2);
    m.scale(*nickLabel_);
    m.scale(*commentImage_);
    m.scale(*commentLabel_);
    // Taken again because scaling moved the bar's bottom.
    panView_->setHeight(toolView_->frame().maxY());

    setBackgroundColor(rowBackground());
    // The card spans the device width m.W and reaches cardGap, unscaled, below the panel. Index 0
    // puts it behind every other subview of the row.
    backView_ = ui::View::create(gfx::Rect{0, 0, m.W, panView_->frame().maxY() + cardGap});
    backView_->setBackgroundColor(gfx::Color::white());
    insertSubviewAtIndex(backView_, 0);
}

// Only initData runs; the frames from initView are not rebuilt, except for what initData and
// fitPicture move.
void YouthListTableViewCell::layoutSubviews() { initData(); }

void YouthListTableViewCell::initData() {
    // With no model, the row keeps whatever it last showed.
    if (!model) return;
    // Missing fields show as empty text.
    typeLabel_->setText(model->type.value_or(""));
    titleLabel_->setText(model->title.value_or(""));
    contentLabel_->setText(model->content.value_or(""));
    headImage_->setImageWithURL(model->headPic.value_or(""), gfx::Assets::named(avatarPlaceholder));
    nickLabel_->setText(model->nickName.value_or(""));
    // A count of "10" gives "10个评论"; a missing count gives just "个评论".
    commentLabel_->setText(model->commentNum.value_or("") + commentSuffix);

    auto placeholder = gfx::Assets::named(placeholderImage);
    // Set first so that a reused row does not show the previous post's picture while loading.
    contImageView_->setPicture(placeholder);
    if (auto address = YouthLayout::firstPictureAddress(*model)) {
        contImageView_->setHidden(false);
        // A weak capture lets a row that has been freed ignore a late picture.
        std::weak_ptr<YouthListTableViewCell> weak = sharedAs<YouthListTableViewCell>();
        contImageView_->setImageWithURL(*address, placeholder, [weak](gfx::PictureRef picture) {
            auto self = weak.lock();
            if (self && picture) self->pictureArrived(picture);
        });
        // Fits to whatever the view holds right now, the placeholder unless the load has already
        // replaced it.
        fitPicture(contImageView_->picture());
    } else {
        contImageView_->setHidden(true);
        YouthMetrics::fitHeightToPicture(*contImageView_, contImageView_->picture());
        // With no picture, the panel moves to the top of the card.
        panView_->setY(0);
        backView_->setHeight(panView_->frame().maxY() + cardGap);
    }
}

void YouthListTableViewCell::fitPicture(const gfx::PictureRef& picture) {
    YouthMetrics::fitHeightToPicture(*contImageView_, picture);
    panView_->setY(contImageView_->frame().maxY());
    backView_->setHeight(panView_->frame().maxY() + cardGap);
}

void YouthListTableViewCell::pictureArrived(const gfx::PictureRef& picture) {
    fitPicture(picture);
    // There is no report without a model or once the model has a stored height; in those cases the
    // arrival only resizes the row's views.
    if (!model || model->height != 0) return;
    // The height is sent as whole points of the fitted picture view's height.
    if (auto d = delegate()) d->reloadCellHeight(indexPath, YouthLayout::wholePoints(contImageView_->height()));
}

void YouthListTableViewCell::headClick(ui::Control&) {}

void YouthListTableViewCell::commentClick(ui::Control&) {}

void YouthListTableViewCell::restAllViewFrame(double) {}

}  // namespace zt
