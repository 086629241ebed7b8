/*
 * initWithFun builds the whole figures view in code on a 320×568 design grid scaled per axis by
 * screenlayout::scale. It takes the layout name from the screen height and fills each label with
 * sample texts. The stepper buttons reach addAction and redutionAction through weak calls; these
 * keep the text field and number in step using the DetailsViewText rules. showProject needs the
 * labels initWithFun set, and it overwrites them and the bar with a project's figures through
 * DetailFigures and HomeCard.
 */
#include "projects/nibdetail/detailsView.h"

#include "app/ScreenLayout.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TextField.h"
#include "projects/detail/DetailFigures.h"
#include "projects/home/HomeCard.h"
#include "projects/nibdetail/DetailsViewText.h"

#include <fmt/format.h>

namespace zt {

namespace {

namespace text = detailsviewtext;

constexpr gfx::Color kGreen = gfx::Color::rgb(57, 196, 131);
constexpr gfx::Color kGrey = gfx::Color::rgb(170, 170, 170);
constexpr gfx::Color kPaleGreen = gfx::Color::rgb(206, 234, 220);
constexpr gfx::Color kTrack = gfx::Color::rgb(205, 203, 207);
constexpr gfx::Color kLightGrey = gfx::Color::rgb(170, 170, 170);

}  // namespace

std::shared_ptr<detailsView> detailsView::initWithFun() {
    const auto screen = screenlayout::screen();
    const auto s = screenlayout::scale();
    // Scales design points per axis; for example, with s = {2, 2}, rect(12, 0, 296, 36) becomes
    // {24, 0, 592, 72}.
    auto rect = [&](double x, double y, double w, double h) { return gfx::Rect{x * s.x, y * s.y, w * s.x, h * s.y}; };
    auto view = ui::View::create<detailsView>(rect(0, 0, 320, 568));
    view->setBackgroundColor(gfx::Color::white());
    view->layoutName = std::string(text::layoutName(screen.height));
    // small and large set the font sizes and the picture height; "Details5" uses neither, so it
    // takes the 15-point fonts and the 180 picture.
    const bool small = view->layoutName == "Detail4s";
    const bool large = view->layoutName == "Details6";
    const double sampleSize = large ? 18 : 15;
    const double infoSize = large ? 16 : 15;
    const double pictureHeight = small ? 150 : 180;
    // Makes a label with the given font size and colour, adds it to the given parent and returns
    // it, so the caller can keep it in a field.
    auto label = [&](const gfx::Rect& frame, double size, gfx::Color colour, ui::View& into) {
        auto l = ui::View::create<ui::Label>(frame);
        l->setFont(gfx::Font::system(size));
        l->setTextColor(colour);
        into.addSubview(l);
        return l;
    };

    // The picture is 150 high on "Detail4s" and 180 otherwise. y then tracks the next free design
    // row.
    view->headerImage = ui::View::create<ui::ImageView>(rect(0, 0, 320, pictureHeight));
    view->headerImage->setPicture(gfx::Assets::named("xiangmu-1"));
    view->headerImage->setContentMode(gfx::ContentMode::aspectFill);
    view->headerImage->setClipsToBounds(true);
    view->addSubview(view->headerImage);

    // With a 180 picture, the green band sits at 180 to 216 and the two boxes start at 226.
    double y = pictureHeight;
    view->twoheaderView = ui::View::create(rect(0, y, 320, 36));
    view->twoheaderView->setBackgroundColor(kGreen);
    view->addSubview(view->twoheaderView);
    view->monthLabel = label(rect(12, 0, 296, 36), 17, gfx::Color::white(), *view->twoheaderView);
    y += 36;

    view->threeViw = ui::View::create(rect(12, y + 10, 140, 80));
    view->threeViw->setBackgroundColor(gfx::Color::white());
    view->threeViw->setBorderWidth(1);
    view->threeViw->setBorderColor(kGreen);
    view->addSubview(view->threeViw);
    view->getLabel = label(rect(0, 5, 140, 50), 16, kGreen, *view->threeViw);
    view->getLabel->setTextAlignment(gfx::TextAlignment::center);
    // Fixed sample ranges over "6%-12%": "6", "%", "-", "12" and the last "%".
    view->getLabel->setAttributedText(gfx::AttributedText{
        "6%-12%",
        {{.location = 0, .length = 1, .font = gfx::Font::named("Helvetica-Bold", 40)},
         {.location = 1, .length = 1, .font = gfx::Font::system(16)},
         {.location = 2, .length = 1, .font = gfx::Font::system(20)},
         {.location = 3, .length = 2, .font = gfx::Font::named("Helvetica-Bold", 40)},
         {.location = 5, .length = 1, .font = gfx::Font::system(16)}}});
    view->getLabelTwo = label(rect(0, 55, 140, 20), 18, kGrey, *view->threeViw);
    view->getLabelTwo->setText("预期年化收益");
    view->getLabelTwo->setTextAlignment(gfx::TextAlignment::center);

    view->dynamicView = ui::View::create(rect(162, y + 10, 146, 80));
    view->dynamicView->setBackgroundColor(kPaleGreen);
    view->addSubview(view->dynamicView);
    view->everyPriceLabel = label(rect(8, 2, 138, 25), sampleSize, kGrey, *view->dynamicView);
    // Sample figures in the layout's size; showProject later writes them at 18 whatever the
    // layout.
    view->everyPriceLabel->setAttributedText(text::figureText("每份", "1000", "元", sampleSize));
    view->crowdfundingNumLabel = label(rect(8, 27, 138, 25), sampleSize, kGrey, *view->dynamicView);
    view->crowdfundingNumLabel->setAttributedText(text::figureText("众筹", "20000", "份", sampleSize));
    view->datelineLabel = label(rect(8, 52, 138, 25), sampleSize, kGrey, *view->dynamicView);
    view->datelineLabel->setAttributedText(text::figureText("期限", "60", "天", sampleSize));
    // Moves past the 10-point gap, the 80-high boxes and another 10.
    y += 100;

    view->exchangeTypeLabel = label(rect(12, y, 150, 22), infoSize, kGrey, *view);
    view->upLineDateLabel = label(rect(162, y, 150, 22), infoSize, kGrey, *view);
    y += 28;
    view->collectionPV = ui::View::create<ui::ProgressView>(rect(12, y, 296, 4));
    view->collectionPV->setProgressTintColor(kGreen);
    view->collectionPV->setTrackTintColor(kTrack);
    view->collectionPV->setCornerRadius(6);
    view->collectionPV->setClipsToBounds(true);
    // The bar is 4 high on the grid and is drawn three times as tall by the transform; 0.6 is a
    // sample progress that showProject replaces.
    view->collectionPV->setTransform(gfx::AffineTransform::scale(1, 3));
    view->collectionPV->setProgress(0.6);
    view->addSubview(view->collectionPV);
    y += 12;
    view->didFinishLabel = label(rect(12, y, 150, 22), infoSize, kLightGrey, *view);
    view->leaveTimeLabel = label(rect(162, y, 146, 22), infoSize, kLightGrey, *view);
    view->leaveTimeLabel->setTextAlignment(gfx::TextAlignment::right);
    // Moves past the labels under the bar and a gap, to the divider line.
    y += 32;

    view->lineView = ui::View::create(rect(0, y, 320, 1));
    view->lineView->setBackgroundColor(kGrey);
    view->addSubview(view->lineView);
    y += 12;

    // On "Detail4s" the stepper goes into backViewFornumber at its origin; otherwise it goes
    // straight onto the view at (12, y). Both land at the same place on the grid.
    ui::View* stepperParent = view.get();
    if (small) {
        view->backViewFornumber = ui::View::create(rect(12, y, 150, 36));
        view->backViewFornumber->setBackgroundColor(gfx::Color::white());
        view->addSubview(view->backViewFornumber);
    }
    const double stepperX = small ? 0 : 12, stepperY = small ? 0 : y;
    auto stepButton = [&](const char* title, double x) {
        auto b = ui::View::create<ui::Button>(rect(x, stepperY, 40, 36));
        b->setTitle(title);
        b->setTitleColor(kGreen);
        b->setBorderWidth(1);
        b->setBorderColor(kGrey);
        (small ? *view->backViewFornumber : *stepperParent).addSubview(b);
        return b;
    };
    // "-" sits at x, the field at x+40 and 70 wide, and "+" at x+110, 150 in all, which is the
    // width of backViewFornumber.
    view->reductionBtn = stepButton("-", stepperX);
    view->numberTF = ui::View::create<ui::TextField>(rect(stepperX + 40, stepperY, 70, 36));
    view->numberTF->setKeyboardType(ui::KeyboardType::numberPad);
    view->numberTF->setTextAlignment(gfx::TextAlignment::center);
    (small ? *view->backViewFornumber : *stepperParent).addSubview(view->numberTF);
    view->addBtn = stepButton("+", stepperX + 110);
    // The invest button sits at x 172 on every layout; no action is attached to it here.
    view->putMoneyInBtn = ui::View::create<ui::Button>(rect(172, y, 136, 36));
    view->putMoneyInBtn->setTitle("我要投资");
    view->putMoneyInBtn->setBackgroundColor(kGreen);
    view->putMoneyInBtn->setTitleColor(gfx::Color::white());
    view->addSubview(view->putMoneyInBtn);

    // The buttons are held by the view, so weak calls keep them from holding the view alive in a
    // cycle.
    std::weak_ptr<detailsView> weak = view;
    view->addBtn->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &detailsView::addAction));
    view->reductionBtn->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &detailsView::redutionAction));
    return view;
}

