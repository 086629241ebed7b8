// Two users chat through the sandbox's messaging relay on loopback, each with a kit client of his
// own in this one process: Ann's chat screen sends every kind of message and follows their delivery;
// a message the relay refuses shows as failed and is resent; Bob's conversation list shows the
// unread badge, which clears once he opens the chat, where what each message says can be read off
// the screen, and the voice plays until a call of his ends for a failure.
#include "chat/DateFormatterCategory.h"
#include "chat/MessageModelManager.h"
#include "chat/list/MessageListCell.h"
#include "chat/list/MessageListController.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "chat/screen/ChatViewController.h"

#include "program/fixture/ScreenFixture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/kits/im/RelayImTransport.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/Gateway.h"
#include "sandbox/support/RelayKits.h"
#include "sandbox/TestSwitch.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using zt::ChatViewController;

using zt::testing::RelayKit;

constexpr const char* kAnn = RelayKit::ann;
constexpr const char* kBob = RelayKit::bob;

// The relay on loopback in this process, and users logged in to it, each with a kit of his own.
class RelayUsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        relay_ = RelayKit::gateway();
        ASSERT_TRUE(relay_->start());
    }
    void TearDown() override {
        fnd::RunLoop::main().runUntilIdle();
        relay_.reset();
    }

    RelayKit logIn(const std::string& phone, const std::string& folder) {
        RelayKit user = RelayKit::create(*relay_, f_.folder / folder);
        user.logIn(phone, [this](const std::function<bool()>& done) { return f_.waitUntil(done, 10); });
        return user;
    }

    fixture::ScreenFixture f_{fixture::Options{.gateway = false}};
    std::unique_ptr<sandbox::Gateway> relay_;
};

class ChatEndToEndTest : public RelayUsersTest {
protected:
    void SetUp() override {
        RelayUsersTest::SetUp();
        ann_ = logIn(kAnn, "ann");
        bob_ = logIn(kBob, "bob");
        input_ = std::make_shared<kits::ScriptedAudioInput>();
        output_ = std::make_shared<kits::ScriptedAudioOutput>();
        zt::ChatDeviceHelper::shared().setRecorder(std::make_shared<kits::AudioRecorder>(f_.folder / "voice", input_));
        zt::ChatDeviceHelper::shared().setPlayer(std::make_shared<kits::AudioPlayer>(output_));
        calls_ = kits::CallManager::create(bob_.client, {std::make_shared<kits::ScriptedAudioInput>(),
                                                         std::make_shared<kits::ScriptedAudioOutput>()});
    }
    void TearDown() override {
        kits::CallManager::setShared(nullptr);
        calls_.reset();
        zt::ChatDeviceHelper::shared().setRecorder(nullptr);
        zt::ChatDeviceHelper::shared().setPlayer(nullptr);
        ann_ = {};
        bob_ = {};
        RelayUsersTest::TearDown();
    }

    static std::int64_t statusOf(const ChatViewController& chat, const kits::ImMessageRef& message) {
        const auto model = chat.dataSource().modelOfMessageId(message->messageId);
        return model ? model->status() : -1;
    }
    bool delivered(const ChatViewController& chat, const kits::ImMessageRef& message) {
        return f_.waitUntil([&] { return statusOf(chat, message) == kits::ImDeliveryState::delivered; }, 10);
    }

    RelayKit ann_, bob_;
    std::shared_ptr<kits::ScriptedAudioInput> input_;
    std::shared_ptr<kits::ScriptedAudioOutput> output_;
    std::shared_ptr<kits::CallManager> calls_;
};

