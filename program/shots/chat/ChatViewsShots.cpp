// The chat's ready-made views: every bubble kind (received and sent, with a failed message and a
// voice that plays), the input bar with its face page and with its more panel, the record box, and
// the photo browser.
#include "chat/MessageModel.h"
#include "chat/PhotoBrowser.h"
#include "chat/views/ChatBarMoreView.h"
#include "chat/views/MessageCell.h"
#include "chat/views/MessageToolBar.h"
#include "chat/views/RecordView.h"
#include "chat/YKMessageTextView.h"
#include "platform/gfx/Assets.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Background behind the bubbles and the input bar.
const gfx::Color kChatBackground = gfx::Color::rgb(235, 235, 238);

// A row model around a bare message with no body: sent rows come from "me", received ones from
// "ann", and the state is set on the bare message.
std::shared_ptr<zt::MessageModel> row(int type, bool sender, int state = kits::ImDeliveryState::delivered) {
    auto m = std::make_shared<zt::MessageModel>();
    m->type = type;
    m->isSender = sender;
    m->username = sender ? "me" : "ann";
    m->message = std::make_shared<kits::ImMessage>();
    m->message->from = m->username;
    m->message->deliveryState = state;
    return m;
}

// Eight rows: a received and a failed sent text, a received picture from its thumbnail and a
// delivering sent one from its full image, a 4-second voice and a played 23-second voice marked
// playing, a location and a sent video.
std::vector<std::shared_ptr<zt::MessageModel>> everyKind() {
    std::vector<std::shared_ptr<zt::MessageModel>> rows;
    auto text = row(kits::ImBodyType::text, false);
    text->content = "周末看房吗？资料在 https://zt.example/p/12 \xF0\x9F\x98\x8A";
    rows.push_back(text);
    auto failed = row(kits::ImBodyType::text, true, kits::ImDeliveryState::failed);
    failed->content = "好的，我先看看 \xF0\x9F\x91\x8D";
    rows.push_back(failed);
    auto picture = row(kits::ImBodyType::image, false);
    picture->thumbnailImage = gfx::Assets::named("oo");
    // Every picture and video row gets a thumbnail size of 160x80, whichever image it carries.
    picture->thumbnailSize = {160, 80};
    rows.push_back(picture);
    auto sentPicture = row(kits::ImBodyType::image, true, kits::ImDeliveryState::delivering);
    sentPicture->image = gfx::Assets::named("ooo");
    sentPicture->thumbnailSize = {160, 80};
    rows.push_back(sentPicture);
    auto voice = row(kits::ImBodyType::voice, false);
    voice->time = 4;
    rows.push_back(voice);
    auto playing = row(kits::ImBodyType::voice, true);
    playing->time = 23;
    playing->isPlaying = true;
    playing->isPlayed = true;
    rows.push_back(playing);
    auto location = row(kits::ImBodyType::location, false);
    location->address = "上海市浦东新区世纪大道100号";
    rows.push_back(location);
    auto video = row(kits::ImBodyType::video, true);
    video->thumbnailImage = video->image = gfx::Assets::named("oooo");
    video->thumbnailSize = {160, 80};
    rows.push_back(video);
    return rows;
}

// Stacks the cells by hand with no data source: each height comes from the cell's class method for
// that model, and each cell starts where the one above ended.
void buildBubbles(shell::Headless& h) {
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(kChatBackground);
    h.setRootView(root);
    // This table is only passed for measuring and is never shown.
    ui::TableView table(gfx::Rect{0, 0, 375, 667});
    double y = 0;
    for (const auto& m : everyKind()) {
        // An empty index path is passed, so the height depends only on the table and the model.
        const double height = zt::MessageCell::tableViewHeightForRowAtIndexPathWithObject(table, {}, *m);
        // The reuse identifier is chosen from the model, so each kind of bubble gets its own cell.
        auto cell = zt::MessageCell::make(m, zt::MessageCell::cellIdentifierForMessageModel(*m));
        cell->setFrame({0, y, 375, height});
        root->addSubview(cell);
        y += height;
    }
}

