/*
 * Tests kits::ImClient against a ScriptedImTransport that plays the relay. Each test sends,
 * delivers, refuses, acknowledges and fetches by calling the transport directly, and moves the
 * main RunLoop or the ManualClock forward to bring delayed answers in. The fixture gives every
 * test a fresh temporary root folder, a manual clock installed process-wide, and an Events
 * delegate that turns each callback into a text line. Tests then compare the reported lines and
 * their order, and check both the in-memory message objects and what the client's store returns.
 * Some tests log off and in, or create the client again on the same folder, to check what the
 * store keeps across sessions.
 */
#include "platform/kits/im/ImClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/im/ScriptedImTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Delegate that records each callback as one line in arrival order. Received messages are also
// kept as objects, so a test can act on the same instance the client reported.
struct Events : kits::ChatManagerDelegate {
    void didSendMessage(const kits::ImMessageRef& m, const std::optional<kits::MessagingError>& e) override {
        // The line is "sent <id> <state>" with the delivery state printed as its number; in these
        // tests delivered prints as 2 and failed as 3. " error <code>" is added only when the send
        // reported an error.
        lines.push_back("sent " + m->messageId + " " + std::to_string(m->deliveryState) +
                        (e ? " error " + std::to_string(e->code) : ""));
    }
    // A refusal names the message id and the chatter it was meant for, then the error code.
    void didRefuseMessage(const std::string& id, const std::string& chatter, const kits::MessagingError& e) override {
        lines.push_back("refused " + id + " " + chatter + " " + std::to_string(e.code));
    }
    void didReceiveMessage(const kits::ImMessageRef& m) override {
        received.push_back(m);
        lines.push_back("received " + m->messageId);
    }
    void didReceiveCommandMessage(const kits::ImMessageRef& m) override { lines.push_back("command " + m->messageId); }
    // An offline batch is reported as a single line carrying its size, not one line per message.
    void didReceiveOfflineMessages(const std::vector<kits::ImMessageRef>& list) override {
        lines.push_back("offline " + std::to_string(list.size()));
    }
    void didReceiveReadReceipt(const kits::ImReadReceipt& r) override { lines.push_back("receipt " + r.chatId); }
    // Reported for attachment and thumbnail fetches alike; " error" is added when the fetch
    // failed.
    void attachmentStateDidChange(const kits::ImMessageRef& m, const std::optional<kits::MessagingError>& e) override {
        lines.push_back("attachment " + m->messageId + (e ? " error" : ""));
    }
    std::vector<std::string> lines;
    std::vector<kits::ImMessageRef> received;
};

// Fixture: each test starts logged in as "me" with an empty store under its own temporary root.
class ImClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable std::string
        // and data() is passed.
        std::string pattern = (fs::temp_directory_path() / "zitong-im-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        // The clock is installed before the client is created and stays fixed unless a test moves
        // it. Its 1700000000.0 seconds appear as timestamps of 1700000000000 milliseconds in the
        // tests.
        clock_ = std::make_shared<fnd::ManualClock>(1700000000.0);
        fnd::setClock(clock_);
        transport_ = std::make_shared<kits::ScriptedImTransport>();
        client_ = kits::ImClient::create(transport_, root_);
        // loginWithUsername returns something false on success, hence ASSERT_FALSE; the same holds
        // at every later login.
        ASSERT_FALSE(client_->loginWithUsername("me"));
        // The delegate is added after login, so nothing from logging in is recorded.
        events_ = std::make_shared<Events>();
        client_->addDelegate(events_);
    }
    void TearDown() override {
        // Queued work runs first, while the clock and the folder it may use still exist; then the
        // clock is removed and the folder deleted.
        fnd::RunLoop::main().runUntilIdle();
        fnd::setClock(nullptr);
        fs::remove_all(root_);
    }

    // Sets only the recipient and one text body; the client fills in id, sender, chatter and
    // timestamp, as the first test checks.
    kits::ImMessageRef sendText(const std::string& to, const std::string& text) {
        auto message = std::make_shared<kits::ImMessage>();
        message->to = to;
        message->bodies.push_back(kits::ImClient::textBody(text));
        return client_->asyncSendMessage(message);
    }
    // A message as the transport hands it to the client: from the given user to "me", with one
    // text body "hello".
    static kits::ImMessage incoming(const std::string& id, const std::string& from, std::int64_t ts) {
        kits::ImMessage m;
        m.messageId = id;
        m.from = from;
        m.to = "me";
        m.timestamp = ts;
        m.bodies.push_back(kits::ImClient::textBody("hello"));
        return m;
    }

    fs::path root_;
    std::shared_ptr<fnd::ManualClock> clock_;
    std::shared_ptr<kits::ScriptedImTransport> transport_;
    std::shared_ptr<kits::ImClient> client_;
    std::shared_ptr<Events> events_;
};

TEST_F(ImClientTest, ASentMessageIsDeliveringUntilTheRelayAnswersOnTheClock) {
    // The transport answers a send 2.0 seconds of RunLoop time after it was made.
    transport_->deliveryDelay = 2.0;
    const auto message = sendText("ann", "hi");
    EXPECT_EQ(message->from, "me");
    EXPECT_EQ(message->conversationChatter, "ann");
    EXPECT_EQ(message->timestamp, 1700000000000);
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::delivering);
    ASSERT_EQ(transport_->sent.size(), 1u);
    EXPECT_EQ(transport_->sent[0].messageId, message->messageId);

    // At 1.9 s the answer is not yet due: the state is unchanged and no callback has run.
    fnd::RunLoop::main().advance(1.9);
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::delivering);
    EXPECT_TRUE(events_->lines.empty());
    // The extra 0.1 s reaches 2.0 s, and the delivery updates both the object and the stored copy.
    fnd::RunLoop::main().advance(0.1);
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::delivered);
    EXPECT_EQ(events_->lines, std::vector<std::string>{"sent " + message->messageId + " 2"});
    EXPECT_EQ(client_->store()->message(message->messageId).value()->deliveryState, kits::ImDeliveryState::delivered);
}