TEST_F(ChatEndToEndTest, TwoUsersChatWithEveryKindAndTheUnreadBadgeClearsWhenTheChatOpens) {
    auto annChat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, ann_.client);
    f_.showAlone(annChat);

    // Text with an emoji: on its way it is a text emoticon, on both screens the emoji again.
    annChat->didSendText("你好 😀");
    ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().messages().size() == 1; }, 5));
    const auto hello = annChat->dataSource().messages().back();
    // The row shows the message as it goes, then as delivered.
    ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().modelOfMessageId(hello->messageId) != nullptr; }, 5));
    EXPECT_TRUE(delivered(*annChat, hello));
    EXPECT_EQ(annChat->dataSource().modelOfMessageId(hello->messageId)->content, "你好 😀");

    const auto picture = gfx::Picture::draw({40, 30}, 1.0, [](gfx::Painter& p) {
        p.fillRect({{0, 0}, {40, 30}}, gfx::Color::rgb(30, 120, 200));
    });
    annChat->sendImageMessage(picture);
    annChat->sendLocationLatitudeLongitudeAndAddress(39.9087, 116.4605, std::string("北京市 国贸"));

    // Voice: held for two seconds on the clock, with the microphone's samples.
    annChat->didStartRecordingVoiceAction(nullptr);
    std::vector<std::int16_t> tone(8000 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 8000));
    input_->feed(tone);
    f_.h().advance(2.1);
    annChat->didFinishRecoingVoiceAction(nullptr);
    ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().messages().size() == 4; }, 5));
    for (const auto& message : annChat->dataSource().messages()) EXPECT_TRUE(delivered(*annChat, message)) << message->messageId;

    // The relay refuses the next text: the row turns failed with the hint, and is resent.
    ASSERT_TRUE(relay_->relay()->setSwitch("im.send", sandbox::TestSwitch::refuse("消息中含有不允许发送的内容").forNext(1)));
    annChat->sendTextMessage("再发一次");
    ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().messages().size() == 5; }, 5));
    const auto refused = annChat->dataSource().messages().back();
    ASSERT_TRUE(f_.waitUntil([&] { return statusOf(*annChat, refused) == kits::ImDeliveryState::failed; }, 10));
    EXPECT_TRUE(f_.showsText("消息中含有不允许发送的内容"));
    annChat->resendMessageWithId(refused->messageId);
    EXPECT_TRUE(delivered(*annChat, refused));

    // Bob's list: Ann's conversation with five unread messages.
    auto bobList = std::make_shared<zt::MessageListController>(bob_.client);
    ASSERT_TRUE(f_.waitUntil([&] {
        const auto conversation = bob_.client->conversationForChatter(kAnn, 0);
        return conversation && conversation->unreadMessagesCount() == 5;
    }, 10));
    f_.showAlone(bobList);
    auto row = std::dynamic_pointer_cast<zt::MessageListCell>(bobList->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->chatObjectNameString, kAnn);
    EXPECT_EQ(row->abstractString, "再发一次");
    EXPECT_EQ(row->messageNumString, "5");
    EXPECT_FALSE(row->messageNumView->isHidden());

    // Bob's chat listens to Bob's call service: the shared one as its view loads.
    kits::CallManager::setShared(calls_);
    bobList->tableViewDidSelectRowAtIndexPath(*bobList->tableView(), {0, 0});
    f_.h().advance(0.5);
    const auto bobChat = std::dynamic_pointer_cast<ChatViewController>(bobList->navigationController()->topViewController());
    ASSERT_TRUE(bobChat);
    ASSERT_TRUE(f_.waitUntil([&] { return bobChat->dataSource().messages().size() == 5; }, 10));
    EXPECT_EQ(bob_.client->conversationForChatter(kAnn, 0)->unreadMessagesCount(), 0);
    std::vector<std::int64_t> types;
    for (const auto& r : bobChat->dataSource().rows())
        if (!r.isTimeRow()) types.push_back(r.model->type);
    EXPECT_EQ(types, (std::vector<std::int64_t>{1, 2, 4, 5, 1}));
    EXPECT_EQ(bobChat->dataSource().rows()[1].model->content, "你好 😀");

    // The picture's thumbnail is fetched and its row built anew with it.
    EXPECT_TRUE(f_.waitUntil([&] {
        for (const auto& r : bobChat->dataSource().rows())
            if (r.model && r.model->type == kits::ImBodyType::image) return zt::MessageModelManager::pictureAtOnceOf(*r.model) != nullptr;
        return false;
    }, 10));

    // Texts and the location are acknowledged as shown; Ann's rows hear of it.
    ASSERT_TRUE(f_.waitUntil([&] { return ann_.client->store()->message(hello->messageId).value()->isReadAcked; }, 10));

    // Bob plays the voice once it is here; it counts as heard.
    const auto voiceRow = [&] {
        for (const auto& r : bobChat->dataSource().rows())
            if (r.model && r.model->type == kits::ImBodyType::voice) return r.model;
        return std::shared_ptr<zt::MessageModel>();
    };
    ASSERT_TRUE(f_.waitUntil([&] {
        const auto v = voiceRow();
        return v && v->message->bodies.front().attachmentDownloadState == kits::ImDownloadState::downloaded;
    }, 10));
    // What each message says is on screen, as a person reads it; the voice's length plays it.
    f_.window().layoutIfNeeded();
    bobChat->scrollViewToBottom(false);
    for (const char* shown : {"北京市 国贸", "2'", "再发一次"}) EXPECT_TRUE(f_.showsText(shown)) << shown;
    ASSERT_TRUE(f_.tapText("2'"));
    EXPECT_TRUE(bobChat->isPlayingAudio());
    EXPECT_TRUE(output_->isRunning());

    // A call of Bob's that he hangs up leaves the voice playing; one that fails (reason 0) stops it.
    std::optional<kits::MessagingError> error;
    const auto hungUp = calls_->asyncMakeVoiceCall(kAnn, 60, &error);
    ASSERT_TRUE(hungUp) << (error ? error->description : "");
    EXPECT_FALSE(calls_->asyncEndCall(hungUp->sessionId, kits::CallEndReason::hangup));
    ASSERT_TRUE(f_.waitUntil([&] { return calls_->currentSession() == nullptr; }, 10));
    EXPECT_TRUE(bobChat->isPlayingAudio());
    EXPECT_TRUE(output_->isRunning());
    ASSERT_TRUE(calls_->asyncMakeVoiceCall("no such user", 60, &error));
    ASSERT_TRUE(f_.waitUntil([&] { return !bobChat->isPlayingAudio(); }, 10));
    EXPECT_FALSE(output_->isRunning());

    // Back on the list, the badge is gone.
    bobList->navigationController()->popViewController(false);
    f_.h().advance(0.5);
    row = std::dynamic_pointer_cast<zt::MessageListCell>(bobList->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->messageNumView->isHidden());
}

