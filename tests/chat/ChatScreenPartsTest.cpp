// The chat screen's parts without a window: the rows as they load and change and what the table
// hears of it, voice (recording names, a refused recording, the proximity sensor) and calls.
#include "chat/screen/ChatCalls.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "chat/screen/ChatRowFeed.h"
#include "chat/screen/ChatVoice.h"
#include "chat/MessageReadManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/AudioSession.h"
#include "platform/kits/ProximitySensor.h"
#include "platform/kits/im/ImConversation.h"
#include "tests/chat/support/LoggedInKit.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

using zt::ChatRowFeed;

// What the table was told, one line a call: "all", "insert 5 6", "reload 3", "delete 1 2",
// "scroll 4 top|bottom".
struct TableLog : zt::ChatRowsTable {
    void reloadAllRows() override { calls.push_back("all"); }
    void insertRows(const std::vector<std::size_t>& rows) override { calls.push_back(line("insert", rows)); }
    void reloadRows(const std::vector<std::size_t>& rows) override { calls.push_back(line("reload", rows)); }
    void deleteRows(const std::vector<std::size_t>& rows) override { calls.push_back(line("delete", rows)); }
    void scrollToRow(std::size_t row, bool atTop, bool) override {
        calls.push_back("scroll " + std::to_string(row) + (atTop ? " top" : " bottom"));
    }
    static std::string line(const char* what, const std::vector<std::size_t>& rows) {
        std::string text = what;
        for (const auto row : rows) text += " " + std::to_string(row);
        return text;
    }
    std::vector<std::string> calls;
};

class ChatRowFeedTest : public zt::testing::LoggedInKit {
protected:
    void SetUp() override {
        LoggedInKit::SetUp();
        conversation_ = client_->conversationForChatter("ann", kits::ImConversationType::chat);
        feed_ = std::make_shared<ChatRowFeed>(client_, conversation_);
        feed_->table = table_;
    }
    void TearDown() override {
        feed_.reset();
        LoggedInKit::TearDown();
    }

    // Texts one minute apart, so that each has a time row above it.
    void storeTexts(int count) {
        std::vector<kits::ImMessageRef> all;
        for (int i = 0; i < count; ++i) {
            auto m = std::make_shared<kits::ImMessage>();
            m->messageId = "s" + std::to_string(i);
            m->from = i % 2 ? "me" : "ann";
            m->to = i % 2 ? "ann" : "me";
            m->conversationChatter = "ann";
            m->timestamp = 1700000000000 - std::int64_t(count - i) * 61000;
            m->deliveryState = kits::ImDeliveryState::delivered;
            m->bodies.push_back(kits::ImClient::textBody("text " + std::to_string(i)));
            all.push_back(m);
        }
        client_->store()->insertMessages(all);
    }

    bool settle(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 5); }

    kits::ImMessageRef outgoing(const std::string& id, std::int64_t timestamp) {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = id;
        m->from = "me";
        m->to = "ann";
        m->conversationChatter = "ann";
        m->timestamp = timestamp;
        m->deliveryState = kits::ImDeliveryState::delivering;
        m->bodies.push_back(kits::ImClient::textBody("sent now"));
        return m;
    }

    std::shared_ptr<kits::ImConversation> conversation_;
    std::shared_ptr<TableLog> table_ = std::make_shared<TableLog>();
    std::shared_ptr<ChatRowFeed> feed_;
};

TEST_F(ChatRowFeedTest, ASendInATwoHundredMessageChatInsertsItsRowsAndThenRedrawsOnlyItsOwnRow) {
    storeTexts(200);
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 200, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().size() == 400; }));
    EXPECT_EQ(table_->calls, (std::vector<std::string>{"all", "scroll 399 top"}));
    table_->calls.clear();

    // Within the minute of the last time row: the message row alone; later: a time row too.
    const auto last = feed_->rows().messages().back()->timestamp;
    const auto near = outgoing("near", last + 30000);
    feed_->add(near, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().rowOfMessageId("near").has_value(); }));
    const auto far = outgoing("far", last + 200000);
    feed_->add(far, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().rowOfMessageId("far").has_value(); }));
    // Delivered: the kit changed the message in place; only its row is drawn again.
    near->deliveryState = kits::ImDeliveryState::delivered;
    EXPECT_TRUE(feed_->redrawRowOfMessageId("near"));
    EXPECT_FALSE(feed_->redrawRowOfMessageId("never shown"));
    EXPECT_EQ(table_->calls, (std::vector<std::string>{"insert 400", "scroll 400 bottom", "insert 401 402",
                                                       "scroll 402 bottom", "reload 400"}));
    EXPECT_EQ(feed_->rows().modelAt(400)->status(), kits::ImDeliveryState::delivered);
}