TEST_F(ImClientTest, TheOtherPartyReadsADeliveredMessageOnTheClock) {
    transport_->deliveryDelay = 1.0;
    transport_->readAckDelay = 5.0;
    const auto message = sendText("ann", "hi");
    // The delivery comes at 1.0 s and the read ack 5.0 s after it, at 6.0 s; at 5.9 s the message
    // is not yet acked.
    fnd::RunLoop::main().advance(5.9);
    EXPECT_FALSE(client_->store()->message(message->messageId).value()->isReadAcked);
    fnd::RunLoop::main().advance(0.1);
    EXPECT_TRUE(client_->store()->message(message->messageId).value()->isReadAcked);
    EXPECT_EQ(events_->lines, (std::vector<std::string>{"sent " + message->messageId + " 2",
                                                        "receipt " + message->messageId}));
}

TEST_F(ImClientTest, ARefusedMessageFailsAndIsReportedWithItsChatterThenResendsDelivering) {
    const auto message = sendText("ann", "bad words");
    // A refusal reports the failed send first and then the refusal with the chatter "ann", in that
    // order.
    transport_->fail(message->messageId, {kits::MessagingErrorCode::forbiddenWords, "forbidden"});
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_EQ(events_->lines, (std::vector<std::string>{"sent " + message->messageId + " 3 error 1014",
                                                        "refused " + message->messageId + " ann 1014"}));
    // A resend puts the same message back to delivering and hands it to the transport a second
    // time.
    client_->asyncResendMessage(message);
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::delivering);
    EXPECT_EQ(transport_->sent.size(), 2u);
    transport_->deliver(message->messageId);
    EXPECT_EQ(client_->store()->message(message->messageId).value()->deliveryState, kits::ImDeliveryState::delivered);
}

// The relay answers a send with its own time stamp of the message, the one the receiver gets: the
// sent message takes it, in memory and in the store; until then, and when the relay did not take
// it, the message keeps this device's time.
TEST_F(ImClientTest, AMessageTheRelayTookHasTheRelaysTimeAndOneItDidNotTakeKeepsThisDevicesTime) {
    // Each case sends one message, answers it, and checks the timestamp on the object and in the
    // store.
    const std::int64_t phone = 1700000000000;  // the manual clock
    struct Case {
        const char* name;
        bool taken;
        std::optional<std::int64_t> relayTime;
        std::int64_t expected;
    };
    // A relay time of INT64_MAX is clamped to kImMaxTimestamp. A delivery without a relay time,
    // and a refusal, both leave the phone's time in place.
    for (const Case c : {Case{"the relay 5 minutes behind", true, phone - 300000, phone - 300000},
                         Case{"the relay 5 minutes ahead", true, phone + 300000, phone + 300000},
                         Case{"taken without a time stamp", true, std::nullopt, phone},
                         Case{"a time stamp past the year 9999", true, INT64_MAX, kits::kImMaxTimestamp},
                         Case{"refused", false, std::nullopt, phone}}) {
        const auto message = sendText("ann", c.name);
        const auto id = message->messageId;
        // Before any answer, both the object and the stored row carry the clock's time.
        EXPECT_EQ(message->timestamp, phone) << c.name;
        EXPECT_EQ(client_->store()->message(id).value()->timestamp, phone) << c.name;
        if (c.taken)
            transport_->deliver(id, c.relayTime);
        else
            transport_->fail(id, {kits::MessagingErrorCode::forbiddenWords, "forbidden"});
        EXPECT_EQ(message->timestamp, c.expected) << c.name;
        const auto stored = client_->store()->message(id).value();
        EXPECT_EQ(stored->timestamp, c.expected) << c.name;
        EXPECT_EQ(stored->deliveryState, c.taken ? kits::ImDeliveryState::delivered : kits::ImDeliveryState::failed)
            << c.name;
    }
}

TEST_F(ImClientTest, AResentMessageTakesTheTimeOfTheAnswerThatTookItAndKeepsWhatWasWrittenMeanwhile) {
    const auto message = sendText("ann", "明天见");
    const auto id = message->messageId;
    // The first send fails at the clock's time 1700000000000 ms.
    transport_->fail(id, {kits::MessagingErrorCode::noConnection, "no connection"});
    // Two minutes later the message is resent; until the relay answers, the stored row keeps the
    // first send's time.
    clock_->advanceBy(120);
    client_->asyncResendMessage(message);
    EXPECT_EQ(client_->store()->message(id).value()->timestamp, 1700000000000) << "sending: still the first time";

    // While it goes, another copy of it (a chat screen opened meanwhile) writes its extension.
    const auto copy = client_->store()->message(id).value();
    // A copy read from the store changes ext and writes it back while the original object is still
    // being resent.
    copy->ext = nlohmann::json{{"isPlayed", true}};
    ASSERT_TRUE(client_->updateMessageExt(*copy));

    // The relay's time is 115 s after the first send, before the resend's own clock time. The
    // delivery sets that time and the delivered state without writing over the ext stored
    // meanwhile.
    transport_->deliver(id, 1700000115000);
    EXPECT_EQ(message->timestamp, 1700000115000);
    const auto stored = client_->store()->message(id).value();
    EXPECT_EQ(stored->timestamp, 1700000115000);
    EXPECT_EQ(stored->deliveryState, kits::ImDeliveryState::delivered);
    ASSERT_TRUE(stored->ext);
    EXPECT_EQ(*stored->ext, (nlohmann::json{{"isPlayed", true}}));
}