// The chat follows the relay's clock, not the phone's. With the program's clock five minutes
// ahead of the relay's, and then behind it, Bob asks, Ann answers from her chat screen, Bob
// confirms, and Ann sends a robot a place, a minute apart on the relay's clock. Opened anew from
// Ann's store, her chat shows the three in the order they were written, her list has Bob's
// confirmation as the latest of his conversation and the robot's conversation above it, and her
// answer carries the relay's time stamp, as Bob's copy of it does.
class ChatOrderEndToEndTest : public RelayUsersTest {
protected:
    // The kit keeps the relay's clock against the steady clock, a clock of the test's own so that
    // the phone's date can be stepped alone: time going by (advance() moves the steady clock and
    // the date by as much) moves both.
    void SetUp() override {
        RelayUsersTest::SetUp();
        fnd::setSteadyClock(steady_);
    }
    void TearDown() override {
        RelayUsersTest::TearDown();
        fnd::setSteadyClock(nullptr);
    }
    void advance(double seconds) { f_.h().advance(seconds); }

    static kits::ImMessageRef send(const RelayKit& from, const std::string& to, kits::ImMessageBody body) {
        auto message = std::make_shared<kits::ImMessage>();
        message->to = to;
        message->bodies.push_back(std::move(body));
        return from.client->asyncSendMessage(message);
    }
    static std::vector<kits::ImMessageRef> messagesOf(const RelayKit& user, const std::string& chatter) {
        return user.client->conversationForChatter(chatter, kits::ImConversationType::chat)
            ->loadMessagesBefore(kits::kImMaxTimestamp + 1, 20);
    }
    static std::string textOf(const kits::ImMessageRef& message) {
        return message && !message->bodies.empty() ? message->bodies.front().text : std::string();
    }
    bool delivered(const kits::ImMessageRef& message) {
        return f_.waitUntil([&] { return message->deliveryState == kits::ImDeliveryState::delivered; }, 10);
    }