// Places the bar at the bottom of a 375x667 root, at y 667 − 46 = 621, gives it a more view 80
// high at y 46 inside, and lays the root out so the taps that follow reach the buttons where they
// are drawn.
std::shared_ptr<zt::MessageToolBar> addBar(shell::Headless& h) {
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(kChatBackground);
    h.setRootView(root);
    auto bar = zt::MessageToolBar::make({0, 667 - 46, 375, zt::MessageToolBar::kDefaultHeight});
    bar->setMoreView(zt::ChatBarMoreView::make({0, 46, 375, 80}, zt::ChatMoreType::Chat));
    root->addSubview(bar);
    root->layoutIfNeeded();
    return bar;
}

void buildFaces(shell::Headless& h) {
    auto bar = addBar(h);
    // Opens the face page, then selects a plain text and the faces at indexes 0, 7 and 34, which
    // needs at least 35 faces.
    h.tap(*bar->faceButton());
    bar->selectedFacialView("周末见");
    for (std::size_t i : {0u, 7u, 34u}) bar->selectedFacialView(bar->faceView()->faces()[i]);
}

void buildMore(shell::Headless& h) {
    auto bar = addBar(h);
    h.tap(*bar->moreButton());
}

void buildRecord(shell::Headless& h) {
    auto bar = addBar(h);
    // Switches the bar to its record button, then sends touch-down and keeps the button
    // highlighted.
    h.tap(*bar->styleChangeButton());
    bar->recordButton()->sendActionsForControlEvents(ui::ControlEvent::touchDown);
    bar->recordButton()->setHighlighted(true);
    auto record = bar->recordView();
    // Centred at 187.5 = 375 / 2 and added to the bar's superview, the root, so the record box
    // sits over the whole screen.
    record->setCenter({187.5, 300});
    record->setVoiceLevel(0.6);
    bar->superview()->addSubview(record);
}

void buildOutsideRecord(shell::Headless& h) {
    buildRecord(h);
    // Runs the record shot, then finds its record view and marks the drag outside the record
    // button.
    h.find<zt::RecordView>()->recordButtonDragOutside();
}

// Three photos from named assets; an index of 3 or more gives nothing.
struct BrowserPhotos : zt::PhotoBrowserDataSource {
    std::size_t numberOfPhotosInPhotoBrowser() const override { return 3; }
    std::optional<zt::PhotoBrowserPhoto> photoBrowserPhotoAtIndex(std::size_t index) const override {
        static const char* names[] = {"oo", "ooo", "oooo"};
        if (index >= 3) return std::nullopt;
        return zt::PhotoBrowserPhoto{gfx::Assets::named(names[index]), {}};
    }
};

// Presents the browser inside a navigation container over an empty root, opened at the second
// photo (index 1); the data source is returned so that it is held.
std::shared_ptr<void> buildBrowser(shell::Headless& h) {
    auto photos = std::make_shared<BrowserPhotos>();
    auto root = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*h.window(), root);
    auto browser = std::make_shared<zt::PhotoBrowser>(photos);
    auto container = std::make_shared<ui::NavigationController>(browser);
    browser->setCurrentPhotoIndex(1);
    root->presentViewController(container, false);
    // Modal transitions are finished at once, before the remaining work runs to idle.
    ui::ViewController::finishModalTransitions();
    h.runUntilIdle();
    return photos;
}

// Joined with &&, so a registration that returns false stops the ones after it from running.
[[maybe_unused]] const bool registered = shell::shots::add("chat-bubbles", buildBubbles) &&
                                         shell::shots::add("chat-toolbar-faces", buildFaces) &&
                                         shell::shots::add("chat-toolbar-more", buildMore) &&
                                         shell::shots::add("chat-record", buildRecord) &&
                                         shell::shots::add("chat-record-cancel", buildOutsideRecord) &&
                                         shell::shots::addHolding("chat-photo-browser", buildBrowser);

}  // namespace