TEST_F(ImClientTest, ReceivedMessagesAreStoredOnceWithSaneTimeStampsAndNoForeignPaths) {
    // The wire message claims INT64_MAX as its time and carries local paths and a downloaded state
    // that only this device may set.
    auto wire = incoming("r1", "ann", INT64_MAX);
    kits::ImMessageBody picture;
    picture.type = kits::ImBodyType::image;
    picture.localPath = "/etc/passwd";
    picture.thumbnailLocalPath = "../../secret";
    picture.remotePath = "relay/p/1";
    picture.attachmentDownloadState = kits::ImDownloadState::downloaded;
    wire.bodies = {picture};
    // The same message arrives twice; together with r2 below, only two messages are reported.
    transport_->receive(wire);
    transport_->receive(wire);  // the relay sends it again
    auto early = incoming("r2", "ann", -5);
    transport_->receive(early);

    ASSERT_EQ(events_->received.size(), 2u);
    const auto& got = events_->received[0];
    EXPECT_EQ(got->conversationChatter, "ann");
    // The oversized time is clamped to kImMaxTimestamp.
    EXPECT_EQ(got->timestamp, kits::kImMaxTimestamp);
    // Local paths from the wire are dropped and the download state is reset to notStarted, so a
    // file is only fetched and never taken from a path the sender chose.
    EXPECT_EQ(got->bodies[0].localPath, "");
    EXPECT_EQ(got->bodies[0].thumbnailLocalPath, "");
    EXPECT_EQ(got->bodies[0].attachmentDownloadState, kits::ImDownloadState::notStarted);
    // A negative time from the wire becomes 0.
    EXPECT_EQ(events_->received[1]->timestamp, 0);
    const auto conversation = client_->conversationForChatter("ann", kits::ImConversationType::chat);
    EXPECT_EQ(conversation->unreadMessagesCount(), 2);
    EXPECT_TRUE(conversation->markAllMessagesAsRead());
    EXPECT_EQ(conversation->unreadMessagesCount(), 0);
}

TEST_F(ImClientTest, AConversationMarksRemovesAndTakesMessages) {
    // a1, a2 and a3 arrive with timestamps 1, 2 and 3, all unread.
    transport_->receiveOffline({incoming("a1", "ann", 1), incoming("a2", "ann", 2), incoming("a3", "ann", 3)});
    const auto ann = client_->conversationForChatter("ann", kits::ImConversationType::chat);
    // Marking a2 read leaves a1 and a3 unread, so the count is 2.
    EXPECT_TRUE(ann->markMessageWithIdAsRead("a2"));
    EXPECT_EQ(ann->unreadMessagesCount(), 2);
    // With a3 removed, a2 is the latest message.
    EXPECT_TRUE(ann->removeMessageWithId("a3"));
    EXPECT_EQ(ann->latestMessage()->messageId, "a2");

    // A call record made here joins the conversation.
    auto record = std::make_shared<kits::ImMessage>();
    // A message made on this device, already read and delivered, with timestamp 5.
    record->messageId = "call1";
    record->from = "me";
    record->timestamp = 5;
    record->isRead = true;
    record->deliveryState = kits::ImDeliveryState::delivered;
    record->bodies.push_back(kits::ImClient::textBody("通话结束"));
    EXPECT_TRUE(ann->appendMessage(record));
    EXPECT_EQ(ann->latestMessage()->messageId, "call1");
    // Before timestamp 5 lie a1 and a2 (a3 is gone), so 2 messages come back.
    EXPECT_EQ(ann->loadMessagesBefore(5, 10).size(), 2u);
    // The version taking a message returns the ones before it; with a limit of 1 that is the
    // nearest one, a2.
    EXPECT_EQ(ann->loadMessagesBefore(*record, 1).at(0)->messageId, "a2");

    // Removing the conversation may keep its messages.
    EXPECT_TRUE(client_->removeConversationByChatter("ann", false));
    // The conversation is gone from the list, while its messages stay in the store.
    EXPECT_TRUE(client_->conversations().empty());
    // Asking for the chatter again gives a conversation holding the three kept messages: a1, a2
    // and the call record.
    EXPECT_EQ(client_->conversationForChatter("ann", 0)->messagesCount(), 3);
    // Removing with true deletes the messages as well, so the count drops to 0.
    EXPECT_TRUE(client_->removeConversationByChatter("ann", true));
    EXPECT_EQ(client_->conversationForChatter("ann", 0)->messagesCount(), 0);
    EXPECT_TRUE(client_->conversationForChatter("ann", 0)->removeAllMessages());
}

// A message whose body is a command is reported to the delegate and not written to the store.
TEST_F(ImClientTest, CommandsAreReportedAndNeverStored) {
    auto command = incoming("c1", "ann", 1700000000000);
    command.bodies[0].type = kits::ImBodyType::command;
    transport_->receive(command);
    EXPECT_EQ(events_->lines, std::vector<std::string>{"command c1"});
    EXPECT_FALSE(client_->store()->message("c1"));
}

