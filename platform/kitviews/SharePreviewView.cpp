/*
 * Builds the share preview sheet on top of SheetView: a bold heading naming the targets, a card
 * laid out like a chat's shared-page message, a note, and two buttons. make() constructs the sheet
 * and then builds it, because the buttons hold weak references that need shared ownership. The
 * `closed` callback is taken out on first use by finish(), so it fires once; if the sheet is
 * destroyed first, the destructor posts the cancel answer to the main run loop instead.
 */
#include "platform/kitviews/SharePreviewView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <utility>

namespace kitviews {
namespace {

constexpr gfx::Color kInk = gfx::Color::rgb(43, 43, 43);
constexpr gfx::Color kLink = gfx::Color::rgb(0, 102, 204);
constexpr double kPictureSide = 64;

// The picture beside the message's title, text and link, as a chat shows a shared page.
class MessageCard : public ui::View {
public:
    explicit MessageCard(const kits::SharePreviewContent& content) {
        setBackgroundColor(gfx::Color::white(0.96));
        setCornerRadius(6);
        picture_ = std::make_shared<ui::ImageView>();
        picture_->setContentMode(gfx::ContentMode::aspectFill);
        picture_->setClipsToBounds(true);
        picture_->setBackgroundColor(gfx::Color::white(0.85));
        if (!content.imageName.empty()) picture_->setPicture(gfx::Assets::named(content.imageName));
        addSubview(picture_);
        // A missing picture still says which one the share would carry.
        if (!content.imageName.empty() && !picture_->picture()) {
            // The picture's name goes in small centred grey text over the empty picture frame.
            pictureName_ = label(content.imageName, 10, gfx::Color::white(0.4), 0);
            pictureName_->setTextAlignment(gfx::TextAlignment::center);
            addSubview(pictureName_);
        }
        if (!content.title.empty()) lines_.push_back(label(content.title, 15, kInk, 2, true));
        // The text line is always added, even when empty; the title and the link are added only
        // when present.
        lines_.push_back(label(content.text, 13, kInk, 0));
        if (!content.url.empty()) lines_.push_back(label(content.url, 11, kLink, 0));
        for (auto& line : lines_) addSubview(line);
    }

    gfx::Size sizeThatFits(gfx::Size size) const override {
        double h = 0;
        // Each line is measured at the text column's width plus a 4-point gap; the card is at
        // least as tall as the picture, plus 8 points above and below.
        for (const auto& line : lines_) h += line->sizeThatFits({textWidth(size.width), 0}).height + 4;
        // Example: two lines of 20 and 16 points give 44, below the picture's 64, so the card is
        // 80 tall.
        return {size.width, std::max(h, kPictureSide) + 16};
    }

    void layoutSubviews() override {
        const auto b = bounds();
        picture_->setFrame({8, 8, kPictureSide, kPictureSide});
        if (pictureName_) pictureName_->setFrame(picture_->frame().inset(2, 2));
        double y = 8;
        for (auto& line : lines_) {
            const double h = line->sizeThatFits({textWidth(b.width()), 0}).height;
            // Text starts right of the picture at 80 points (8 margin, 64 picture, 8 gap).
            line->setFrame({kPictureSide + 16, y, textWidth(b.width()), h});
            y += h + 4;
        }
    }

private:
    // Subtracts the picture and three 8-point margins; at width 300 the text column is 212. Never
    // negative on a narrow card.
    static double textWidth(double width) { return std::max(0.0, width - kPictureSide - 24); }

    static std::shared_ptr<ui::Label> label(const std::string& text, double size, gfx::Color color, int lines,
                                            bool bold = false) {
        auto l = std::make_shared<ui::Label>();
        l->setText(text);
        l->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
        l->setTextColor(color);
        l->setNumberOfLines(lines);
        l->setLineBreakMode(gfx::LineBreakMode::charWrap);
        return l;
    }

    std::shared_ptr<ui::ImageView> picture_;
    std::shared_ptr<ui::Label> pictureName_;
    std::vector<std::shared_ptr<ui::Label>> lines_;
};

}  // namespace

std::shared_ptr<SharePreviewView> SharePreviewView::make(kits::SharePreviewContent content, Closed closed) {
    auto sheet = std::make_shared<SharePreviewView>(std::move(content), std::move(closed));
    sheet->build();
    return sheet;
}

SharePreviewView::SharePreviewView(kits::SharePreviewContent content, Closed closed)
    : content_(std::move(content)), closed_(std::move(closed)) {}

SharePreviewView::~SharePreviewView() {
    // The callback is moved into the posted task because the sheet is being destroyed; it is null
    // here if finish() already ran.
    if (closed_) fnd::RunLoop::main().post([closed = std::move(closed_)] { closed(false); });
}

void SharePreviewView::build() {
    // The heading has a fixed height of 24; the card and the note take height 0, so SheetView
    // sizes them to fit.
    setBlocks({
        {makeLabel("分享到" + content_.targets, 17, kInk, true, gfx::TextAlignment::center), 24},
        {std::make_shared<MessageCard>(content_), 0},
        {makeNote("演示分享：不会发到" + content_.targets + "，也不连接网络；点“分享”只记下这次分享。"), 0},
    });
    // Weak, so the buttons the sheet owns do not keep the sheet alive through their actions.
    std::weak_ptr<SharePreviewView> weak = sharedAs<SharePreviewView>();
    setButtons({
        makeButton("取消", false, [weak] { if (auto self = weak.lock()) self->finish(false); }),
        makeButton("分享", true, [weak] { if (auto self = weak.lock()) self->finish(true); }),
    });
}

void SharePreviewView::finish(bool share) {
    // A tap that arrives after the sheet has closed does nothing.
    if (!isShowing()) return;
    close();
    // Closing first means the callback sees the sheet already off the window; the exchange clears
    // closed_, so neither a later finish() nor the destructor answers again.
    if (auto closed = std::exchange(closed_, nullptr)) closed(share);
}

}  // namespace kitviews
