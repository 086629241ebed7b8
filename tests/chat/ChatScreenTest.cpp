// The chat screens headless over a scripted relay: the long-press menu acting on the message found
// by its identifier, resending, what a send asks of the table, links, call requests, read acks, a
// picker that goes with its chat, a voice fetched on a tap, the bar buttons nothing puts up, the
// service's group and log-out reports, the conversation list and the location screen with answers
// that come after later fixes.
#include "chat/list/MessageListCell.h"
#include "chat/list/MessageListController.h"
#include "chat/MessageModelManager.h"
#include "chat/MessageReadManager.h"
#include "chat/RobotManager.h"
#include "chat/location/LocationViewController.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "chat/screen/ChatViewController.h"
#include "chat/views/ChatBarMoreView.h"
#include "chat/views/ChatRouterEvents.h"
#include "chat/views/MessageCell.h"
#include "chat/YKMessageTextView.h"

#include "app/AppDelegate.h"
#include "program/fixture/CountingRows.h"
#include "program/fixture/ScreenFixture.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/AudioPlayer.h"
#include "platform/kits/AudioSession.h"
#include "platform/kits/ProximitySensor.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/LocationProvider.h"
#include "platform/kits/ImageLoader.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/kits/im/ScriptedImTransport.h"
#include "platform/gfx/Assets.h"
#include "platform/kitviews/KitWiring.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using zt::ChatViewController;

// Each test builds on one logged-in client that talks to a scripted relay, with its message store
// under the fixture's folder. Helpers put messages straight into the store, so nothing goes over
// the relay until the screen itself sends, and nothing is read back before a chat opens. The
// fixture's clock is moved with f_.h().advance, and waitUntil polls for up to the given seconds.
class ChatScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The transport is kept as its concrete scripted type so that tests can script send
        // errors, delivery delays, fetched files and incoming messages, and can read what was
        // sent, fetched or acknowledged.
        transport_ = std::make_shared<kits::ScriptedImTransport>();
        client_ = kits::ImClient::create(transport_, f_.folder / "im");
        // A login that returns an error stops the test here, because every helper below stores
        // into this client's conversations for "me".
        ASSERT_FALSE(client_->loginWithUsername("me"));
        // The time is taken once and in milliseconds, so every stored message is placed relative
        // to the same instant. For example, minutesAgo 29.5 gives now_ - 1,770,000.
        now_ = static_cast<std::int64_t>(fnd::now() * 1000);
    }
    void TearDown() override {
        // The edit menu and the application are process-wide, so a menu left up or a link launcher
        // left in place would carry into the next test.
        ui::EditMenu::shared().setMenuVisible(false);
        ui::Application::shared().setLauncher({});
    }

    // A text stored in the conversation with "ann", `minutesAgo` before now.
    kits::ImMessageRef text(const std::string& id, const std::string& words, double minutesAgo,
                            const std::string& from = "ann", const std::string& chatter = "ann",
                            std::int64_t type = kits::ImConversationType::chat) {
        // Each text is one text body stored by stored(). With the defaults it is a message from
        // ann to me in a one-to-one chat.
        return stored(id, kits::ImClient::textBody(words), minutesAgo, from, chatter, type);
    }

    // A delivered message of one body, stored as text() stores it.
    kits::ImMessageRef stored(const std::string& id, kits::ImMessageBody body, double minutesAgo,
                              const std::string& from = "ann", const std::string& chatter = "ann",
                              std::int64_t type = kits::ImConversationType::chat) {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = id;
        m->from = from;
        // A message from "me" goes to the chatter; any other sender writes to "me".
        m->to = from == "me" ? chatter : "me";
        m->conversationChatter = chatter;
        m->conversationType = type;
        // A negative minutesAgo stamps the message in the future. For example, -90 gives now_ +
        // 5,400,000, which is used to model a sender whose clock runs fast.
        m->timestamp = now_ - static_cast<std::int64_t>(minutesAgo * 60000);
        m->deliveryState = kits::ImDeliveryState::delivered;
        m->bodies.push_back(std::move(body));
        // Inserted straight into the store: the relay sees no send, and no read ack goes out until
        // a chat showing it opens.
        client_->store()->insertMessages({m});
        return m;
    }

    // Opens a one-to-one chat with ann as the only screen, then waits for the data source to hold
    // exactly `rows` rows, time rows included. Three stored texts can give five rows, for example.
    // A miss is only an EXPECT, so the chat is returned either way.
    std::shared_ptr<ChatViewController> open(std::size_t rows) {
        auto chat = std::make_shared<ChatViewController>("ann", kits::ImConversationType::chat, client_);
        f_.showAlone(chat);
        EXPECT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == rows; }, 5));
        return chat;
    }

    gfx::Point centreOfRow(ChatViewController& chat, std::size_t row) {
        // The rect is in the table's content coordinates, which is what handleLongPressAtPoint
        // takes.
        const auto rect = chat.tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(row), 0));
        return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    }

    // Puts in place a shared image loader whose decodes, counted, wait until the test lets them go.
    void holdDecodes(std::shared_future<void> released, std::atomic<int>& decodes) {
        kits::ImageLoader::Options options;
        options.folder = f_.folder / "images";
        // The future is copied into the decoder, but the counter is only referenced. Each test
        // that calls this sets the shared loader back to null before its locals go.
        options.decode = [released, &decodes](std::span<const std::uint8_t> bytes) {
            ++decodes;
            // Every decode blocks on this worker until the promise behind the future is set. Once
            // it is set, later decodes pass straight through.
            released.wait();
            return gfx::Picture::decode(bytes);
        };
        kits::ImageLoader::setShared(kits::ImageLoader::create(options));
    }

    std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        for (const auto& item : ui::EditMenu::shared().menuItems()) titles.push_back(item.title);
        return titles;
    }

    // The gateway is switched off: all messaging goes through the scripted transport set up in
    // SetUp.
    fixture::ScreenFixture f_{fixture::Options{.gateway = false}};
    std::shared_ptr<kits::ScriptedImTransport> transport_;
    std::shared_ptr<kits::ImClient> client_;
    std::int64_t now_ = 0;
};