// Three messages from two chatters make two conversations and one "offline 3" line; ann's latest
// is o3 with timestamp 3.
TEST_F(ImClientTest, AnOfflineBatchIsStoredAndReportedOnce) {
    transport_->receiveOffline({incoming("o1", "ann", 1), incoming("o2", "bob", 2), incoming("o3", "ann", 3)});
    EXPECT_EQ(events_->lines, std::vector<std::string>{"offline 3"});
    EXPECT_EQ(client_->conversations().size(), 2u);
    EXPECT_EQ(client_->conversationForChatter("ann", 0)->latestMessage()->messageId, "o3");
}

TEST_F(ImClientTest, ReadAcksGoBothWays) {
    const auto mine = sendText("ann", "hi");
    // An ack from the relay marks my message acked and is reported as a receipt.
    transport_->readAck(mine->messageId, "ann");
    EXPECT_EQ(events_->lines, std::vector<std::string>{"receipt " + mine->messageId});
    EXPECT_TRUE(client_->store()->message(mine->messageId).value()->isReadAcked);

    transport_->receive(incoming("r1", "ann", 1700000000000));
    const auto theirs = events_->received.at(0);
    // The flag is set on the object at once, but the transport is only called from the main loop,
    // so readAcksSent is still empty here.
    client_->sendReadAck(theirs);
    EXPECT_TRUE(theirs->isReadAcked);
    // The relay is told from the main loop.
    EXPECT_TRUE(transport_->readAcksSent.empty());
    // After the loop runs, the ack has reached the transport once, and the store shows it.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(transport_->readAcksSent, std::vector<std::string>{"r1"});
    EXPECT_TRUE(client_->store()->message("r1").value()->isReadAcked);
}

TEST_F(ImClientTest, AFetchedAttachmentLandsUnderAKitMadeName) {
    auto wire = incoming("v1", "ann", 1700000000000);
    wire.bodies[0].type = kits::ImBodyType::voice;
    // A remote path that climbs out of any folder; the saved file must not be named after it.
    wire.bodies[0].remotePath = "../../../../tmp/evil.amr";
    transport_->files[wire.bodies[0].remotePath] = {1, 2, 3, 4};
    // Fetches are answered one second after they start, so advance(1) below brings the answer.
    transport_->fetchDelay = 1;
    transport_->receive(wire);
    const auto message = events_->received.at(0);

    // The outer optional is set when the callback runs; an empty inner one means the fetch
    // succeeded.
    std::optional<std::optional<kits::MessagingError>> outcome;
    client_->asyncFetchMessage(message, [&](const auto&, const auto& error) { outcome = error; });
    EXPECT_EQ(message->bodies[0].attachmentDownloadState, kits::ImDownloadState::downloading);
    fnd::RunLoop::main().advance(1);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    const auto& path = message->bodies[0].localPath;
    EXPECT_EQ(fs::path(path).parent_path(), client_->store()->attachments().folder());
    // The file lands in the attachments folder under a name isKitFileName accepts, holds the 4
    // bytes served, and its path is written to the store.
    EXPECT_TRUE(kits::ImAttachmentFolder::isKitFileName(fs::path(path).filename().string()));
    EXPECT_EQ(fs::file_size(path), 4u);
    EXPECT_EQ(message->bodies[0].attachmentDownloadState, kits::ImDownloadState::downloaded);
    EXPECT_EQ(client_->store()->message("v1").value()->bodies[0].localPath, path);
    // Nothing was written where the remote path points.
    EXPECT_FALSE(fs::exists("/tmp/evil.amr"));

    // A file the relay does not have fails the thumbnail fetch.
    message->bodies[0].thumbnailRemotePath = "missing";
    // Reset so the thumbnail fetch's own callback is seen.
    outcome.reset();
    client_->asyncFetchMessageThumbnail(message, [&](const auto&, const auto& error) { outcome = error; });
    fnd::RunLoop::main().advance(1);
    // The transport has no file under "missing", so the callback carries an error.
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ(message->bodies[0].thumbnailDownloadState, kits::ImDownloadState::failed);
    EXPECT_EQ(events_->lines.back(), "attachment v1 error");
}

