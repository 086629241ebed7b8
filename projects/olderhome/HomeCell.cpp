/*
 * Builds a home list cell in code. initCellWithTableView reuses a dequeued cell or makes a new
 * one, lays out a white card with its title, and adds the sample figures: three caption boxes, a
 * progress bar, three centred figures with captions, and dividing lines, all with fixed texts.
 * Positions chain off earlier views through below and rightOf, so the order of creation matters,
 * and a label must be sized before the next one reads its frame.
 */
#include "projects/olderhome/HomeCell.h"

#include "app/ScreenLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"

namespace zt {

namespace {

constexpr gfx::Color kTextGrey = gfx::Color::rgb(140, 140, 140);
constexpr gfx::Color kGreen = gfx::Color::rgb(57, 196, 131);
constexpr gfx::Color kTrackGrey = gfx::Color::rgb(205, 203, 207);
constexpr gfx::Color kLineGrey = gfx::Color::rgb(220, 220, 220);
constexpr gfx::Color kPageGrey = gfx::Color::rgb(240, 238, 243);

// The bottom and right edges of a frame are used to place the next view after it.
double below(const ui::View& view) { return view.frame().maxY(); }
double rightOf(const ui::View& view) { return view.frame().maxX(); }

}  // namespace

HomeCell::HomeCell() : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, std::string(cellIdentifier)) {}

HomeCell::~HomeCell() = default;

// A 230-point design height is scaled vertically; for example, a y scale of 1.5 gives 345.
double HomeCell::rowHeight() { return 230 * screenlayout::scale().y; }

std::shared_ptr<HomeCell> HomeCell::initCellWithTableView(ui::TableView& tableView) {
    // A dequeued cell comes back as built before. loadLayout and buildSampleFigures run only for
    // new cells, so reuse does not reset their texts.
    if (auto reused = tableView.dequeueReusableCell<HomeCell>(cellIdentifier)) return reused;
    auto cell = std::make_shared<HomeCell>();
    cell->loadLayout();
    cell->buildSampleFigures();
    return cell;
}

// What the cell's layout file holds: the card and its title line.
void HomeCell::loadLayout() {
    const double W = screenlayout::screen().width;
    // The card is inset 8 on the left, top and right, and ends at the row height, leaving a gap
    // between rows over the grey cell background.
    backView = ui::View::create(gfx::Rect{8, 8, W - 16, rowHeight() - 8});
    backView->setBackgroundColor(gfx::Color::white());
    addSubview(backView);
    titleLabel = ui::View::create<ui::Label>(gfx::Rect{15, 8, W - 46, 25});
    titleLabel->setFont(gfx::Font::system(17));
    titleLabel->setText("西瓜地第二期");
    backView->addSubview(titleLabel);
}