TEST_F(ChatScreenTest, ThePressMenuActsOnTheMessageFoundAgainByItsIdentifierAfterAPageCameInAbove) {
    text("a", "first", 30);
    text("b", "second", 29.5);
    text("c", "third", 10);
    // The rows are time, a, b, time, c. "b" comes 30 seconds after "a" and shares its time row,
    // while "c", 19.5 minutes later, gets a time row of its own. So row 2 is "b".
    const auto chat = open(5);  // t a b t c
    // The title is this fixed string whatever the chatter; the list test below expects the same
    // title for bob and for group1.
    EXPECT_EQ(chat->title(), "我的众筹");

    // Below every row, and on a time row: nothing.
    chat->handleLongPressAtPoint({10, chat->tableView()->contentSize().height + 100});
    EXPECT_FALSE(chat->longPressMessageId());
    // Row 0 is a time row; pressing it remembers no message and puts up no menu.
    chat->handleLongPressAtPoint(centreOfRow(*chat, 0));
    EXPECT_FALSE(chat->longPressMessageId());
    EXPECT_FALSE(ui::EditMenu::shared().isMenuVisible());

    chat->handleLongPressAtPoint(centreOfRow(*chat, 2));
    EXPECT_EQ(chat->longPressMessageId(), "b");
    // A text message's menu has exactly these two items, in this order.
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"复制", "删除"}));

    // Older history pages in above the pressed row.
    text("o1", "older", 120);
    text("o2", "older still", 180);
    chat->slimeRefreshStartRefresh();
    // Each older text is an hour from the next, so each adds its own time row: 5 + 2×2 = 9 rows.
    // "b" is now at row 6, not row 2.
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 9; }, 5));
    chat->copyMenuAction();
    // The copy finds "b" by its remembered identifier, not by the row that was pressed, so the
    // text copied is still that of "b".
    EXPECT_EQ(ui::Clipboard::general().string(), "second");
    // Once used, the menu forgets the message it acted on.
    EXPECT_FALSE(chat->longPressMessageId());

    // The row is looked up again so that this press lands on "b" wherever the page put it.
    chat->handleLongPressAtPoint(centreOfRow(*chat, *chat->dataSource().rowOfMessageId("b")));
    text("o3", "oldest", 240);
    chat->slimeRefreshStartRefresh();
    // One more older message with its own time row: 9 + 2 = 11 rows.
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 11; }, 5));
    chat->deleteMenuAction();
    // The delete also goes by identifier, after another page moved the row. Only the message row
    // goes (11 → 10), since "a" still sits under the time row they shared.
    EXPECT_FALSE(chat->dataSource().rowOfMessageId("b"));
    EXPECT_TRUE(chat->dataSource().rowOfMessageId("a"));
    // The message is removed from the store, not only from the screen.
    EXPECT_FALSE(client_->store()->message("b").has_value());
    EXPECT_EQ(chat->tableView()->numberOfRowsInSection(0), 10);
    // Nothing remembered: a second delete does nothing.
    chat->deleteMenuAction();
    EXPECT_EQ(chat->dataSource().size(), 10u);
}

TEST_F(ChatScreenTest, AMessageStampedAheadOfThisDevicesClockStillShows) {
    text("past", "earlier", 5);
    text("ahead", "from a phone whose clock runs fast", -90);
    // Four rows: a time row each for "past" and for "ahead", which is 95 minutes later.
    const auto chat = open(4);
    // A message stamped 90 minutes ahead of this device is still loaded, and it sorts last.
    EXPECT_EQ(chat->dataSource().messages().back()->messageId, "ahead");
}

TEST_F(ChatScreenTest, OnlyAFailedMessageIsResentAndASecondTapWhileItGoesDoesNothing) {
    const auto chat = open(0);
    // Every send is refused with this error and no delay, so the first message ends up failed.
    transport_->sendError = kits::MessagingError{kits::MessagingErrorCode::forbiddenWords, "refused"};
    transport_->deliveryDelay = 0;
    chat->sendTextMessage("hello");
    ASSERT_TRUE(f_.waitUntil([&] {
        // While nothing has been sent, the lookup uses an empty identifier, which matches no row.
        const auto row = chat->dataSource().rowOfMessageId(transport_->sent.empty() ? "" : transport_->sent[0].messageId);
        return row && chat->dataSource().modelAt(*row)->status() == kits::ImDeliveryState::failed;
    }, 5));
    const std::string id = transport_->sent[0].messageId;

    transport_->sendError.reset();
    // With no error and no delivery delay scripted, a resend stays delivering until the test calls
    // deliver().
    transport_->deliveryDelay.reset();
    chat->resendMessageWithId(id);
    // The second resend comes while the first is still delivering. It adds nothing, so the relay
    // has the first send and one resend: two in all.
    chat->resendMessageWithId(id);
    EXPECT_EQ(transport_->sent.size(), 2u);
    EXPECT_EQ(chat->dataSource().modelOfMessageId(id)->status(), kits::ImDeliveryState::delivering);
    transport_->deliver(id);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().modelOfMessageId(id)->status() == kits::ImDeliveryState::delivered; }, 5));
    // A delivered message is not resent; the count stays at 2.
    chat->resendMessageWithId(id);
    EXPECT_EQ(transport_->sent.size(), 2u);
}

TEST_F(ChatScreenTest, ASendInATwoHundredMessageChatAsksTheTableOnlyForTheRowsItAddsAndChanges) {
    // Message i is 1.5 × (200 − i) minutes old, from 300 minutes ago down to 1.5. At 1.5 minutes
    // apart, each message gets its own time row.
    for (int i = 0; i < 200; ++i) text("h" + std::to_string(i), "message " + std::to_string(i), 1.5 * (200 - i));
    // The first page holds 20 messages, which is 40 rows.
    const auto chat = open(40);
    // Asked from beyond the newest timestamp with a count of 200, it loads all 200 messages: 400
    // rows.
    chat->loadMoreMessagesFromCountAppend(kits::kImMaxTimestamp + 1, 200, false);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 400; }, 5));
    const auto table = chat->tableView();
    // The counting source answers as the chat would and counts the cells asked for.
    const auto counting = std::make_shared<fixture::CountingRows>(chat);
    // A new data source reloads the table: counted from the frame after it.
    table->setDataSource(counting);
    table->layoutIfNeeded();
    // Counting starts after the reload caused by the new source has been laid out, so only what
    // the send causes is counted.
    counting->cellsAsked = 0;

    // Sent, placed (a time row and the message row) and scrolled into view: the table asks for the
    // two new rows alone. Delivered: for the sent row once more, and for no row it already shows.
    chat->sendTextMessage("hello");
    ASSERT_EQ(transport_->sent.size(), 1u);
    const std::string id = transport_->sent[0].messageId;
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().rowOfMessageId(id).has_value(); }, 5));
    // One second of the fixture's clock lets the scroll to the new rows finish before the layout
    // is counted.
    f_.h().advance(1);
    table->layoutIfNeeded();
    // 400 + a time row + the message row = 402.
    EXPECT_EQ(chat->dataSource().size(), 402u);
    EXPECT_EQ(counting->cellsAsked, 2);
    transport_->deliver(id);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().modelOfMessageId(id)->status() == kits::ImDeliveryState::delivered; }, 5));
    table->layoutIfNeeded();
    // Delivery re-asks for one cell, the sent row: 2 + 1 = 3.
    EXPECT_EQ(counting->cellsAsked, 3);
    // Row 401 is the last row, the sent message, and its cell now shows it delivered.
    const auto last = std::dynamic_pointer_cast<zt::MessageCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(401, 0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->messageModel()->status(), kits::ImDeliveryState::delivered);
    // The chat is given back as the table's source so that it does not outlive the test through
    // the counting source.
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(chat));
}

// With the phone's clock off, the relay's answer moves a sent message's time stamp. A reply seconds
// after it is placed by the relay's time: under the sent message's time row, not under one of its
// own that would read minutes before (or after) the row above it.
TEST_F(ChatScreenTest, AReplySecondsAfterTheRelayTookAMessageSharesItsTimeRowWhateverThePhonesClock) {
    for (const int phoneAheadMinutes : {5, -5}) {
        SCOPED_TRACE(phoneAheadMinutes);
        // The store is shared by both passes, so each pass starts from an empty conversation.
        client_->conversationForChatter("ann", kits::ImConversationType::chat)->removeAllMessages();
        text("old", "an hour ago", 60);
        const auto chat = open(2);
        chat->sendTextMessage("明天见");
        const std::string id = transport_->sent.back().messageId;
        // Two rows before the send, then a time row and the sent message: 4 rows.
        ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 4; }, 5));
        // With the phone 5 minutes ahead, the relay's time is now_ − 300,000. With it 5 minutes
        // behind, the relay's time is now_ + 300,000.
        const std::int64_t relayTime = now_ - phoneAheadMinutes * 60000;
        // This delivery moves the sent message's time stamp to relayTime.
        transport_->deliver(id, relayTime);
        ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().modelOfMessageId(id)->status() == kits::ImDeliveryState::delivered; }, 5));

        kits::ImMessage reply;
        reply.messageId = "reply" + std::to_string(phoneAheadMinutes);
        reply.from = "ann";
        reply.to = "me";
        // The reply comes 10 seconds after the relay's time. Placed by its own stamp against the
        // phone's unchanged clock, it would be 5 minutes off from the row above it.
        reply.timestamp = relayTime + 10000;
        reply.bodies.push_back(kits::ImClient::textBody("好"));
        transport_->receive(reply);
        ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().rowOfMessageId(reply.messageId).has_value(); }, 5));
        const auto& rows = chat->dataSource().rows();
        ASSERT_EQ(rows.size(), 5u);
        // Rows: time, old, time, sent, reply. The reply sits under the sent message's time row,
        // with no time row of its own.
        EXPECT_TRUE(rows[2].isTimeRow());
        EXPECT_EQ(rows[3].model->messageId(), id);
        EXPECT_EQ(rows[4].model->messageId(), reply.messageId);
    }
}