    const std::shared_ptr<fnd::ManualClock> steady_ = std::make_shared<fnd::ManualClock>(1000.0);
};

TEST_F(ChatOrderEndToEndTest, TheChatAndTheListFollowTheRelaysClockWithThePhonesAheadOrBehind) {
    const std::string robot = sandbox::kRobots[0].username;
    struct Case {
        const char* name;
        double phoneAhead;  // seconds the program's clock is ahead of the relay's
    };
    for (const Case c : {Case{"ahead", 300}, Case{"behind", -300}}) {
        SCOPED_TRACE(c.name);
        relay_->relay()->setClock(std::make_shared<zt::testing::OffsetClock>(-c.phoneAhead));
        const std::string annFolder = std::string("ann-") + c.name;
        RelayKit ann = logIn(kAnn, annFolder);
        RelayKit bob = logIn(kBob, std::string("bob-") + c.name);

        send(bob, kAnn, kits::ImClient::textBody("在吗"));
        ASSERT_TRUE(f_.waitUntil([&] { return messagesOf(ann, kBob).size() == 1; }, 10));
        advance(60);
        auto annChat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, ann.client);
        f_.showAlone(annChat);
        annChat->sendTextMessage("明天见");
        ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().messages().size() == 2; }, 5));
        ASSERT_TRUE(delivered(annChat->dataSource().messages().back()));
        advance(60);
        send(bob, kAnn, kits::ImClient::textBody("收到"));
        ASSERT_TRUE(f_.waitUntil([&] { return messagesOf(ann, kBob).size() == 3; }, 10));
        advance(60);
        // A place: a robot answers only texts, so Ann's message stays the latest of that conversation.
        ASSERT_TRUE(delivered(send(ann, robot, kits::ImClient::locationBody(39.9087, 116.4605, "北京市 国贸"))));
        const auto bobs = messagesOf(bob, kAnn);
        const auto bobsCopy = std::find_if(bobs.begin(), bobs.end(), [](const auto& m) { return textOf(m) == "明天见"; });
        ASSERT_NE(bobsCopy, bobs.end());

        // Opened anew from Ann's store.
        f_.showAlone(std::make_shared<ui::ViewController>());
        annChat.reset();
        ASSERT_TRUE(ann.client->logoffWithUnbindDeviceToken(false).succeeded());
        RelayKit reopened = logIn(kAnn, annFolder);
        const auto chat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, reopened.client);
        f_.showAlone(chat);
        ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().messages().size() == 3; }, 5));
        std::vector<std::string> shown;
        for (const auto& row : chat->dataSource().rows())
            if (!row.isTimeRow()) shown.push_back(row.model->content);
        EXPECT_EQ(shown, (std::vector<std::string>{"在吗", "明天见", "收到"}));
        EXPECT_EQ(chat->dataSource().messages()[1]->timestamp, (*bobsCopy)->timestamp);

        auto list = std::make_shared<zt::MessageListController>(reopened.client);
        f_.showAlone(list);
        std::vector<std::string> chatters;
        for (const auto& conversation : list->dataSource()) chatters.push_back(conversation->chatter());
        EXPECT_EQ(chatters, (std::vector<std::string>{robot, kBob}));
        const auto row = std::dynamic_pointer_cast<zt::MessageListCell>(list->tableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->abstractString, "收到");
        f_.showAlone(std::make_shared<ui::ViewController>());
    }
}

