// The chat's screens over a scripted relay: the conversation list, a chat with every kind of
// message, its long-press menu, the face page, the more panel, the record box, the photo browser
// opened from a picture, and the location screen.
#include "chat/list/MessageListController.h"
#include "chat/location/LocationViewController.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "chat/screen/ChatViewController.h"
#include "chat/views/MessageToolBar.h"
#include "chat/views/RecordView.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/foundation/Clock.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Every shot in this file uses this one profile.
constexpr ui::DeviceProfile kDevice = ui::DeviceProfile::phone375x667;

// Holds all a chat shot needs for as long as the shot is held: the fixture, a scripted transport,
// a client logged in as "me", and the screens shown; each builder returns it as a shared pointer
// to void so that it stays alive.
struct Held {
    // The fixture runs with the gateway off; the client gets the scripted transport and a store
    // folder inside the fixture's folder.
    explicit Held(shell::Headless& h) : f(h, fixture::Options{.device = kDevice, .gateway = false}) {
        transport = std::make_shared<kits::ScriptedImTransport>();
        client = kits::ImClient::create(transport, f.folder / "im");
        client->loginWithUsername("me");
        // The base time in milliseconds for every stored message, read once so that the messages'
        // ages differ by exactly their minutes.
        now = static_cast<std::int64_t>(fnd::now() * 1000);
    }
    // Clears the recorder that buildRecording puts on the shared device helper, so no later shot
    // finds it, and drops the screens before the client and fixture go.
    ~Held() {
        zt::ChatDeviceHelper::shared().setRecorder(nullptr);
        screens.clear();
    }

    // Stores one message straight into the client's store: chatter names the conversation, from
    // sets the direction (to is the other side), and only messages from "me" start out read.
    kits::ImMessageRef store(const std::string& chatter, const std::string& from, double minutesAgo,
                             kits::ImMessageBody body, int state = kits::ImDeliveryState::delivered) {
        auto m = std::make_shared<kits::ImMessage>();
        // count is shared with voice(), and a voice body passed as an argument is made before this
        // runs: in chat(), voice(3) takes number 4 and its message becomes "s5".
        m->messageId = "s" + std::to_string(++count);
        m->from = from;
        m->to = from == "me" ? chatter : "me";
        m->conversationChatter = chatter;
        // Example: 42 minutes ago gives now minus 2,520,000 ms.
        m->timestamp = now - static_cast<std::int64_t>(minutesAgo * 60000);
        m->deliveryState = state;
        m->isRead = from == "me";
        m->bodies.push_back(std::move(body));
        client->store()->insertMessages({m});
        return m;
    }

    // A 240x160 picture in the given colour with a white block, turned into an image body with
    // both the attachment and the thumbnail marked downloaded.
    kits::ImMessageBody picture(gfx::Color colour) {
        const auto image = gfx::Picture::draw({240, 160}, 1.0, [colour](gfx::Painter& p) {
            p.fillRect({{0, 0}, {240, 160}}, colour);
            p.fillRect({{40, 60}, {160, 80}}, gfx::Color::rgb(255, 255, 255));
        });
        auto body = client->imageBody(*image, "image", nullptr);
        body.attachmentDownloadState = kits::ImDownloadState::downloaded;
        body.thumbnailDownloadState = kits::ImDownloadState::downloaded;
        return body;
    }

    // Writes a sine tone of the given seconds at the codec's sample rate as an AMR file in the
    // fixture's folder and returns a downloaded voice body pointing at it; voice(3) encodes 3 ×
    // sampleRate samples.
    kits::ImMessageBody voice(int seconds) {
        std::vector<std::int16_t> tone(kits::AmrCodec::sampleRate * static_cast<std::size_t>(seconds));
        // An amplitude of 6000 stays well inside the int16 range of ±32767.
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(6000 * std::sin(i * 0.3));
        const auto path = f.folder / ("voice" + std::to_string(++count) + ".amr");
        std::ofstream(path, std::ios::binary) << kits::AmrCodec::encode(tone);
        auto body = client->voiceBody({path.string(), "audio", seconds});
        body.attachmentDownloadState = kits::ImDownloadState::downloaded;
        return body;
    }

    // A chat with Ann holding every kind of message, on screen.
    std::shared_ptr<zt::ChatViewController> chat() {
        // Eight messages stored from 42 to 1 minute ago, taking ids s1, s2, s3, s5, s7, s8, s9 and
        // s10; the last one, sent, is stored as failed.
        store("ann", "ann", 42, kits::ImClient::textBody("周末去看看国贸的那个项目吗？[):]"));
        store("ann", "me", 41, kits::ImClient::textBody("好啊，资料在 https://zt.example/p/12"));
        store("ann", "ann", 40, picture(gfx::Color::rgb(60, 130, 200)));
        store("ann", "ann", 12, voice(3));
        store("ann", "me", 11, voice(9));
        store("ann", "ann", 10, kits::ImClient::locationBody(39.9087, 116.4605, "北京市朝阳区 国贸"));
        store("ann", "me", 2, picture(gfx::Color::rgb(220, 120, 60)));
        store("ann", "me", 1, kits::ImClient::textBody("这条没有发出去"), kits::ImDeliveryState::failed);
        // Kept in screens so the chat lives as long as Held does.
        auto screen = std::make_shared<zt::ChatViewController>("ann", kits::ImConversationType::chat, client);
        screens.push_back(screen);
        f.showAlone(screen);
        // Waits, with 5 as the limit, until the data source holds all eight messages; this count
        // has to follow any change to the list above.
        f.waitUntil([&] { return screen->dataSource().messages().size() == 8; }, 5);
        settle();
        return screen;
    }