TEST_F(ChatRowFeedTest, ARefusalOrAnArrivedAttachmentPutsANewModelInTheOneRowOfItsMessage) {
    storeTexts(3);
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().size() == 6; }));
    table_->calls.clear();
    const auto before = feed_->rows().modelOfMessageId("s1");
    before->headImageURL = "https://zt.example/head.png";

    auto message = before->message;
    message->deliveryState = kits::ImDeliveryState::failed;
    feed_->rebuildMessageRow(message, nullptr);
    const auto rebuilt = feed_->rows().modelOfMessageId("s1");
    EXPECT_NE(rebuilt, before);
    EXPECT_EQ(rebuilt->status(), kits::ImDeliveryState::failed);
    // The head picture the row showed stays.
    EXPECT_EQ(rebuilt->headImageURL, before->headImageURL);

    feed_->reloadMessage(message, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().modelOfMessageId("s1") != rebuilt; }));
    // The new model follows the kit's live message, not the snapshot it was built from.
    EXPECT_EQ(feed_->rows().modelOfMessageId("s1")->message, message);
    EXPECT_EQ(table_->calls, (std::vector<std::string>{"reload 3", "reload 3"}));
}

// The opener names the other party and gives his head picture; an opener that answers nothing
// leaves the account name and the head picture the model was built with.
struct Opener : zt::ChatViewControllerDelegate {
    std::optional<std::string> nickNameWithChatter(const std::string& chatter) override {
        return chatter == "ann" ? std::optional<std::string>("Ann Li") : std::nullopt;
    }
    std::optional<std::string> avatarWithChatter(const std::string& chatter) override {
        return "https://zt.example/" + chatter + ".png";
    }
};

TEST_F(ChatRowFeedTest, TheOpenersNamesAndHeadPicturesGoIntoEveryRowHoweverItIsFormatted) {
    storeTexts(2);
    const auto opener = std::make_shared<Opener>();
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, opener);
    ASSERT_TRUE(settle([&] { return feed_->rows().size() == 4; }));
    feed_->add(outgoing("mine", 1700000000000), opener);
    ASSERT_TRUE(settle([&] { return feed_->rows().rowOfMessageId("mine").has_value(); }));
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& row : feed_->rows().rows())
            if (row.model) shown.push_back(row.model->nickName + " " + row.model->headImageURL.value_or(""));
        return shown;
    };
    const std::vector<std::string> named = {"Ann Li https://zt.example/ann.png", "me https://zt.example/me.png",
                                            "me https://zt.example/me.png"};
    EXPECT_EQ(names(), named);
    feed_->reloadAll(std::make_shared<zt::ChatViewControllerDelegate>());
    EXPECT_EQ(names(), (std::vector<std::string>{"ann ", "me ", "me "}));
    feed_->reloadAll(opener);
    EXPECT_EQ(names(), named);
}

TEST_F(ChatRowFeedTest, ARowIsMeasuredOnceUntilItGetsANewModel) {
    storeTexts(2);
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().size() == 4; }));
    int measured = 0;
    const auto measure = [&](const zt::MessageModel& model) {
        ++measured;
        return model.content == "text 0" ? 50.0 : 70.0;
    };
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(feed_->heightOfModel(feed_->rows().modelAt(1), measure), 50);
        EXPECT_EQ(feed_->heightOfModel(feed_->rows().modelAt(3), measure), 70);
    }
    EXPECT_EQ(measured, 2);
    feed_->rebuildMessageRow(feed_->rows().modelAt(3)->message, nullptr);
    EXPECT_EQ(feed_->heightOfModel(feed_->rows().modelAt(3), measure), 70);
    EXPECT_EQ(measured, 3);
}