// Every date the time rows compare is on the relay's clock, whatever the phone's says: with the
// phone's clock 5 minutes ahead, 5 minutes behind or an hour ahead, Ann's messages seconds apart,
// and Bob's replies seconds after them, share one time row, and a message more than a minute after
// the one that opened the run opens the next; in the open chat and opened anew from her store.
TEST_F(ChatOrderEndToEndTest, TimeRowsKeepTheMinuteRuleOnTheRelaysClockWhateverThePhonesClock) {
    for (const double phoneAhead : {300.0, -300.0, 3600.0}) {
        SCOPED_TRACE(phoneAhead);
        relay_->relay()->setClock(std::make_shared<zt::testing::OffsetClock>(-phoneAhead));
        const std::string annFolder = fmt::format("ann-rows{}", phoneAhead);
        RelayKit ann = logIn(kAnn, annFolder);
        RelayKit bob = logIn(kBob, fmt::format("bob-rows{}", phoneAhead));
        const auto arrived = [&](std::size_t count) {
            return f_.waitUntil([&] { return messagesOf(ann, kBob).size() == count; }, 10);
        };

        std::shared_ptr<ChatViewController> annChat;
        // Each of Ann's messages is placed in her open chat before the relay has answered for it.
        const auto annSays = [&](const char* words) {
            annChat->sendTextMessage(words);
            return delivered(annChat->dataSource().messages().back());
        };
        const auto bobSays = [&](const char* words, std::size_t annHas) {
            return delivered(send(bob, kAnn, kits::ImClient::textBody(words))) && arrived(annHas);
        };

        ASSERT_TRUE(bobSays("r0", 1));
        advance(5);
        annChat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, ann.client);
        f_.showAlone(annChat);
        ASSERT_TRUE(f_.waitUntil([&] { return annChat->dataSource().messages().size() == 1; }, 5));
        ASSERT_TRUE(annSays("m1"));
        advance(38);
        ASSERT_TRUE(annSays("m2"));
        advance(10);
        ASSERT_TRUE(bobSays("r1", 4));
        advance(30);
        ASSERT_TRUE(annSays("m3"));
        advance(5);
        ASSERT_TRUE(bobSays("r2", 6));
        const std::vector<std::string> expected{"time", "r0", "m1", "m2", "r1", "time", "m3", "r2"};
        const auto rowsOf = [](const ChatViewController& chat) {
            std::vector<std::string> rows;
            for (const auto& row : chat.dataSource().rows()) rows.push_back(row.isTimeRow() ? "time" : row.model->content);
            return rows;
        };
        const auto placed = [](const ChatViewController& chat) {
            const auto& rows = chat.dataSource().rows();
            return std::count_if(rows.begin(), rows.end(), [](const auto& row) { return !row.isTimeRow(); }) == 6;
        };
        ASSERT_TRUE(f_.waitUntil([&] { return placed(*annChat); }, 5));
        EXPECT_EQ(rowsOf(*annChat), expected);

        f_.showAlone(std::make_shared<ui::ViewController>());
        annChat.reset();
        ASSERT_TRUE(ann.client->logoffWithUnbindDeviceToken(false).succeeded());
        RelayKit reopened = logIn(kAnn, annFolder);
        const auto chat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, reopened.client);
        f_.showAlone(chat);
        ASSERT_TRUE(f_.waitUntil([&] { return placed(*chat); }, 5));
        EXPECT_EQ(rowsOf(*chat), expected);
        f_.showAlone(std::make_shared<ui::ViewController>());
    }
}