// A picture, voice or video received while its chat is open is read (and read-acked) while its
// attachment or thumbnail is fetched: the fetch writes only what it changes of the body, so the
// message stays read and acked in memory, in the store and after the store is opened again.
TEST_F(ImClientTest, AMessageReadWhileItsFetchRunsStaysRead) {
    // Run once for the attachment and once for the thumbnail, with ids p1 and p2.
    for (const bool thumbnail : {false, true}) {
        SCOPED_TRACE(thumbnail ? "thumbnail" : "attachment");
        const std::string id = thumbnail ? "p2" : "p1";
        auto wire = incoming(id, "ann", 1700000000000);
        wire.bodies[0].type = kits::ImBodyType::image;
        wire.bodies[0].remotePath = "relay/" + id;
        wire.bodies[0].thumbnailRemotePath = "relay/" + id + "-thumb";
        transport_->files[wire.bodies[0].remotePath] = {1, 2, 3};
        transport_->files[wire.bodies[0].thumbnailRemotePath] = {4, 5};
        transport_->fetchDelay = 1;
        transport_->receive(wire);
        const auto message = events_->received.back();
        const auto conversation = client_->conversationForChatter("ann", kits::ImConversationType::chat);

        std::optional<std::optional<kits::MessagingError>> outcome;
        const auto done = [&](const auto&, const auto& error) { outcome = error; };
        // The fetch starts and, before its answer at one second, the message is marked read and
        // acked.
        thumbnail ? client_->asyncFetchMessageThumbnail(message, done) : client_->asyncFetchMessage(message, done);
        EXPECT_TRUE(conversation->markMessageWithIdAsRead(id));
        client_->sendReadAck(message);
        // The fetch's answer arrives after the read and the ack; both must survive it.
        fnd::RunLoop::main().advance(1);
        ASSERT_TRUE(outcome);
        ASSERT_FALSE(*outcome);

        const auto& body = message->bodies[0];
        const auto& path = thumbnail ? body.thumbnailLocalPath : body.localPath;
        EXPECT_EQ(thumbnail ? body.thumbnailDownloadState : body.attachmentDownloadState, kits::ImDownloadState::downloaded);
        EXPECT_TRUE(message->isReadAcked);
        const auto stored = client_->store()->message(id).value();
        EXPECT_TRUE(stored->isRead);
        EXPECT_TRUE(stored->isReadAcked);
        EXPECT_EQ(thumbnail ? stored->bodies[0].thumbnailLocalPath : stored->bodies[0].localPath, path);
        EXPECT_EQ(thumbnail ? stored->bodies[0].thumbnailDownloadState : stored->bodies[0].attachmentDownloadState,
                  kits::ImDownloadState::downloaded);
        // The remote path read from the wire is still in the store after the fetch wrote its
        // result.
        EXPECT_EQ(stored->bodies[0].remotePath, wire.bodies[0].remotePath);
        EXPECT_EQ(conversation->unreadMessagesCount(), 0);
    }

    // Opened again: both read, acked and with their files.
    fnd::RunLoop::main().runUntilIdle();
    // Logging off and in reloads the store, so the checks below read what was written to it.
    ASSERT_TRUE(client_->logoffWithUnbindDeviceToken(false).succeeded());
    ASSERT_FALSE(client_->loginWithUsername("me"));
    for (const std::string id : {"p1", "p2"}) {
        SCOPED_TRACE(id);
        const auto stored = client_->store()->message(id).value();
        EXPECT_TRUE(stored->isRead);
        EXPECT_TRUE(stored->isReadAcked);
        // p1 fetched its attachment and p2 its thumbnail; each file must still exist at the stored
        // path.
        const auto& path = id == "p1" ? stored->bodies[0].localPath : stored->bodies[0].thumbnailLocalPath;
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_EQ(client_->conversationForChatter("ann", kits::ImConversationType::chat)->unreadMessagesCount(), 0);
}

// A fetch still under way when the process ends leaves "downloading" in the store, where no fetch
// will ever end it: at the next start it reads as failed, so the picture is fetched again.
TEST_F(ImClientTest, AFetchCutShortByTheEndOfTheSessionFailsAtTheNextStartAndFetchesAgain) {
    struct Case {
        const char* id;
        bool killed;  // the process ends mid-fetch, or the user logs off and in again
    };
    // Ids fetched in earlier rounds; each later start must leave their downloaded state as it was.
    std::vector<std::string> fetchedEarlier;
    // The logged-off case runs first and the killed case second, each with its own message.
    for (const Case c : {Case{"logged-off", false}, Case{"killed", true}}) {
        SCOPED_TRACE(c.id);
        auto wire = incoming(c.id, "ann", 1700000000000);
        wire.bodies[0].type = kits::ImBodyType::image;
        wire.bodies[0].remotePath = std::string("relay/") + c.id;
        wire.bodies[0].thumbnailRemotePath = std::string("relay/") + c.id + "-thumb";
        // Held far past the end of the test: never answered in this session.
        transport_->fetchDelay = 100000;
        transport_->receive(wire);
        const auto message = events_->received.back();
        // Fetches with no callback; the state is all that is checked.
        client_->asyncFetchMessage(message, {});
        client_->asyncFetchMessageThumbnail(message, {});
        const auto held = client_->store()->message(c.id).value();
        ASSERT_EQ(held->bodies.at(0).attachmentDownloadState, kits::ImDownloadState::downloading);
        ASSERT_EQ(held->bodies.at(0).thumbnailDownloadState, kits::ImDownloadState::downloading);

        // Killing is imitated by dropping the client without logging off and creating a new one,
        // with a new transport, on the same root.
        if (c.killed) {
            client_.reset();  // no log-off: the process is gone
            transport_ = std::make_shared<kits::ScriptedImTransport>();
            client_ = kits::ImClient::create(transport_, root_);
            client_->addDelegate(events_);
        } else {
            ASSERT_TRUE(client_->logoffWithUnbindDeviceToken(false).succeeded());
        }
        // At the new start both states read as failed; only states left at downloading change, as
        // the checks on earlier ids show.
        ASSERT_FALSE(client_->loginWithUsername("me"));
        const auto stored = client_->store()->message(c.id).value();
        EXPECT_EQ(stored->bodies.at(0).attachmentDownloadState, kits::ImDownloadState::failed);
        EXPECT_EQ(stored->bodies.at(0).thumbnailDownloadState, kits::ImDownloadState::failed);
        EXPECT_EQ(stored->bodies.at(0).remotePath, wire.bodies[0].remotePath);
        for (const auto& id : fetchedEarlier) {
            const auto earlier = client_->store()->message(id).value();
            EXPECT_EQ(earlier->bodies.at(0).attachmentDownloadState, kits::ImDownloadState::downloaded) << id;
            EXPECT_EQ(earlier->bodies.at(0).thumbnailDownloadState, kits::ImDownloadState::downloaded) << id;
        }

        // Fetched again as any failed fetch, both files come.
        transport_->fetchDelay = 1;
        // The files are given to the transport in use now, which is the new one in the killed
        // case.
        transport_->files[wire.bodies[0].remotePath] = {1, 2, 3};
        transport_->files[wire.bodies[0].thumbnailRemotePath] = {4, 5};
        int answered = 0;
        const auto done = [&](const auto&, const auto& error) {
            EXPECT_FALSE(error);
            ++answered;
        };
        // The fetch starts from the stored copy, as after a restart; both callbacks must come
        // without error.
        client_->asyncFetchMessage(stored, done);
        client_->asyncFetchMessageThumbnail(stored, done);
        fnd::RunLoop::main().advance(1);
        EXPECT_EQ(answered, 2);
        const auto fetched = client_->store()->message(c.id).value();
        const auto& body = fetched->bodies.at(0);
        EXPECT_EQ(body.attachmentDownloadState, kits::ImDownloadState::downloaded);
        EXPECT_EQ(body.thumbnailDownloadState, kits::ImDownloadState::downloaded);
        ASSERT_FALSE(body.localPath.empty());
        ASSERT_FALSE(body.thumbnailLocalPath.empty());
        EXPECT_EQ(fs::file_size(body.localPath), 3u);
        EXPECT_EQ(fs::file_size(body.thumbnailLocalPath), 2u);
        fetchedEarlier.push_back(c.id);
    }
    // The held answers come while the folder is still there (they hold nothing of this test).
    fnd::RunLoop::main().advance(100000);
}

// A fetch's answer belongs to the session that asked for it: after a log-off and log-in, an answer
// of the earlier session changes nothing, whether it comes before or after the new session's fetch
// of the same body.
TEST_F(ImClientTest, AFetchAnsweredAfterItsSessionEndedChangesNothing) {
    struct Case {
        const char* id;
        double earlierAnsweredAt;  // seconds after the new fetch, answered at 5
    };
    // The earlier session's fetch is answered 2 s or 10 s after it starts; the new fetch is
    // answered at 5 s.
    for (const Case c : {Case{"before", 2}, Case{"after", 10}}) {
        SCOPED_TRACE(c.id);
        auto wire = incoming(c.id, "ann", 1700000000000);
        wire.bodies[0].type = kits::ImBodyType::image;
        wire.bodies[0].remotePath = std::string("relay/") + c.id;
        transport_->receive(wire);
        // Not on the relay yet: the earlier session's fetch is answered as failed.
        transport_->fetchDelay = c.earlierAnsweredAt;
        // No callback: the earlier session's answer is judged only by its effect on the store and
        // on the events.
        client_->asyncFetchMessage(events_->received.back(), {});

        ASSERT_TRUE(client_->logoffWithUnbindDeviceToken(false).succeeded());
        ASSERT_FALSE(client_->loginWithUsername("me"));
        // Only lines from the new session are kept for the check at the end.
        events_->lines.clear();
        transport_->files[wire.bodies[0].remotePath] = {1, 2, 3};
        transport_->fetchDelay = 5;
        std::vector<std::optional<kits::MessagingError>> answers;
        client_->asyncFetchMessage(client_->store()->message(c.id).value(),
                                   [&](const auto&, const auto& error) { answers.push_back(error); });
        const auto state = [&] { return client_->store()->message(c.id).value()->bodies.at(0).attachmentDownloadState; };

        // At 3 s the "before" case's failed answer has already come, yet the state is still the
        // new fetch's downloading.
        fnd::RunLoop::main().advance(3);
        EXPECT_EQ(state(), kits::ImDownloadState::downloading);
        // At 11 s both answers have come. One callback, one success and a single "attachment" line
        // show the earlier session's answer changed nothing.
        fnd::RunLoop::main().advance(8);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]);
        EXPECT_EQ(state(), kits::ImDownloadState::downloaded);
        EXPECT_EQ(fs::file_size(client_->store()->message(c.id).value()->bodies.at(0).localPath), 3u);
        EXPECT_EQ(events_->lines, std::vector<std::string>({std::string("attachment ") + c.id}));
    }
}