TEST_F(ChatRowFeedTest, DeletingFadesOutItsRowsAndAnEmptyingDropsAnOlderPageStillUnderWay) {
    storeTexts(25);
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().size() == 40; }));
    table_->calls.clear();
    // The only message under its time row: both go.
    EXPECT_TRUE(feed_->removeMessageWithId("s10"));
    EXPECT_FALSE(feed_->removeMessageWithId("s10"));
    EXPECT_EQ(table_->calls, (std::vector<std::string>{"delete 10 11"}));

    // A page of older messages asked for, then everything emptied before it came. A message sent
    // next is formatted after the page on the same queue, so once it shows the page has come too.
    ASSERT_TRUE(feed_->loadOlder(20, nullptr));
    feed_->clear();
    feed_->add(outgoing("after", 1700000000000), nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().rowOfMessageId("after").has_value(); }));
    EXPECT_EQ(feed_->rows().size(), 2u);
    EXPECT_EQ(feed_->rows().messages().size(), 1u);
    EXPECT_EQ(table_->calls, (std::vector<std::string>{"delete 10 11", "all", "insert 0 1", "scroll 1 bottom"}));
}

// The feed's queue held until released (at the latest when the guard goes, so that a failed
// assertion never leaves it blocked).
class HeldQueue {
public:
    explicit HeldQueue(fnd::SerialQueue& queue) {
        queue.async([released = released_.get_future().share()] { released.wait(); });
    }
    ~HeldQueue() { release(); }
    void release() {
        if (held_) released_.set_value();
        held_ = false;
    }

private:
    std::promise<void> released_;
    bool held_ = true;
};

// A message sent and one received while a page loads: stored by the kit, then added to the rows.
// The page may have been read before they were stored (it lacks them) or after (it holds them);
// either way each shows once, after the page, as the live message the kit goes on changing.
TEST_F(ChatRowFeedTest, APageKeepsEveryMessageSentOrReceivedWhileItLoadedOnceAndInOrder) {
    enum class Flow { readBeforeStored, storedBeforeRead, olderPage, fullReloadWhileLoading };
    for (const auto flow : {Flow::readBeforeStored, Flow::storedBeforeRead, Flow::olderPage, Flow::fullReloadWhileLoading}) {
        SCOPED_TRACE(static_cast<int>(flow));
        TearDown();
        SetUp();
        const int stored = flow == Flow::olderPage ? 25 : 3;
        storeTexts(stored);
        if (flow == Flow::olderPage) {
            feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
            ASSERT_TRUE(settle([&] { return feed_->rows().messages().size() == 20; }));
        }
        auto sent = outgoing("sent", 1700000000000);
        auto received = outgoing("received", 1700000001000);
        received->from = "ann";
        received->to = "me";
        const auto arrive = [&] {
            for (const auto& message : {sent, received}) {
                client_->store()->insertMessages({std::make_shared<kits::ImMessage>(*message)});
                feed_->add(message, nullptr);
            }
        };
        {
            HeldQueue held(feed_->messageQueue());
            if (flow == Flow::olderPage) {
                ASSERT_TRUE(feed_->loadOlder(20, nullptr));
            } else {
                feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
            }
            if (flow == Flow::fullReloadWhileLoading) feed_->reloadAll(nullptr);
            if (flow != Flow::storedBeforeRead) {
                // The page is read now; its rows wait for the main loop.
                held.release();
                feed_->messageQueue().sync([] {});
            }
            arrive();
        }
        ASSERT_TRUE(settle([&] {
            return feed_->rows().rowOfMessageId("received").has_value() && feed_->rows().messages().size() >= std::size_t(stored);
        }));
        fnd::RunLoop::main().runUntilIdle();

        std::vector<std::string> expected;
        for (int i = 0; i < stored; ++i) expected.push_back("s" + std::to_string(i));
        expected.insert(expected.end(), {"sent", "received"});
        std::vector<std::string> shown, rowIds;
        for (const auto& m : feed_->rows().messages()) shown.push_back(m->messageId);
        for (const auto& row : feed_->rows().rows())
            rowIds.push_back(row.isTimeRow() ? "time" : row.model->messageId());
        EXPECT_EQ(shown, expected);
        // A minute after the last text, the sent message opens a time row; the reply a second later shares it.
        std::vector<std::string> tail(rowIds.end() - 4, rowIds.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"s" + std::to_string(stored - 1), "time", "sent", "received"}));
        EXPECT_EQ(rowIds.size(), 2 * expected.size() - 1);
        EXPECT_EQ(feed_->rows().messages()[std::size_t(stored)].get(), sent.get());
        EXPECT_EQ(feed_->rows().modelOfMessageId("received")->message.get(), received.get());
    }
}