// A tapped picture from another user may be as large as a picture may be: it is decoded on the
// image loader's workers, and the browser shows it once it is in.
TEST_F(ChatScreenTest, ATappedPictureIsDecodedOffTheMainThreadThenShown) {
    const auto picture = gfx::Picture::draw({40, 30}, 1.0, [](gfx::Painter& p) {
        p.fillRect({{0, 0}, {40, 30}}, gfx::Color::rgb(30, 120, 200));
    });
    auto body = client_->imageBody(*picture, "p.jpg", nullptr);
    // Both the file and its thumbnail are marked downloaded, so a tap goes straight to decoding
    // with no fetch from the relay.
    body.attachmentDownloadState = kits::ImDownloadState::downloaded;
    body.thumbnailDownloadState = kits::ImDownloadState::downloaded;
    stored("picture", body, 1);
    // One stored picture gives two rows: its time row and its message row.
    const auto chat = open(2);
    const auto model = chat->dataSource().modelOfMessageId("picture");
    ASSERT_TRUE(model);

    std::promise<void> letGo;
    std::atomic<int> decodes{0};
    // The held loader is put in only after the chat is open. The count then starts at zero and
    // should rise by one for each tap.
    holdDecodes(letGo.get_future().share(), decodes);
    const auto root = ui::rootViewController(f_.window());
    ASSERT_TRUE(root);
    chat->routerEventWithNameUserInfo(zt::kRouterEventImageBubbleTapEventName, {{zt::kMessageKey, model}});
    // The tap has returned with the decode still held on a worker.
    EXPECT_FALSE(root->presentedViewController());
    letGo.set_value();
    EXPECT_TRUE(f_.waitUntil([&] { return root->presentedViewController() != nullptr; }, 5));
    // Exactly one decode took place for one tap.
    EXPECT_EQ(decodes.load(), 1);
    // The read manager holds the decoded picture for the browser.
    ASSERT_EQ(chat->messageReadManager()->photos.size(), 1u);
    EXPECT_TRUE(chat->messageReadManager()->photos.front().image);
    // The browser is dismissed without animation, and a second of clock lets the dismissal settle
    // before the next tap.
    root->dismissViewController(false);
    f_.h().advance(1);
    ASSERT_FALSE(root->presentedViewController());

    // A picture whose decode comes back once the chat is no longer in front shows nothing.
    chat->routerEventWithNameUserInfo(zt::kRouterEventImageBubbleTapEventName, {{zt::kMessageKey, model}});
    // The chat is marked invisible before the second decode is let through, so when the decode
    // finishes the chat is no longer in front.
    chat->setIsInvisible(true);
    ASSERT_TRUE(f_.waitUntil([&] { return decodes.load() == 2; }, 5));
    // This runs whatever the finished decode posted to the main loop, before checking that nothing
    // was presented.
    fnd::RunLoop::main().runUntilIdle();
    f_.h().advance(1);
    EXPECT_FALSE(root->presentedViewController());
    // The shared loader's decoder refers to this test's promise and counter, so it is removed
    // before they go.
    kits::ImageLoader::setShared(nullptr);
}

// The browser shows the picture tapped last: one tapped before it, whose file the relay hands over
// while the later one decodes, shows nothing. What it shows was scaled on the workers to fit the
// screen's pixels, its aspect and point size kept.
TEST_F(ChatScreenTest, TheBrowserShowsThePictureTappedLastScaledToTheScreen) {
    const auto drawn = [](gfx::Color color, gfx::Size size) {
        return gfx::Picture::draw(size, 1.0, [&](gfx::Painter& p) { p.fillRect({{0, 0}, size}, color); });
    };
    // A: its picture is still on the relay, handed over a second after it is asked for.
    auto early = client_->imageBody(*drawn(gfx::Color::red(), {40, 30}), "a.jpg", nullptr);
    // With no local file and download not started, a tap must fetch "pictures/a" from the relay.
    early.localPath.clear();
    early.attachmentDownloadState = kits::ImDownloadState::notStarted;
    early.remotePath = "pictures/a";
    transport_->files["pictures/a"] = drawn(gfx::Color::red(), {40, 30})->encodeJPEG(0.9);
    // The relay hands the file over one second after it is asked, on the fixture's clock.
    transport_->fetchDelay = 1;
    stored("a", early, 3);
    // B: here, and larger than the screen.
    stored("b", client_->imageBody(*drawn(gfx::Color::blue(), {3000, 2000}), "b.jpg", nullptr), 1);
    // A chat is opened by hand here: the test waits for both models rather than an exact row
    // count.
    auto chat = std::make_shared<ChatViewController>("ann", kits::ImConversationType::chat, client_);
    f_.showAlone(chat);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().modelOfMessageId("a") && chat->dataSource().modelOfMessageId("b"); }, 5));
    const auto a = chat->dataSource().modelOfMessageId("a");
    const auto b = chat->dataSource().modelOfMessageId("b");

    std::promise<void> letGo;
    std::atomic<int> decodes{0};
    holdDecodes(letGo.get_future().share(), decodes);
    // The read manager is the process's one: what it showed for another chat goes first.
    auto& photos = chat->messageReadManager()->photos;
    photos.clear();

    chat->routerEventWithNameUserInfo(zt::kRouterEventImageBubbleTapEventName, {{zt::kMessageKey, a}});
    // "b" is tapped while "a" is still on the relay, so "b" is the picture tapped last.
    chat->routerEventWithNameUserInfo(zt::kRouterEventImageBubbleTapEventName, {{zt::kMessageKey, b}});
    // A second of clock lets the relay hand over "a"'s file. It arrives while "b"'s decode is
    // held.
    f_.h().advance(1);
    EXPECT_TRUE(f_.waitUntil([&] { return a->message->bodies.front().attachmentDownloadState == kits::ImDownloadState::downloaded; }, 5));
    // Whatever finishing "a"'s fetch posted to the main loop runs now, before "b" is let go.
    fnd::RunLoop::main().runUntilIdle();
    letGo.set_value();
    ASSERT_TRUE(f_.waitUntil([&] { return !photos.empty(); }, 20));
    // Only "b" was decoded. "a", handed over after the later tap, was never decoded.
    EXPECT_EQ(decodes.load(), 1);
    ASSERT_EQ(photos.size(), 1u);
    const auto shown = photos.front().image;
    ASSERT_TRUE(shown);
    const gfx::Color middle = shown->pixel(shown->pixelWidth() / 2, shown->pixelHeight() / 2);
    // The middle pixel is blue, "b"'s colour, and not red, which was "a"'s.
    EXPECT_TRUE(middle.b > 0.9 && middle.r < 0.1) << "the picture tapped first shows";
    const gfx::Size screen = ui::Screen::main().size();
    const double scale = ui::Screen::main().scale();
    // The width is scaled to the screen's pixel width. For a screen 375 points wide at scale 2,
    // that is 750 pixels.
    EXPECT_EQ(shown->pixelWidth(), int(screen.width * scale));
    // The height keeps the 3:2 aspect and rounds up: 750 × 2 / 3 = 500. The 1e-6 keeps an exact
    // product from rounding up to the next pixel through floating-point error.
    EXPECT_EQ(shown->pixelHeight(), int(std::ceil(screen.width * scale * 2 / 3 - 1e-6)));
    // The point size stays 3000 wide; only the pixels were scaled down.
    EXPECT_NEAR(shown->size().width, 3000, 1e-6);
    // The browser is dismissed through whatever presented it, if anything still does.
    if (const auto presenter = chat->messageReadManager()->photoNavigationController()->presentingViewController())
        presenter->dismissViewController(false);
    f_.h().advance(1);
    kits::ImageLoader::setShared(nullptr);
}