// A message waiting on the store's queue to be deleted is gone for the kit's writes as for its
// reads: resent, it is stored again as any message no longer stored; delivered again by the relay,
// it is stored and reported; the queue, deleting what it had to, leaves both.
TEST_F(ImClientTest, AMessageWaitingToBeDeletedIsStoredAgainWhenResentOrDeliveredAgain) {
    // ann gets kStepRows + 10 older messages, then one sent and one received message: kStepRows +
    // 12 rows in all.
    const auto store = client_->store();
    std::vector<kits::ImMessageRef> older;
    for (int i = 0; i < kits::ImStore::kStepRows + 10; ++i) {
        auto m = std::make_shared<kits::ImMessage>();
        m->messageId = "old" + std::to_string(i);
        m->conversationChatter = m->from = "ann";
        m->to = "me";
        m->timestamp = 1600000000000 + i;
        m->bodies.push_back(kits::ImClient::textBody("old"));
        older.push_back(m);
    }
    ASSERT_TRUE(store->insertMessages(older));
    const auto resent = sendText("ann", "once more");
    transport_->fail(resent->messageId, {kits::MessagingErrorCode::noConnection, "offline"});
    transport_->receive(incoming("twice", "ann", 1700000001000));
    ASSERT_EQ(store->messageCount("ann"), kits::ImStore::kStepRows + 12);

    {
        // The queue holds before its next step until the end of this block.
        struct Held {
            // Its future is shared with the hook; the destructor sets the value when the block
            // ends and lets the queue go on.
            std::promise<void> release;
            ~Held() { release.set_value(); }
        } held;
        // Each step of the deletion queue first waits on the future, so deletion stops before its
        // next step while this block runs.
        store->workStepHookForTesting = [released = held.release.get_future().share()] { released.wait(); };
        // Removing all messages at once makes them unreadable, even though the queue has not
        // deleted them yet.
        ASSERT_TRUE(client_->conversationForChatter("ann", kits::ImConversationType::chat)->removeAllMessages());
        ASSERT_FALSE(store->message(resent->messageId));
        ASSERT_FALSE(store->message("twice"));

        events_->lines.clear();
        // Resent and received again while their old rows still wait on the queue: both are stored
        // anew and the received one is reported.
        client_->asyncResendMessage(resent);
        transport_->receive(incoming("twice", "ann", 1700000002000));
        EXPECT_EQ(events_->lines, std::vector<std::string>({"received twice"}));
        EXPECT_EQ(transport_->sent.back().messageId, resent->messageId);
        // Only these two count, not the rows waiting to be deleted.
        EXPECT_EQ(store->messageCount("ann"), 2);
    }
    // Held is destroyed at the end of the block, so the queue can now finish; finishPendingWork
    // waits for it.
    store->finishPendingWork();
    transport_->deliver(resent->messageId, 1700000003000);
    // The queue has done its deleting and both new rows are still there: 2, with the resent
    // message delivered and its text intact.
    EXPECT_EQ(store->messageCount("ann"), 2);
    const auto kept = store->message(resent->messageId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.value()->deliveryState, kits::ImDeliveryState::delivered);
    EXPECT_EQ(kept.value()->bodies.at(0).text, "once more");
    EXPECT_TRUE(store->message("twice"));
}