// A page read before the user deleted one of its messages leaves it out: the store no longer has
// it, so it must not come back on screen. A fresh page (offline messages came) and an older one.
TEST_F(ChatRowFeedTest, APageLeavesOutWhatWasDeletedWhileItLoaded) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older page" : "fresh page");
        TearDown();
        SetUp();
        storeTexts(25);  // s0 .. s24, each under a time row of its own
        feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
        ASSERT_TRUE(settle([&] { return feed_->rows().messages().size() == 20; }));
        {
            HeldQueue held(feed_->messageQueue());
            if (older) {
                ASSERT_TRUE(feed_->loadOlder(20, nullptr));
            } else {
                feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 25, false, nullptr);
            }
            // The page is read now; its rows wait for the main loop while the user deletes.
            held.release();
            feed_->messageQueue().sync([] {});
            for (const char* id : {"s3", "s10"}) {
                ASSERT_TRUE(conversation_->removeMessageWithId(id));
                feed_->removeMessageWithId(id);
            }
        }
        ASSERT_TRUE(settle([&] { return feed_->rows().messages().size() == 23; }));
        fnd::RunLoop::main().runUntilIdle();
        std::vector<std::string> expected, shown, rowIds;
        for (int i = 0; i < 25; ++i)
            if (i != 3 && i != 10) expected.push_back("s" + std::to_string(i));
        for (const auto& m : feed_->rows().messages()) shown.push_back(m->messageId);
        EXPECT_EQ(shown, expected);
        for (const auto& row : feed_->rows().rows())
            if (!row.isTimeRow()) rowIds.push_back(row.model->messageId());
        EXPECT_EQ(rowIds, expected);
        // Each message a minute after the one before it keeps its own time row.
        EXPECT_EQ(feed_->rows().size(), 2 * expected.size());
    }
}

// A message of ours takes the relay's time stamp when the relay takes it, which moves it in the
// store's order: resent from the front of the rows it moves past every row shown, and sent now by a
// device whose clock is ahead it may move into the page before the rows. Paging neither skips
// what lies before the rows nor shows such a message twice; opened anew, the chat is in the
// relay's order.
TEST_F(ChatRowFeedTest, PagingNeitherSkipsNorRepeatsMessagesWhoseTimeStampsTheRelayMoved) {
    storeTexts(25);  // s0 .. s24 a minute apart; s5, ours, failed
    auto failed = client_->store()->message("s5").value();
    failed->deliveryState = kits::ImDeliveryState::failed;
    ASSERT_TRUE(client_->store()->updateMessage(*failed));
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 20, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().messages().size() == 20; }));
    const auto front = feed_->rows().messages().front();
    ASSERT_EQ(front->messageId, "s5");

    const std::int64_t s2 = 1700000000000 - 23 * 61000;
    client_->asyncResendMessage(front);
    transport_->deliver("s5", 1700000000000 + 60000);
    auto sent = std::make_shared<kits::ImMessage>();
    sent->to = "ann";
    sent->bodies.push_back(kits::ImClient::textBody("明天见"));
    client_->asyncSendMessage(sent);
    feed_->add(sent, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().rowOfMessageId(sent->messageId).has_value(); }));
    transport_->deliver(sent->messageId, s2 + 1000);

    ASSERT_TRUE(feed_->loadOlder(20, nullptr));
    ASSERT_TRUE(settle([&] { return feed_->rows().messages().size() > 21; }));
    const auto ids = [&] {
        std::vector<std::string> shown;
        for (const auto& m : feed_->rows().messages()) shown.push_back(m->messageId);
        return shown;
    };
    std::vector<std::string> expected = {"s0", "s1", "s2", "s3", "s4"};
    for (int i = 5; i < 25; ++i) expected.push_back("s" + std::to_string(i));
    expected.push_back(sent->messageId);
    EXPECT_EQ(ids(), expected);

    // Opened anew: the relay's order.
    feed_->load(kits::kImMaxTimestamp + 1, std::nullopt, 40, false, nullptr);
    ASSERT_TRUE(settle([&] { return feed_->rows().messages().front()->messageId == "s0" && ids() != expected; }));
    expected = {"s0", "s1", "s2", sent->messageId, "s3", "s4"};
    for (int i = 6; i < 25; ++i) expected.push_back("s" + std::to_string(i));
    expected.push_back("s5");
    EXPECT_EQ(ids(), expected);
}

class ChatVoiceTest : public zt::testing::LoggedInKit {};