TEST_F(ChatScreenTest, OnlyWebLinksOpenThroughTheApplicationOnce) {
    const auto chat = open(0);
    std::vector<std::vector<std::string>> launched;
    // The launcher records each argument list and reports success; the URL is the last argument.
    ui::Application::shared().setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Only http and https links are opened, whatever the scheme's case. javascript, file, tel and
    // the empty string are dropped without a launch.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "tel:10086", "", "HTTPS://example.com/a", "http://example.com/b"})
        chat->routerEventWithNameUserInfo(zt::kRouterEventTextURLTapEventName, {{zt::kUrlKey, std::string(url)}});
    ASSERT_EQ(launched.size(), 2u);
    // Each web link is launched once, in the order tapped.
    EXPECT_EQ(launched[0].back(), "HTTPS://example.com/a");
    EXPECT_EQ(launched[1].back(), "http://example.com/b");
}

TEST_F(ChatScreenTest, TheCallEntriesAskForTheirOwnKindOfCallForThisChatterOnly) {
    const auto chat = open(0);
    std::vector<std::pair<std::string, int>> calls;
    // The call hook records the chatter and the type of each call the chat asks for.
    chat->startCall = [&](const std::string& chatter, int type) { calls.emplace_back(chatter, type); };
    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*chat->chatToolBar()->moreView());
    // Asking for a video call marks the chat invisible until the call-close notification is
    // posted.
    chat->moreViewVideoCallAction(more);
    EXPECT_TRUE(chat->isInvisible());
    fnd::NotificationCenter::defaultCenter().post(ChatViewController::kCallCloseNotification);
    EXPECT_FALSE(chat->isInvisible());
    // An audio call asks for type 0, and the video call above asked for type 1.
    chat->moreViewAudioCallAction(more);
    // A call-out naming bob adds no call: the list holds only the two calls for ann.
    fnd::NotificationCenter::defaultCenter().post(ChatViewController::kCallOutNotification, nullptr,
                                                  {{"chatter", std::string("bob")}, {"type", 0}});
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"ann", 1}, {"ann", 0}}));
}

TEST_F(ChatScreenTest, TheCamerasMovieIsConvertedAndSentAsAVideoOnlyOnceConverted) {
    // This connects the platform kits to the view layer, so that the picker below records and
    // converts with them.
    kitviews::installKitsIntoViews();
    // Every picker source reports as available, so the camera entry can open.
    ui::ImagePickerController::setAvailability([](ui::ImagePickerSourceType) { return true; });
    const auto chat = open(0);
    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*chat->chatToolBar()->moreView());
    chat->moreViewTakePicAction(more);
    // Waits out the picker's present transition before its record entry is tapped.
    f_.h().advance(ui::ViewController::modalTransitionDuration);
    ASSERT_TRUE(f_.tapText("录像"));
    // Nothing goes out before the conversion has finished; then one video row, delivered by the kit.
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 2; }, 60));
    const auto model = chat->dataSource().modelAt(1);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->type, kits::ImBodyType::video);
    ASSERT_TRUE(model->message);
    const auto& body = model->message->bodies.front();
    EXPECT_EQ(std::filesystem::path(body.localPath).extension(), ".mp4");
    EXPECT_TRUE(std::filesystem::exists(body.localPath));
    EXPECT_FALSE(body.thumbnailLocalPath.empty());
    // The picker's temporary recording is gone; the kit keeps its own copy.
    EXPECT_TRUE(std::filesystem::is_empty(ui::ImagePickerController::temporaryFolder()));
    // Availability goes back to its default so that later tests see the real sources.
    ui::ImagePickerController::setAvailability(nullptr);
}

TEST_F(ChatScreenTest, AChatThatGoesWhileItsPickerIsUpTakesThePickerAway) {
    auto chat = std::make_shared<ChatViewController>("ann", kits::ImConversationType::chat, client_);
    // A plain screen is shown as the stack's root, and the chat is pushed above it.
    f_.showAlone(std::make_shared<ui::ViewController>());
    const auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(f_.window()));
    ASSERT_TRUE(nav);
    nav->pushViewController(chat, false);
    f_.h().runUntilIdle();
    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*chat->chatToolBar()->moreView());
    chat->moreViewPhotoAction(more);
    f_.h().advance(ui::ViewController::modalTransitionDuration);
    const auto picker = chat->imagePicker();
    // The picker is presented from the navigation controller, not from the chat.
    ASSERT_EQ(nav->presentedViewController(), picker);
    ASSERT_TRUE(picker->view()->window());

    // The stack lets the chat go under the picker (a group left, say), and nothing else holds it.
    nav->popViewController(false);
    const std::weak_ptr<ChatViewController> gone = chat;
    // The last strong reference here is dropped; once the loop has run, the chat must be gone.
    chat.reset();
    f_.h().runUntilIdle();
    ASSERT_TRUE(gone.expired());
    // The chat's going takes the picker with it: nothing is presented, and the picker has no
    // presenter and no window.
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(picker->presentingViewController());
    EXPECT_FALSE(picker->view()->window()) << "nothing of the picker is left on the screen";
    // The stack's own view is visible again under where the picker was.
    EXPECT_FALSE(nav->view()->isHidden());
}