TEST_F(ImClientTest, WithoutALoginSendingFailsOnTheNextPassAndLogOffAnswersNotLoggedIn) {
    // The first log-off succeeds; the transport is then connected as no one.
    EXPECT_TRUE(client_->logoffWithUnbindDeviceToken(false).succeeded());
    EXPECT_FALSE(transport_->connectedAs);
    const auto message = sendText("ann", "hi");
    // Without a login the send fails at once, but the delegate hears of it only on the next pass
    // of the main loop.
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_TRUE(events_->lines.empty());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(events_->lines, std::vector<std::string>{"sent " + message->messageId + " 3 error 1"});
    // The failed send created no conversation for "ann".
    EXPECT_FALSE(client_->conversationForChatter("ann", 0));
    // A second log-off fails with notLoggedIn.
    const auto outcome = client_->logoffWithUnbindDeviceToken(false);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, kits::MessagingErrorCode::notLoggedIn);
}

TEST_F(ImClientTest, EachUserHasAStoreOfHisOwn) {
    sendText("ann", "from me");
    // "../other" is accepted as a user name, but the attachments folder's grandparent is still
    // root_, so the name does not lead outside the root.
    ASSERT_FALSE(client_->loginWithUsername("../other"));
    EXPECT_TRUE(client_->conversations().empty());
    EXPECT_EQ(client_->store()->attachments().folder().parent_path().parent_path(), root_);
    // Back as "me", the conversation created before is there again.
    ASSERT_FALSE(client_->loginWithUsername("me"));
    EXPECT_EQ(client_->conversations().size(), 1u);
}

TEST_F(ImClientTest, OutgoingFilesAreCopiedIntoTheAttachmentFolder) {
    const auto recording = root_ / "recording";
    std::ofstream(recording) << "amr-bytes";
    // The body points at a copy made inside the attachments folder, not at the recording; the
    // duration 3 is kept, and the state is downloaded, since the file is local.
    const auto body = client_->voiceBody({recording.string(), "audio", 3});
    EXPECT_EQ(fs::path(body.localPath).parent_path(), client_->store()->attachments().folder());
    EXPECT_EQ(body.duration, 3);
    EXPECT_EQ(body.attachmentDownloadState, kits::ImDownloadState::downloaded);
    auto message = std::make_shared<kits::ImMessage>();
    message->to = "ann";
    message->bodies = {body};
    client_->asyncSendMessage(message);
    // The transport is given the copy's path as the attachment to send.
    EXPECT_EQ(transport_->sentAttachments.back(), std::vector<std::string>{body.localPath});
}