TEST_F(ChatVoiceTest, RecordingNamesAndARecordingTooShortToSend) {
    struct Case {
        std::int64_t seconds;
        std::uint32_t random;
        const char* name;
    };
    for (const auto& c : {Case{1767225600, 4321, "17672256004321"}, Case{1767225600, 123456, "176722560023456"},
                          Case{1767225600, 0, "17672256000"}})
        EXPECT_EQ(zt::ChatVoice::recordingFileName(c.seconds, c.random), c.name);

    const auto input = std::make_shared<kits::ScriptedAudioInput>();
    zt::ChatDeviceHelper::shared().setRecorder(std::make_shared<kits::AudioRecorder>(root_ / "voice", input));
    auto voice = std::make_shared<zt::ChatVoice>(zt::MessageReadManager::defaultManager(), client_);
    ASSERT_TRUE(zt::ChatVoice::canRecord());
    voice->startRecording();
    fnd::RunLoop::main().advance(0.5);
    EXPECT_NE(voice->finishRecording().error, kits::RecordError::none);
    // Never begun: refused too.
    EXPECT_NE(voice->finishRecording().error, kits::RecordError::none);
    zt::ChatDeviceHelper::shared().setRecorder(nullptr);
}

TEST_F(ChatVoiceTest, TheEarSendsSoundToTheEarpieceAndStoppingLetsGoOfTheSensor) {
    auto voice = std::make_shared<zt::ChatVoice>(zt::MessageReadManager::defaultManager(), client_);
    std::vector<std::shared_ptr<zt::MessageModel>> redrawn;
    voice->redraw = [&](const std::vector<std::shared_ptr<zt::MessageModel>>& changed) {
        redrawn.insert(redrawn.end(), changed.begin(), changed.end());
    };
    auto& session = kits::AudioSession::shared();
    auto& sensor = kits::ProximitySensor::shared();
    zt::ChatDeviceHelper::shared().setDelegate(std::weak_ptr<kits::ProximitySensorDelegate>(voice));
    sensor.setEnabled(true);
    struct Case {
        bool near;
        kits::AudioCategory category;
        bool sensorOn;  // nothing plays: the sensor stays on only while near
    };
    for (const auto& c : {Case{true, kits::AudioCategory::playAndRecord, true}, Case{false, kits::AudioCategory::playback, false}}) {
        voice->proximitySensorChanged(c.near);
        EXPECT_EQ(session.category(), c.category) << c.near;
        EXPECT_TRUE(session.isActive()) << c.near;
        EXPECT_EQ(sensor.isEnabled(), c.sensorOn) << c.near;
    }
    // Stopping with nothing playing redraws nothing and lets go of the sensor's reports.
    EXPECT_FALSE(voice->stop());
    EXPECT_TRUE(redrawn.empty());
    EXPECT_FALSE(voice->isPlayingAudio());
    EXPECT_FALSE(zt::ChatDeviceHelper::shared().delegate());
    session.reset();
    sensor.reset();
}

TEST(ChatCalls, ARequestForThisChatterCoversTheScreenAndStartsItsCallTheCallScreensCloseUncoversIt) {
    auto calls = std::make_shared<zt::ChatCalls>("ann");
    std::vector<std::string> heard;
    calls->startCall = [&](const std::string& chatter, int type) { heard.push_back("call " + chatter + " " + std::to_string(type)); };
    calls->setInvisible = [&](bool invisible) { heard.push_back(invisible ? "covered" : "uncovered"); };
    bool playing = false;
    calls->isVoicePlaying = [&] { return playing; };
    calls->stopVoice = [&] { heard.push_back("voice stopped"); };
    calls->listen();

    auto& center = fnd::NotificationCenter::defaultCenter();
    calls->requestCall(1);
    center.post(zt::ChatCalls::kCallOutNotification, nullptr, {{"chatter", std::string("bob")}, {"type", 0}});
    center.post(zt::ChatCalls::kCallOutNotification, nullptr, {{"type", 0}});
    center.post(zt::ChatCalls::kCallCloseNotification);
    // A call ended for reason 0 stops a voice that plays, and only then.
    calls->callSessionStatusChanged(nullptr, 0, std::nullopt);
    playing = true;
    calls->callSessionStatusChanged(nullptr, 2, std::nullopt);
    calls->callSessionStatusChanged(nullptr, 0, std::nullopt);
    EXPECT_EQ(heard, (std::vector<std::string>{"covered", "call ann 1", "uncovered", "voice stopped"}));

    // Gone: it hears nothing more.
    calls.reset();
    center.post(zt::ChatCalls::kCallCloseNotification);
    EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