TEST_F(ChatScreenTest, TheBarButtonsNobodyPutsUpGoBackOrOnlySayThereIsNothingToEmpty) {
    const auto root = std::make_shared<ui::ViewController>();
    f_.showAlone(root);
    const auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(f_.window()));
    ASSERT_TRUE(nav);
    const auto push = [&](bool group) {
        // Group chats open with "g1" and type 1, one-to-one chats with "ann" and type 0.
        // isChatGroup is set to match.
        auto chat = std::make_shared<ChatViewController>(group ? "g1" : "ann", group ? 1 : 0, client_);
        chat->isChatGroup = group;
        nav->pushViewController(chat, false);
        f_.h().runUntilIdle();
        return chat;
    };
    const auto buttonOf = [](const std::shared_ptr<ui::BarButtonItem>& item) {
        // Each bar item carries a custom button, or null when there is none.
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    };

    auto chat = push(false);
    EXPECT_FALSE(chat->navigationItem()->leftBarButtonItem()) << "the container's own back button shows";
    EXPECT_FALSE(chat->navigationItem()->rightBarButtonItem());
    // The chat does not make its own bar items until this call.
    chat->setupBarButtonItem();
    const auto back = buttonOf(chat->navigationItem()->leftBarButtonItem());
    const auto empty = buttonOf(chat->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(back && empty);
    ASSERT_TRUE(back->currentImage() && empty->currentImage());
    // Both buttons are 44 by 44 and show the named assets "back" and "delete".
    EXPECT_EQ(back->frame().size, (gfx::Size{44, 44}));
    EXPECT_EQ(back->currentImage(), gfx::Assets::named("back"));
    EXPECT_EQ(empty->frame().size, (gfx::Size{44, 44}));
    EXPECT_EQ(empty->currentImage(), gfx::Assets::named("delete"));

    // Nothing to empty: it says so. With a message it empties nothing and says nothing.
    empty->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // With no messages, the empty button only shows this hint, and it is gone within 3 seconds.
    EXPECT_TRUE(f_.showsText("没有消息"));
    f_.h().advance(3);
    ASSERT_FALSE(f_.showsText("没有消息"));
    chat->sendTextMessage("hello");
    // Two rows: a time row and the sent message.
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 2; }, 5));
    empty->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    EXPECT_FALSE(f_.showsText("没有消息"));
    // With a message in the chat, the button empties nothing and shows no hint.
    EXPECT_EQ(chat->dataSource().messages().size(), 1u);
    back->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    f_.h().advance(1);
    // Back pops the chat, leaving only the root.
    EXPECT_EQ(nav->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{root});
    EXPECT_EQ(client_->conversations().size(), 1u) << "a conversation with messages stays";

    // A group chat: its members' button, which only closes the keyboard.
    chat = push(true);
    chat->setupBarButtonItem();
    const auto members = buttonOf(chat->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(members && members->currentImage());
    // The members button is wider than the others: 60 by 44.
    EXPECT_EQ(members->frame().size, (gfx::Size{60, 44}));
    EXPECT_EQ(members->currentImage(), gfx::Assets::named("group_detail"));
    const auto field = chat->chatToolBar()->inputTextView();
    ASSERT_TRUE(field->becomeFirstResponder());
    members->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // The members button only takes the keyboard away and pushes nothing: the chat stays on top.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(nav->topViewController(), chat);
    // Leaving an empty chat drops its conversation.
    buttonOf(chat->navigationItem()->leftBarButtonItem())->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    f_.h().advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    // The empty group conversation is dropped on leaving, so only ann's conversation is left.
    EXPECT_EQ(client_->conversations().size(), 1u);
}

TEST_F(ChatScreenTest, AGroupChatTakesItsGroupsNewSubjectAndGoesAtOnceWhenTheGroupIsLeft) {
    const auto root = std::make_shared<ui::ViewController>();
    f_.showAlone(root);
    const auto nav = std::dynamic_pointer_cast<ui::NavigationController>(ui::rootViewController(f_.window()));
    ASSERT_TRUE(nav);
    auto chat = std::make_shared<ChatViewController>("g1", kits::ImConversationType::groupChat, client_);
    nav->pushViewController(chat, false);
    // A screen is pushed above the chat, so the stack is root, chat, other: 3.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    f_.h().runUntilIdle();
    // As the kit reports them: to the listener, on the main thread.
    kits::ChatManagerDelegate& kit = *chat;

    struct Case {
        bool isChatGroup;
        const char* groupId;
        bool failed;
        const char* title;
    };
    // Only a report for this chat's own group, with no error and the chat opened as a group,
    // changes the title. Every other case leaves the fixed title.
    for (const Case c : {Case{true, "g2", false, "我的众筹"},   // another group's news
                         Case{true, "g1", true, "我的众筹"},    // the information could not be read
                         Case{false, "g1", false, "我的众筹"},  // not opened as a group chat
                         Case{true, "g1", false, "周末看房团"}}) {
        chat->isChatGroup = c.isChatGroup;
        kit.groupDidUpdateInfo({c.groupId, "周末看房团"},
                               c.failed ? std::optional<kits::MessagingError>{{2, "no connection"}} : std::nullopt);
        EXPECT_EQ(chat->title(), c.title) << c.groupId << " " << c.isChatGroup << " " << c.failed;
    }

    // Leaving another group, or a chat not marked as a group, pops nothing: the stack stays at 3.
    for (const Case c : {Case{true, "g2", false, ""}, Case{false, "g1", false, ""}}) {
        chat->isChatGroup = c.isChatGroup;
        kit.didLeaveGroup({c.groupId, ""}, 0, std::nullopt);
        EXPECT_EQ(nav->viewControllers().size(), 3u) << c.groupId;
    }
    chat->isChatGroup = true;
    const std::weak_ptr<ChatViewController> gone = chat;
    // The stack still holds the chat, so the kit reference stays usable for the report below.
    chat.reset();
    // Leaving goes ahead even with an error and reason 1: the chat and the screen above it are
    // both popped.
    kit.didLeaveGroup({"g1", ""}, 1, kits::MessagingError{2, "no connection"});
    // Both pops without animation: gone before the loop runs again.
    EXPECT_EQ(nav->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{root});
    f_.h().runUntilIdle();
    EXPECT_TRUE(gone.expired());
}

TEST_F(ChatScreenTest, LoggedOutByTheServiceTheChatStopsAMovieOnlyWhenItsPickerPutsMoviesFirst) {
    ui::ImagePickerController::setAvailability([](ui::ImagePickerSourceType) { return true; });
    // A camera that records until it is told to stop; the test sees the stop signal it was given.
    struct Camera {
        // The recorder thread writes the stop flag's address and the test thread reads it, hence
        // an atomic pointer.
        std::atomic<const std::atomic<bool>*> stop{nullptr};
    };
    const auto camera = std::make_shared<Camera>();
    // The recorder is given the shared camera, so the camera outlives whatever thread records with
    // it.
    ui::ImagePickerController::setMovieRecorder([camera](const std::filesystem::path&, const std::atomic<bool>& stop) {
        camera->stop = &stop;
        while (!stop) std::this_thread::yield();
        return std::optional<std::string>{"stopped"};
    });
    const auto chat = open(0);
    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*chat->chatToolBar()->moreView());
    // Before the picker is made there is nothing to stop.
    static_cast<kits::ChatManagerDelegate&>(*chat).didLoginFromOtherDevice();
    chat->moreViewTakePicAction(more);
    f_.h().advance(ui::ViewController::modalTransitionDuration);
    const auto picker = chat->imagePicker();
    // The chat's own camera settings put pictures before movies.
    ASSERT_EQ(picker->mediaTypes(),
              (std::vector<ui::ImagePickerMediaType>{ui::ImagePickerMediaType::image, ui::ImagePickerMediaType::movie}));

    const std::vector<std::pair<const char*, std::function<void(kits::ChatManagerDelegate&)>>> events = {
        {"logged in on another device", [](kits::ChatManagerDelegate& kit) { kit.didLoginFromOtherDevice(); }},
        {"removed from the server", [](kits::ChatManagerDelegate& kit) { kit.wasRemovedFromServer(); }},
    };
    for (const auto& [name, deliver] : events) {
        // The stop pointer is reset, so the wait below sees this pass's recording start.
        camera->stop = nullptr;
        picker->setMediaTypes({ui::ImagePickerMediaType::image, ui::ImagePickerMediaType::movie});
        ASSERT_TRUE(f_.tapText("录像")) << name;
        ASSERT_TRUE(f_.waitUntil([&] { return camera->stop.load() != nullptr; }, 10)) << name;
        // The chat's own camera settings put pictures first: the recording goes on.
        deliver(*chat);
        // With pictures first in the media types, a logged-out report leaves the recording
        // running.
        EXPECT_FALSE(camera->stop.load()->load()) << name;
        EXPECT_TRUE(picker->isCapturingVideo()) << name;

        // With movies first, the same report sets the stop flag and the recording ends.
        picker->setMediaTypes({ui::ImagePickerMediaType::movie, ui::ImagePickerMediaType::image});
        deliver(*chat);
        EXPECT_TRUE(camera->stop.load()->load()) << name;
        ASSERT_TRUE(f_.waitUntil([&] { return !picker->isCapturingVideo(); }, 10)) << name;
    }
    // Neither stopped recording was sent: the chat still has no rows.
    EXPECT_TRUE(chat->dataSource().empty());
    kitviews::installKitsIntoViews();
    ui::ImagePickerController::setAvailability(nullptr);
}