TEST_F(ImClientTest, MessagesLeftUnsentByAnEarlierSessionFailAtTheNextStartAndResend) {
    const auto delivered = sendText("ann", "answered");
    transport_->deliver(delivered->messageId);
    transport_->receive(incoming("r1", "ann", 1700000000000));
    // Never answered, so the stored row stays delivering.
    const auto hanging = sendText("ann", "never answered");
    const auto id = hanging->messageId;
    ASSERT_EQ(client_->store()->message(id).value()->deliveryState, kits::ImDeliveryState::delivering);

    struct Case {
        const char* name;
        bool killed;  // the process ends mid-send, or the user logs off and in again
    };
    // The logged-off case runs first; its resend leaves the message delivering again, which the
    // killed case then turns to failed.
    for (const Case c : {Case{"logged off and in", false}, Case{"killed", true}}) {
        if (c.killed) {
            client_.reset();  // no log-off: the process is gone
            transport_ = std::make_shared<kits::ScriptedImTransport>();
            client_ = kits::ImClient::create(transport_, root_);
        } else {
            ASSERT_TRUE(client_->logoffWithUnbindDeviceToken(false).succeeded());
        }
        // At each new start the unanswered message reads as failed, while the delivered and
        // received ones keep their state.
        ASSERT_FALSE(client_->loginWithUsername("me")) << c.name;
        const auto stored = client_->store()->message(id).value();
        EXPECT_EQ(stored->deliveryState, kits::ImDeliveryState::failed) << c.name;
        EXPECT_EQ(client_->store()->message(delivered->messageId).value()->deliveryState,
                  kits::ImDeliveryState::delivered) << c.name;
        EXPECT_EQ(client_->store()->message("r1").value()->deliveryState, kits::ImDeliveryState::delivered) << c.name;

        // Failed as any send that failed: it resends and is answered.
        client_->asyncResendMessage(stored);
        // The resend sets delivering in the store and hands the message to the current transport.
        EXPECT_EQ(client_->store()->message(id).value()->deliveryState, kits::ImDeliveryState::delivering) << c.name;
        ASSERT_FALSE(transport_->sent.empty()) << c.name;
        EXPECT_EQ(transport_->sent.back().messageId, id) << c.name;
    }
    // Delivered through the transport in use after the second start.
    transport_->deliver(id);
    EXPECT_EQ(client_->store()->message(id).value()->deliveryState, kits::ImDeliveryState::delivered);
}

// A dictionary nested `depth` levels deep: {"menu": [[[...]]]}.
nlohmann::json nestedExt(std::size_t depth) {
    nlohmann::json inner = nlohmann::json::array();
    // Starting from one empty array, each loop pass adds one array around it. nestedExt(3) gives
    // {"menu": [[]]}: three levels counting the object. Any depth below 3 gives the two levels of
    // {"menu": []}.
    for (std::size_t level = 2; level < depth; ++level) inner = nlohmann::json::array({std::move(inner)});
    return nlohmann::json{{"menu", std::move(inner)}};
}

TEST_F(ImClientTest, AnExtensionNestedTooDeeplyIsNeitherStoredNorSent) {
    const std::size_t deep = 5000;
    // 5000 levels do not fit, while exactly kImMaxExtDepth levels do, so the check lies between
    // the two.
    ASSERT_FALSE(kits::imExtFits(nestedExt(deep)));
    ASSERT_TRUE(kits::imExtFits(nestedExt(kits::kImMaxExtDepth)));

    // Received, alone or in an offline batch: refused; what fits goes on. (Moved, never copied
    // here: copying the deep one is what overflows.)
    auto bomb = incoming("deep1", "ann", 1700000000000);
    // The deep extension comes alone, then in an offline batch beside a message that fits.
    bomb.ext = nestedExt(deep);
    transport_->receive(std::move(bomb));
    auto fits = incoming("fits", "ann", 3);
    fits.ext = nestedExt(kits::kImMaxExtDepth);
    std::vector<kits::ImMessage> batch(2);
    batch[0] = incoming("deep2", "ann", 2);
    batch[0].ext = nestedExt(deep);
    batch[1] = fits;
    transport_->receiveOffline(std::move(batch));
    // The batch is reported with only the message that fits; neither deep message is stored.
    EXPECT_EQ(events_->lines, std::vector<std::string>{"offline 1"});
    EXPECT_FALSE(client_->store()->message("deep1"));
    EXPECT_FALSE(client_->store()->message("deep2"));
    EXPECT_EQ(client_->store()->message("fits").value()->ext, fits.ext);

    // Sent or resent: fails with a clear error, and nothing reaches the store or the relay.
    auto mine = std::make_shared<kits::ImMessage>();
    mine->to = "ann";
    mine->bodies.push_back(kits::ImClient::textBody("hi"));
    mine->ext = nestedExt(deep);
    // Both the send and the resend fail; neither reaches the relay or the store.
    client_->asyncSendMessage(mine);
    client_->asyncResendMessage(mine);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(mine->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_TRUE(transport_->sent.empty());
    EXPECT_FALSE(client_->store()->message(mine->messageId));
    // Each attempt reports storeFailed through didSendMessage, so the same line appears twice
    // after the offline line.
    const std::string failure = "sent " + mine->messageId + " 3 error " + std::to_string(kits::MessagingErrorCode::storeFailed);
    EXPECT_EQ(events_->lines, (std::vector<std::string>{"offline 1", failure, failure}));

    // Nor over a stored message.
    auto stored = client_->store()->message("fits").value();
    stored->ext = nestedExt(deep);
    // The update is refused and the stored ext stays as it was.
    EXPECT_FALSE(client_->updateMessageExt(*stored));
    EXPECT_EQ(client_->store()->message("fits").value()->ext, fits.ext);
}

TEST(MessagingKitChatManager, TheStandInsChatManagerIsTheSharedClient) {
    kits::StandInMessagingKit kit;
    // Compared by address: the kit's chat manager is the very object ImClient::shared() holds.
    EXPECT_EQ(&kit.chatManager(), static_cast<kits::ChatManager*>(kits::ImClient::shared().get()));
}

}  // namespace