void HomeCell::buildSampleFigures() {
    const auto s = screenlayout::scale();
    const double W = screenlayout::screen().width;
    // Only an exact width of 320 counts as narrow; there, every label uses size 14 whatever size
    // is asked for.
    const bool narrow = W == 320;
    auto label = [&](const gfx::Rect& frame, const char* text, gfx::Color colour, ui::View& into, double size = 0,
                     bool fit = true) {
        auto l = ui::View::create<ui::Label>(frame);
        l->setText(text);
        l->setTextColor(colour);
        if (narrow) {
            l->setFont(gfx::Font::system(14));
        } else if (size > 0) {
            l->setFont(gfx::Font::system(size));
        }
        // sizeToFit replaces the placeholder width with the text's width, and rightOf reads that
        // width to place each figure after its caption.
        if (fit) l->sizeToFit();
        into.addSubview(l);
        return l;
    };

    // 1: three boxes under the title.
    const double boxY = (below(*titleLabel) + 10) * s.y;
    std::shared_ptr<ui::View> boxes[3];
    const double xs[3] = {0, 103 * s.x, 184 * s.x};
    for (int i = 0; i < 3; ++i) {
        // Each box starts 10 below the title's bottom, scaled by y; for example, a title at 8–33
        // gives (33 + 10) × s.y.
        boxes[i] = ui::View::create(gfx::Rect{xs[i], boxY, 92 * s.x, 25 * s.y});
        backView->addSubview(boxes[i]);
    }
    // 2-4: captions and figures.
    auto each = label({15 * s.x, 0, 20 * s.x, 25 * s.y}, "每份:", kTextGrey, *boxes[0]);
    moneyLabel = label({rightOf(*each), 0, 20, 25}, "￥1000", kTextGrey, *boxes[0]);
    auto target = label({0, 0, 20, 25}, "目标:", kTextGrey, *boxes[1]);
    allLabel = label({rightOf(*target), 0, 20, 25}, "10000份", kTextGrey, *boxes[1]);
    auto yield = label({20, 0, 20, 25}, "收益:", kTextGrey, *boxes[2]);
    // Lifted 2 points for its larger 20-point font, except on narrow screens, where it is 14 like
    // the rest.
    earningsLabel = label({rightOf(*yield), -2, 20, 25}, "%6-%12", kGreen, *boxes[2], 20);

    // 5: the bar.
    progressSlider = ui::View::create<ui::ProgressView>(gfx::Rect{15, below(*boxes[2]) + 10, W - 43, 10});
    progressSlider->setProgressTintColor(kGreen);
    progressSlider->setTrackTintColor(kTrackGrey);
    progressSlider->setCornerRadius(6);
    progressSlider->setClipsToBounds(true);
    // Drawn three times as tall by the transform; 0.6 is a sample progress.
    progressSlider->setTransform(gfx::AffineTransform::scale(1, 3));
    progressSlider->setProgress(0.6);
    backView->addSubview(progressSlider);

    // 6: three figures with their captions under the bar.
    const double B = boxes[0]->frame().width();
    // B is the first box's width (92 × s.x), used as each centred column's width; Y is the bar's
    // top.
    const double Y = progressSlider->frame().origin.y;
    auto centred = [&](const gfx::Rect& frame, const char* text, gfx::Color colour, double size = 0) {
        // fit is false, so the label keeps width B and its text centres within it.
        auto l = label(frame, text, colour, *backView, size, false);
        l->setTextAlignment(gfx::TextAlignment::center);
        return l;
    };
    alreadyLabel = centred({15, Y + 20, B, 25}, "35%", kGreen, 20);
    centred({15, below(*alreadyLabel) + 3, B, 20}, "已认筹", gfx::Color::black());
    // The second column starts 20 past the first box's right edge, and the third 10 past the
    // second's.
    const double second = rightOf(*boxes[0]) + 20;
    AdditionalLabel = centred({second, Y + 20, B, 25}, "7777份", kTextGrey);
    auto soldCaption = centred({second, below(*AdditionalLabel) + 3, B, 20}, "已筹份数", gfx::Color::black());
    const double third = rightOf(*boxes[1]) + 10;
    remainingDaysLabel = centred({third, Y + 20, B, 25}, "30天", gfx::Color::black());
    centred({third, below(*remainingDaysLabel) + 3, B, 20}, "剩余天数", gfx::Color::black());

    // 7: the lines.
    const gfx::Rect lines[] = {{rightOf(*boxes[0]) + 15, Y + 15, 1, 60},
                               {rightOf(*boxes[1]) + 10, Y + 15, 1, 60},
                               {15, below(*soldCaption) + 20, W - 43, 1}};
    // Two vertical dividers 60 high separate the columns, and a rule runs 20 below the middle
    // caption.
    for (const auto& frame : lines) {
        auto line = ui::View::create(frame);
        line->setBackgroundColor(kLineGrey);
        backView->addSubview(line);
    }
    // 8
    setBackgroundColor(kPageGrey);
}

}  // namespace zt