TEST_F(ChatScreenTest, AVoiceNotFetchedYetIsFetchedOnATapAndPlaysOnceItIsHere) {
    const auto output = std::make_shared<kits::ScriptedAudioOutput>();
    zt::ChatDeviceHelper::shared().setPlayer(std::make_shared<kits::AudioPlayer>(output));
    const auto chat = open(0);
    std::vector<std::int16_t> tone(8000);
    // The samples form a square wave of 40 samples: 20 at +6000 and 20 at −6000. AMR encoding
    // turns them into the file the relay hands over.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(i % 40 < 20 ? 6000 : -6000);
    const std::string amr = kits::AmrCodec::encode(tone);
    transport_->files["voice/v1.amr"] = std::vector<std::uint8_t>(amr.begin(), amr.end());
    // The relay hands the voice file over one second after it is asked.
    transport_->fetchDelay = 1;

    kits::ImMessageBody body;
    body.type = kits::ImBodyType::voice;
    body.duration = 1;
    body.remotePath = "voice/v1.amr";
    // The voice is stored after the chat opened, so the chat shows no row for it; the test drives
    // the tap with a model of its own.
    const auto voice = stored("v1", std::move(body), 0);
    ASSERT_EQ(voice->bodies.front().attachmentDownloadState, kits::ImDownloadState::notStarted);
    const auto model = zt::MessageModelManager::modelWithMessage(voice, client_);

    chat->chatAudioCellBubblePressed(model);
    // The tap asks the relay for the file at once.
    EXPECT_EQ(transport_->fetched, std::vector<std::string>{"voice/v1.amr"});
    EXPECT_FALSE(chat->isPlayingAudio()) << "nothing to play before the file is here";
    // No read ack is sent yet: the voice is acknowledged only when played.
    EXPECT_TRUE(transport_->readAcksSent.empty());
    // 1.1 seconds is past the one-second fetch delay, so the file is here and playback starts.
    f_.h().advance(1.1);
    EXPECT_TRUE(chat->isPlayingAudio());
    EXPECT_TRUE(output->isRunning());
    // The model's path follows the body's new local path after the fetch.
    EXPECT_EQ(model->localPath, voice->bodies.front().localPath);
    EXPECT_TRUE(std::filesystem::exists(model->localPath));
    // Played, so heard.
    EXPECT_EQ(transport_->readAcksSent, std::vector<std::string>{"v1"});

    // The shared device helper and proximity sensor go back to their start for later tests.
    chat->stopAudioPlayingWithChangeCategory(false);
    zt::ChatDeviceHelper::shared().setPlayer(nullptr);
    kits::ProximitySensor::shared().reset();
}

TEST_F(ChatScreenTest, ReceivedMessagesAreAcknowledgedByTheRuleAndNotWhileAPickerCoversTheScreen) {
    text("old", "seen before", 5);
    const auto chat = open(2);
    // Opening the chat acknowledges what it shows.
    EXPECT_EQ(transport_->readAcksSent, std::vector<std::string>{"old"});

    kits::ImMessage voice;
    voice.messageId = "v1";
    voice.from = "ann";
    voice.to = "me";
    // The voice arrives with no remote file. It is acknowledged only once played, so its row does
    // not add an ack here.
    voice.bodies.push_back({});
    voice.bodies.back().type = kits::ImBodyType::voice;
    voice.bodies.back().duration = 2;
    transport_->receive(voice);
    kits::ImMessage words;
    words.messageId = "t1";
    words.from = "ann";
    words.to = "me";
    words.bodies.push_back(kits::ImClient::textBody("hi"));
    transport_->receive(words);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().rowOfMessageId("t1").has_value(); }, 5));
    // Only the text is acknowledged on arrival; the voice is not.
    EXPECT_EQ(transport_->readAcksSent, (std::vector<std::string>{"old", "t1"}));
    // Nothing counts as unread while the chat is in front.
    EXPECT_EQ(client_->conversationForChatter("ann", 0)->unreadMessagesCount(), 0);

    auto& more = dynamic_cast<zt::ChatBarMoreView&>(*chat->chatToolBar()->moreView());
    // The photo picker covers the chat and marks it invisible.
    chat->moreViewPhotoAction(more);
    EXPECT_TRUE(chat->isInvisible());
    words.messageId = "t2";
    transport_->receive(words);
    ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().rowOfMessageId("t2").has_value(); }, 5));
    // "t2" arrives while the picker is up: still two acks.
    EXPECT_EQ(transport_->readAcksSent.size(), 2u);
    chat->imagePickerControllerDidCancel(*chat->imagePicker());
    // Cancelling the picker brings the chat back in front, and "t2" is then acknowledged.
    ASSERT_TRUE(f_.waitUntil([&] { return transport_->readAcksSent.size() == 3; }, 5));
    EXPECT_EQ(transport_->readAcksSent.back(), "t2");
}

TEST_F(ChatScreenTest, TheListOrdersEqualTimesByChatterShowsNoTimeAndOpensEveryRowAsAOneToOneChat) {
    text("x", "to zoe", 1, "zoe", "zoe");
    // "x" and "y" carry the same time, 1 minute ago.
    text("y", "to amy", 1, "amy", "amy");
    text("g", "group words", 3, "ann", "group1", kits::ImConversationType::groupChat);
    text("n", "newest", 0.5, "bob", "bob");
    auto list = std::make_shared<zt::MessageListController>(client_);
    f_.showAlone(list);
    std::vector<std::string> chatters;
    for (const auto& conversation : list->dataSource()) chatters.push_back(conversation->chatter());
    // The newest comes first. Equal times go by chatter, "amy" before "zoe", and the group 3
    // minutes ago comes last.
    EXPECT_EQ(chatters, (std::vector<std::string>{"bob", "amy", "zoe", "group1"}));

    const auto cell = std::dynamic_pointer_cast<zt::MessageListCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->chatObjectNameString, "bob");
    EXPECT_EQ(cell->abstractString, "newest");
    // Bob's one unread message shows as "1" on a visible badge.
    EXPECT_EQ(cell->messageNumString, "1");
    EXPECT_FALSE(cell->messageNumView->isHidden());
    // No row shows a time, however recent or old its latest message.
    for (int row = 0; row < 4; ++row) {
        const auto shown = std::dynamic_pointer_cast<zt::MessageListCell>(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->timeString, "") << row;
        EXPECT_EQ(shown->timeLabel->text(), "") << row;
    }

    // The group's row too opens a one-to-one chat with its chatter, the list as the chat's delegate.
    struct Case {
        int row;
        const char* chatter;
    };
    for (const auto& c : {Case{0, "bob"}, Case{3, "group1"}}) {
        // Selecting a row pushes a chat, and half a second of clock lets the push finish.
        list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(c.row, 0));
        f_.h().advance(0.5);
        const auto chat = std::dynamic_pointer_cast<ChatViewController>(list->navigationController()->topViewController());
        ASSERT_TRUE(chat) << c.chatter;
        EXPECT_EQ(chat->chatter(), c.chatter);
        // Even the group's row opens a one-to-one chat with "group1".
        EXPECT_EQ(chat->conversationType(), kits::ImConversationType::chat) << c.chatter;
        EXPECT_EQ(chat->messageType(), kits::ImConversationType::chat) << c.chatter;
        EXPECT_EQ(chat->title(), "我的众筹");
        // The chat's delegate is the list itself.
        EXPECT_EQ(chat->delelgate.lock().get(), static_cast<zt::ChatViewControllerDelegate*>(list.get()));
        // The chat is popped without animation, so the next row opens from the list again.
        list->navigationController()->popViewController(false);
        f_.h().advance(0.5);
    }
}