void detailsView::addAction() {
    // For example, "" becomes "1" and "abc" also becomes "1", and number ends as 1 in both cases.
    number = text::countOf(numberTF->text());
    numberTF->setText(text::plus(numberTF->text()));
    if (!numberTF->text().empty()) number = text::countOf(numberTF->text());
}

void detailsView::redutionAction() {
    number = text::countOf(numberTF->text());
    // "3" becomes "2" with number 2, while "" and "0" stay as they are with number 0.
    numberTF->setText(text::minus(numberTF->text()));
    number = text::countOf(numberTF->text());
}

void detailsView::showProject(const CrowdDetailInfoModel& project) {
    // DetailFigures gives only the bar's progress here; the name, rate and counts come straight
    // from the project, with empty text where a value is missing.
    const DetailFigures figures = DetailFigures::from(project);
    monthLabel->setText(project.name.value_or(""));
    getLabel->setAttributedText(text::rateText(project.rate.value_or("")));
    everyPriceLabel->setAttributedText(text::figureText("每份", project.price.value_or(""), "元", 18));
    crowdfundingNumLabel->setAttributedText(text::figureText("众筹", project.totalNum.value_or(""), "份", 18));
    const auto days = DetailFigures::termDays(project.activeStartDate, project.activeEndDate);
    // "--" shows when termDays gives no value for the two dates.
    datelineLabel->setAttributedText(text::figureText("期限", days ? std::to_string(*days) : "--", "天", 18));
    upLineDateLabel->setText("上线日期:" + project.activeStartDate.value_or(""));
    const double sold = HomeCard::soldRatioOf(project.saledNum, project.totalNum);
    // The sold fraction times 100 has no decimals; for example, 0.346 shows "已筹集35%".
    didFinishLabel->setText(fmt::format("已筹集{:.0f}%", 100.0 * sold));
    leaveTimeLabel->setText("剩余时间" + project.remainingDays.value_or("") + "天");
    // The bar follows DetailFigures' ringProgress, not the sold ratio printed above it.
    collectionPV->setProgress(figures.ringProgress);
}

}  // namespace zt