    // Half a second of time, then the remaining work, then a layout pass, so that row rectangles
    // read afterwards match the drawn screen.
    void settle() {
        f.h().advance(0.5);
        f.h().runUntilIdle();
        f.window().layoutIfNeeded();
    }

    fixture::ScreenFixture f;
    std::shared_ptr<kits::ScriptedImTransport> transport;
    std::shared_ptr<kits::ImClient> client;
    std::int64_t now = 0;
    int count = 0;
    // Keeps every shown screen alive; the destructor clears it first.
    std::vector<std::shared_ptr<ui::ViewController>> screens;
};

// The conversation list over three chatters: ann with two recent texts, a number chatter sent one
// text 30 minutes ago, and bob with a voice from 90 minutes ago.
std::shared_ptr<void> buildList(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    held->store("ann", "ann", 3, kits::ImClient::textBody("周末去看看国贸的那个项目吗？"));
    held->store("ann", "ann", 2, kits::ImClient::textBody("[):] 在吗"));
    held->store("13800000002", "me", 30, kits::ImClient::textBody("收到，谢谢"));
    held->store("bob", "bob", 90, held->voice(2));
    // Built on the same client, so it reads the conversations just stored.
    auto list = std::make_shared<zt::MessageListController>(held->client);
    held->screens.push_back(list);
    held->f.showAlone(list);
    held->settle();
    return held;
}

std::shared_ptr<void> buildChat(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    held->chat();
    return held;
}

// Long-presses the middle of the row of "s2", the sent text with the link; when that row is not
// found the shot shows the plain chat.
std::shared_ptr<void> buildLongPress(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    auto chat = held->chat();
    if (const auto row = chat->dataSource().rowOfMessageId("s2")) {
        const auto table = chat->tableView();
        // The row is scrolled to the middle without animation and settled before its rectangle is
        // read, so the press lands on its current place.
        table->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(*row), 0), ui::TableViewScrollPosition::middle, false);
        held->settle();
        const auto rect = table->rectForRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(*row), 0));
        chat->handleLongPressAtPoint({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    }
    held->settle();
    return held;
}

// face true taps the face button, false the more button.
std::shared_ptr<void> buildPanel(shell::Headless& h, bool face) {
    auto held = std::make_shared<Held>(h);
    auto chat = held->chat();
    const auto bar = chat->chatToolBar();
    held->f.h().tap(face ? *bar->faceButton() : *bar->moreButton());
    held->settle();
    return held;
}

std::shared_ptr<void> buildRecording(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    auto chat = held->chat();
    // Puts a recorder with a scripted input and a recordings folder on the shared device helper;
    // Held's destructor takes it off again.
    zt::ChatDeviceHelper::shared().setRecorder(
        std::make_shared<kits::AudioRecorder>(held->f.folder / "recordings", std::make_shared<kits::ScriptedAudioInput>()));
    auto record = chat->chatToolBar()->recordView();
    // When the bar has no record view, a square one of side kSide is made for the start call.
    if (!record) record = zt::RecordView::make({0, 0, zt::RecordView::kSide, zt::RecordView::kSide});
    chat->didStartRecordingVoiceAction(record);
    // The level is set by hand once recording has started.
    record->setVoiceLevel(0.6);
    held->settle();
    return held;
}

std::shared_ptr<void> buildPhotoBrowser(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    auto chat = held->chat();
    // Presses the first row whose model is an image; rows without a model are skipped, and with no
    // picture row only the chat shows.
    for (const auto& row : chat->dataSource().rows()) {
        if (row.model && row.model->type == kits::ImBodyType::image) {
            chat->chatImageCellBubblePressed(row.model);
            break;
        }
    }
    held->f.h().advance(1);
    held->settle();
    return held;
}

std::shared_ptr<void> buildLocation(shell::Headless& h) {
    auto held = std::make_shared<Held>(h);
    // The location screen on its own, at the same coordinates as Ann's location message, with no
    // stored messages.
    auto screen = zt::LocationViewController::initWithLocation({39.9087, 116.4605});
    held->screens.push_back(screen);
    held->f.showAlone(screen);
    held->f.h().advance(1);
    held->settle();
    return held;
}

// Each builder hands its Held back to addHolding.
[[maybe_unused]] const bool listShot = shell::shots::addHolding("chat-conversation-list", buildList, kDevice);
[[maybe_unused]] const bool chatShot = shell::shots::addHolding("chat-screen-every-kind", buildChat, kDevice);
[[maybe_unused]] const bool menuShot = shell::shots::addHolding("chat-screen-long-press", buildLongPress, kDevice);
[[maybe_unused]] const bool faceShot =
    shell::shots::addHolding("chat-screen-face-keyboard", [](shell::Headless& h) { return buildPanel(h, true); }, kDevice);
[[maybe_unused]] const bool moreShot =
    shell::shots::addHolding("chat-screen-more-panel", [](shell::Headless& h) { return buildPanel(h, false); }, kDevice);
[[maybe_unused]] const bool recordShot = shell::shots::addHolding("chat-screen-recording", buildRecording, kDevice);
[[maybe_unused]] const bool browserShot = shell::shots::addHolding("chat-screen-photo-browser", buildPhotoBrowser, kDevice);
[[maybe_unused]] const bool locationShot = shell::shots::addHolding("chat-location", buildLocation, kDevice);

}  // namespace