TEST_F(ChatScreenTest, TheListHearsNoKitEventsOnlyTheConversationUpdateWhileItIsShown) {
    text("a", "first", 2);
    auto list = std::make_shared<zt::MessageListController>(client_);
    f_.showAlone(list);
    // Listening to the kit's chat events answers none of them: a message in does not refresh.
    list->registerNotifications();
    kits::ImMessage words;
    words.messageId = "in";
    words.from = "bob";
    words.to = "me";
    words.bodies.push_back(kits::ImClient::textBody("new"));
    transport_->receive(words);
    f_.h().advance(0.5);
    ASSERT_TRUE(client_->store()->message("in").has_value());
    // The message is stored, yet the list still shows only "a"'s conversation.
    EXPECT_EQ(list->dataSource().size(), 1u);
    fnd::NotificationCenter::defaultCenter().post(zt::AppDelegate::updateConversionNotification);
    // Posting the update notification refreshes the list at once: bob's conversation joins.
    EXPECT_EQ(list->dataSource().size(), 2u);
}

TEST_F(ChatScreenTest, TheListReadsARobotsMenuWithoutFillingTheRobotRegistry) {
    // The robot lookup goes through the shared client, so it is set here and cleared at the end.
    kits::ImClient::setShared(client_);
    auto& robots = zt::RobotManager::sharedInstance();
    robots.robotSource.clear();
    transport_->updateRobots({{"HelpBot", "小助手"}});
    auto menu = std::make_shared<kits::ImMessage>();
    menu->messageId = "menu";
    menu->from = "helpbot";
    menu->to = "me";
    menu->conversationChatter = "helpbot";
    menu->timestamp = now_;
    menu->bodies.push_back(kits::ImClient::textBody("menu"));
    // The ext marks the message as a robot message carrying a choice with a title and a list.
    menu->ext = nlohmann::json{{"em_robot_message", 1}, {"msgtype", {{"choice", {{"title", "请选择"}, {"list", {"查询"}}}}}}};
    client_->store()->insertMessages({menu});

    auto list = std::make_shared<zt::MessageListController>(client_);
    f_.showAlone(list);
    const auto row = [&] {
        return std::dynamic_pointer_cast<zt::MessageListCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    };
    ASSERT_TRUE(row());
    // The row's abstract is the choice's title, not the body text "menu".
    EXPECT_EQ(row()->abstractString, "请选择");
    // Until something fills the registry, the robot's row is named by its chatter, refresh after refresh.
    for (int refresh = 0; refresh < 2; ++refresh) {
        EXPECT_TRUE(robots.robotSource.empty()) << refresh;
        EXPECT_EQ(row()->chatObjectNameString, "helpbot") << refresh;
        list->refreshDataSource();
    }
    // This query is what fills the registry here: the relay lists "HelpBot", and the lower-case
    // chatter still matches it.
    EXPECT_TRUE(robots.isRobotWithUsername("HelpBot"));
    list->refreshDataSource();
    // After one more refresh, the row takes the robot's listed name.
    EXPECT_EQ(row()->chatObjectNameString, "小助手");

    robots.robotSource.clear();
    kits::ImClient::setShared(nullptr);
}

TEST_F(ChatScreenTest, ATooShortRecordingShowsTheHintAndRestsTheRecordButtonForASecond) {
    const auto chat = open(0);
    const auto input = std::make_shared<kits::ScriptedAudioInput>();
    zt::ChatDeviceHelper::shared().setRecorder(std::make_shared<kits::AudioRecorder>(f_.folder / "voice", input));
    chat->didStartRecordingVoiceAction(nullptr);
    // Half a second of recording is too short to send.
    f_.h().advance(0.5);
    chat->didFinishRecoingVoiceAction(nullptr);
    EXPECT_TRUE(f_.showsText("录音时间太短"));
    // The record button rests, and after 1.1 seconds it is back.
    EXPECT_FALSE(chat->chatToolBar()->recordButton()->isEnabled());
    f_.h().advance(1.1);
    EXPECT_TRUE(chat->chatToolBar()->recordButton()->isEnabled());
    // Nothing went to the relay or into the chat.
    EXPECT_TRUE(transport_->sent.empty());
    EXPECT_TRUE(chat->dataSource().messages().empty());
    zt::ChatDeviceHelper::shared().setRecorder(nullptr);
    // The names of two recordings: the seconds first, then the random number.
    EXPECT_EQ(ChatViewController::recordingFileName(1767225600, 4321), "17672256004321");
    EXPECT_EQ(ChatViewController::recordingFileName(1767225600, 123456), "176722560023456");
}

TEST_F(ChatScreenTest, TheEarSendsVoiceToTheEarpieceAndAwayToTheLoudspeaker) {
    const auto chat = open(0);
    auto& session = kits::AudioSession::shared();
    // Near the ear: play-and-record, which routes to the earpiece, and the session is made active.
    chat->proximitySensorChanged(true);
    EXPECT_EQ(session.category(), kits::AudioCategory::playAndRecord);
    EXPECT_TRUE(session.isActive());
    kits::ProximitySensor::shared().setEnabled(true);
    // Away from the ear: playback through the loudspeaker.
    chat->proximitySensorChanged(false);
    EXPECT_EQ(session.category(), kits::AudioCategory::playback);
    // Nothing plays: the sensor goes off.
    EXPECT_FALSE(kits::ProximitySensor::shared().isEnabled());
    // The shared audio session and sensor go back to their start for later tests.
    session.reset();
    kits::ProximitySensor::shared().reset();
}

// Location tests use scripted location providers and geocoders made through factories. Every
// provider made is kept, so fixes can be delivered to it.
class LocationScreenTest : public ChatScreenTest {
protected:
    void SetUp() override {
        ChatScreenTest::SetUp();
        kits::LocationProvider::resetAuthorization();
        // The screen may make more than one provider; each is kept so that every one receives the
        // scripted fixes.
        kits::LocationProvider::setFactory([this] {
            auto provider = std::make_shared<kits::ScriptedLocationProvider>();
            providers_.push_back(provider);
            return provider;
        });
        kits::Geocoder::setFactory([this] {
            auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
            // By default each geocoder names place_ as "北京市 国贸", answering after 0 seconds.
            geocoder->scriptReverse({kits::GeocodeError::none, place_, {{"北京市 国贸", place_}}}, 0.0);
            return geocoder;
        });
    }
    void TearDown() override {
        // The factories go back before authorization and the base teardown, in reverse of SetUp.
        kits::LocationProvider::setFactory({});
        kits::Geocoder::setFactory({});
        kits::LocationProvider::resetAuthorization();
        ChatScreenTest::TearDown();
    }
    std::vector<std::shared_ptr<kits::ScriptedLocationProvider>> providers_;
    kits::Coordinate place_{39.9087, 116.4605};
};