// The wording of a time row (today, yesterday, a date) is on the relay's clock as well: with the
// phone's date stepped a day while the kit runs, Bob's message of today on the relay's clock reads
// as today in Ann's chat, and one of yesterday as yesterday, whatever day the phone says it is.
TEST_F(ChatOrderEndToEndTest, TimeRowsSayTodayOrYesterdayOnTheRelaysClockWhenThePhonesDateIsStepped) {
    const std::string locale = zt::DateFormatterCategory::deviceLocale();
    fnd::Dates::setTimeZone("Asia/Shanghai");
    zt::DateFormatterCategory::setDeviceLocale("zh_CN");
    struct Restore {
        std::string locale;
        ~Restore() {
            fnd::Dates::setTimeZone("");
            zt::DateFormatterCategory::setDeviceLocale(locale);
        }
    } restore{locale};
    constexpr double kDay = 86400;
    const double noon = fnd::Dates::parse("2026-03-10 12:00:00", "yyyy-MM-dd HH:mm:ss").value();
    struct Case {
        const char* name;
        double daysGoneBy;  // after Bob's message, on every clock
        double phoneStep;   // then the phone's date alone
        const char* timeRow;
    };
    const Case cases[] = {
        {"today, the phone a day ahead", 0, kDay, "12:00"},
        {"yesterday, the phone a day behind", 1, -kDay, "昨天 12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f_.h().manualClock()->setNow(noon);
        const auto relayClock = std::make_shared<fnd::ManualClock>(noon);
        relay_->relay()->setClock(relayClock);
        const std::string annFolder = std::string("ann-day-") + c.name;
        RelayKit ann = logIn(kAnn, annFolder);
        RelayKit bob = logIn(kBob, std::string("bob-day-") + c.name);
        ASSERT_TRUE(delivered(send(bob, kAnn, kits::ImClient::textBody("午饭?"))));
        ASSERT_TRUE(f_.waitUntil([&] { return messagesOf(ann, kBob).size() == 1; }, 10));

        // Moved by hand: nothing here waits on a timer, and a day of them is not worth running.
        relayClock->advanceBy(c.daysGoneBy * kDay);
        steady_->advanceBy(c.daysGoneBy * kDay);
        f_.h().manualClock()->advanceBy(c.daysGoneBy * kDay + c.phoneStep);
        const auto chat = std::make_shared<ChatViewController>(kBob, kits::ImConversationType::chat, ann.client);
        f_.showAlone(chat);
        ASSERT_TRUE(f_.waitUntil([&] { return chat->dataSource().size() == 2; }, 5));
        ASSERT_TRUE(chat->dataSource().rows()[0].isTimeRow());
        EXPECT_EQ(chat->dataSource().rows()[0].timeText, c.timeRow);
        f_.showAlone(std::make_shared<ui::ViewController>());
    }
}

// A short text that pango 1.50 cannot wrap (a word, a joiner, two skin tones, a joiner, a face:
// a line break inside a cluster, where the bubble's width ends the line) arrives while Bob's chat
// with Ann is open: its row is laid out and drawn; stored, it is there again when the chat opens.
TEST_F(ChatEndToEndTest, ATextPangoCannotWrapShowsAsItArrivesAndWhenTheChatOpensAgain) {
    const std::string text = "FiAPZZKUZSGVxVxxABJUJx\u200D\U0001F3FB\U0001F3FB\u200D\U0001F600";
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the chat opened again" : "the chat open as it arrives");
        const auto bobChat = std::make_shared<ChatViewController>(kAnn, kits::ImConversationType::chat, bob_.client);
        f_.showAlone(bobChat);
        if (!again) {
            auto message = std::make_shared<kits::ImMessage>();
            message->to = kBob;
            message->bodies.push_back(kits::ImClient::textBody(text));
            ann_.client->asyncSendMessage(message);
        }
        ASSERT_TRUE(f_.waitUntil([&] { return bobChat->dataSource().messages().size() == 1; }, 10));
        ASSERT_TRUE(f_.waitUntil([&] { return f_.showsText(text); }, 10));
        f_.h().render();
        f_.showAlone(std::make_shared<ui::ViewController>());
    }
}

}  // namespace