// A delegate that records each place it is asked to send. A missing address is kept as an empty
// string.
struct SentPlaces : zt::LocationViewDelegate {
    void sendLocationLatitudeLongitudeAndAddress(double latitude, double longitude,
                                                 const std::optional<std::string>& address) override {
        sent.push_back({latitude, longitude, address.value_or("")});
    }
    struct Place {
        double latitude, longitude;
        std::string address;
    };
    std::vector<Place> sent;
};

TEST_F(LocationScreenTest, SendModeAsksWhileInUseNamesThePlaceAndSendsItOnce) {
    auto sent = std::make_shared<SentPlaces>();
    auto screen = std::make_shared<zt::LocationViewController>();
    screen->delegate = sent;
    f_.showAlone(screen);
    ASSERT_TRUE(screen->sendItem());
    // Send stays disabled until a place has been named.
    EXPECT_FALSE(screen->sendItem()->isEnabled());
    // A tenth of a second lets the screen ask for permission; the provider grants when-in-use.
    f_.h().advance(0.1);
    EXPECT_EQ(kits::LocationProvider::authorizationStatus(), kits::AuthorizationStatus::authorizedWhenInUse);
    ASSERT_FALSE(providers_.empty());
    // The fix goes to every provider the screen made.
    for (const auto& provider : providers_) provider->deliverFix(place_);
    ASSERT_TRUE(f_.waitUntil([&] { return screen->sendItem()->isEnabled(); }, 5, true));
    EXPECT_EQ(screen->addressString(), "北京市 国贸");
    // One pin marks the named place.
    EXPECT_EQ(screen->mapView()->annotations().size(), 1u);
    screen->sendLocation();
    // One send call sends the place once.
    ASSERT_EQ(sent->sent.size(), 1u);
    EXPECT_DOUBLE_EQ(sent->sent[0].latitude, place_.latitude);
    EXPECT_EQ(sent->sent[0].address, "北京市 国贸");

    // Each send screen is a new one.
    EXPECT_NE(zt::LocationViewController::defaultLocation(), zt::LocationViewController::defaultLocation());
}

TEST_F(LocationScreenTest, EachPlaceNamedIsTakenWhenItsAnswerComesThoughLaterFixesCameFirst) {
    const std::vector<kits::Placemark> places = {
        {"北京市 国贸", {39.9087, 116.4605}}, {"北京市 建国门", {39.9080, 116.4350}}, {"北京市 东单", {39.9120, 116.4180}}};
    // Each fix gets a geocoder of its own, whose answer waits for the test. The screen alone keeps them.
    std::vector<std::weak_ptr<kits::ScriptedGeocoder>> geocoders;
    std::vector<kits::ReverseGeocodeResult> answers;
    // Answers are handed out by creation order: the three places for the first three geocoders,
    // not-found for the fourth, and places[0] for the fifth.
    for (const auto& place : places) answers.push_back({kits::GeocodeError::none, place.location, {place}});
    answers.push_back({kits::GeocodeError::notFound, places[0].location, {}});
    answers.push_back({kits::GeocodeError::none, places[0].location, {places[0]}});
    kits::Geocoder::setFactory([&] {
        auto geocoder = std::make_shared<kits::ScriptedGeocoder>();
        // With no delay scripted, each answer waits for releaseReverse.
        geocoder->scriptReverse(answers.at(geocoders.size()), std::nullopt);
        geocoders.push_back(geocoder);
        return geocoder;
    });
    auto sent = std::make_shared<SentPlaces>();
    auto screen = std::make_shared<zt::LocationViewController>();
    screen->delegate = sent;
    f_.showAlone(screen);
    f_.h().advance(0.1);
    ASSERT_FALSE(providers_.empty());
    const auto fix = [&](kits::Coordinate at) {
        const auto before = geocoders.size();
        for (const auto& provider : providers_) provider->deliverFix(at);
        // Each fix makes exactly one geocoder; the test waits for it.
        ASSERT_TRUE(f_.waitUntil([&] { return geocoders.size() == before + 1; }, 5));
    };
    const auto answer = [&](std::size_t request) {
        const auto geocoder = geocoders.at(request).lock();
        // The list holds weak references, so a live geocoder here means the screen is still
        // keeping it.
        ASSERT_TRUE(geocoder) << "a geocoding is kept until it answers";
        // Releasing delivers this geocoder's answer, and running the loop lets the screen take it.
        ASSERT_TRUE(geocoder->releaseReverse(0));
        f_.h().runUntilIdle();
    };
    const auto shows = [&](const kits::Placemark& place) {
        EXPECT_TRUE(screen->sendItem()->isEnabled());
        EXPECT_EQ(screen->addressString(), place.name);
        EXPECT_EQ(screen->currentLocationCoordinate(), place.location);
        ASSERT_EQ(screen->mapView()->annotations().size(), 1u);
        EXPECT_EQ(screen->mapView()->annotations()[0]->coordinate(), place.location);
    };

    // The user moves on faster than the places are named: every answer comes after a later fix.
    fix(places[0].location);
    fix(places[1].location);
    EXPECT_FALSE(screen->sendItem()->isEnabled());
    answer(0);
    // Fix 0's answer is taken although fix 1 came later.
    shows(places[0]);
    fix(places[2].location);
    answer(1);
    shows(places[1]);
    fix(places[0].location);
    // The fourth fix, at places[0], is still unanswered when fix 2's answer comes, and fix 2's
    // place is shown.
    answer(2);
    shows(places[2]);
    // A place that cannot be named changes nothing.
    answer(3);
    shows(places[2]);
    screen->sendLocation();
    ASSERT_EQ(sent->sent.size(), 1u);
    EXPECT_EQ(sent->sent[0].address, places[2].name);
    EXPECT_DOUBLE_EQ(sent->sent[0].latitude, places[2].location.latitude);
    EXPECT_DOUBLE_EQ(sent->sent[0].longitude, places[2].location.longitude);

    // A fix whose answer is still to come when the screen goes: its geocoding goes with the screen.
    fix(places[0].location);
    const std::weak_ptr<zt::LocationViewController> gone = screen;
    screen.reset();
    f_.showAlone(std::make_shared<ui::ViewController>());
    f_.h().advance(1);
    EXPECT_TRUE(gone.expired());
    // Dropping the screen drops its pending geocoder, and no place was sent for it.
    EXPECT_TRUE(geocoders.back().expired());
    EXPECT_EQ(sent->sent.size(), 1u);
}

TEST_F(LocationScreenTest, ViewModeShowsThePlaceWithOnePinAndNoSendItem) {
    // Opened on a given place, the screen is in view mode.
    auto screen = zt::LocationViewController::initWithLocation(place_);
    f_.showAlone(screen);
    EXPECT_FALSE(screen->sendItem());
    // View mode hides the user's own location, shows one pin at the place and centres the map
    // there.
    EXPECT_FALSE(screen->mapView()->showsUserLocation());
    ASSERT_EQ(screen->mapView()->annotations().size(), 1u);
    EXPECT_EQ(screen->mapView()->annotations()[0]->coordinate(), place_);
    EXPECT_EQ(screen->mapView()->centerCoordinate(), place_);
}

}  // namespace
