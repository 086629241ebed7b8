// Two chat kits talking through the sandbox's messaging relay over loopback: every body kind both
// ways, delivery states, read acks, the offline batch, refusals through a test switch, a dropped
// poll, and what the relay does with what it must not trust (a named sender, a file name, a size).

#include "sandbox/Database.h"
#include "sandbox/Gateway.h"
#include "sandbox/support/RelayKits.h"
#include "tests/sandbox/support/SandboxClient.h"
#include "tests/sandbox/support/SandboxProgram.h"
#include "net/support/LoopbackServer.h"

#include "BuildPaths.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/OwnSteadyClock.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"
#include "platform/kits/media/CameraStandIn.h"
#include "platform/kits/media/MovieExporter.h"
#include "platform/kits/media/MoviePlayer.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using zt::testing::RelayKit;

constexpr const char* kAnn = RelayKit::ann;
constexpr const char* kBob = RelayKit::bob;
constexpr const char* kPassword = RelayKit::password;

struct Events : kits::ChatManagerDelegate {
    void didSendMessage(const kits::ImMessageRef& m, const std::optional<kits::MessagingError>& e) override {
        sent[m->messageId] = e ? e->code : 0;
        if (e) errors[m->messageId] = e->description;
    }
    void didRefuseMessage(const std::string& id, const std::string&, const kits::MessagingError& e) override {
        refused[id] = e.code;
    }
    void didReceiveMessage(const kits::ImMessageRef& m) override { received.push_back(m); }
    void didReceiveCommandMessage(const kits::ImMessageRef& m) override { commands.push_back(m); }
    void didReceiveOfflineMessages(const std::vector<kits::ImMessageRef>& list) override { offline.push_back(list); }
    void didReceiveReadReceipt(const kits::ImReadReceipt& r) override { receipts.push_back(r); }

    std::map<std::string, int> sent;  // message id -> error code, 0 when delivered
    std::map<std::string, std::string> errors;
    std::map<std::string, int> refused;
    std::vector<kits::ImMessageRef> received;
    std::vector<kits::ImMessageRef> commands;
    std::vector<std::vector<kits::ImMessageRef>> offline;
    std::vector<kits::ImReadReceipt> receipts;
};

struct Kit : RelayKit {
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

class RelayTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-relay-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        gateway_ = RelayKit::gateway();
        ASSERT_TRUE(gateway_->start());
        ASSERT_NE(gateway_->relay(), nullptr);
        ann_ = makeKit("ann");
        bob_ = makeKit("bob");
        login(ann_, kAnn);
        login(bob_, kBob);
    }

    void TearDown() override {
        ann_ = {};
        bob_ = {};
        fnd::RunLoop::main().runUntilIdle();
        gateway_.reset();
        fs::remove_all(root_);
    }

    Kit makeKit(const std::string& folder, std::size_t maxAttachmentBytes = 10u << 20) {
        Kit kit;
        static_cast<RelayKit&>(kit) = RelayKit::create(*gateway_, root_ / folder, maxAttachmentBytes);
        kit.client->addDelegate(kit.events);
        return kit;
    }

    void login(Kit& kit, const std::string& phone) { ASSERT_TRUE(kit.logIn(phone, wait)); }

    static bool wait(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 10); }

    static kits::ImMessageRef send(Kit& kit, const std::string& to, kits::ImMessageBody body) {
        auto message = std::make_shared<kits::ImMessage>();
        message->to = to;
        message->bodies.push_back(std::move(body));
        return kit.client->asyncSendMessage(message);
    }

    static bool settled(const Kit& kit, const kits::ImMessageRef& message) { return kit.events->sent.count(message->messageId) > 0; }

    fs::path writeFile(const std::string& name, const std::string& bytes) {
        const auto path = root_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A raw client of the relay, as any program on the machine could be.
    std::string rawLogin(httplib::Client& http, const std::string& phone) {
        auto reply = http.Post("/im/login", Json{{"username", phone}, {"password", kPassword}}.dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200);
        return reply ? Json::parse(reply->body).value("token", "") : "";
    }

    fs::path root_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    Kit ann_;
    Kit bob_;
};

TEST_F(RelayTest, TextGoesBothWaysWithDeliveryStatesAndReadAcks) {
    const auto hello = send(ann_, kBob, kits::ImClient::textBody("你好"));
    EXPECT_EQ(hello->deliveryState, kits::ImDeliveryState::delivering);
    ASSERT_TRUE(wait([&] { return settled(ann_, hello) && !bob_.events->received.empty(); }));
    EXPECT_EQ(ann_.events->sent[hello->messageId], 0);
    EXPECT_EQ(hello->deliveryState, kits::ImDeliveryState::delivered);
    EXPECT_EQ(ann_.client->store()->message(hello->messageId).value()->deliveryState, kits::ImDeliveryState::delivered);

    const auto got = bob_.events->received.front();
    EXPECT_EQ(got->from, kAnn);
    EXPECT_EQ(got->conversationChatter, kAnn);
    EXPECT_EQ(got->bodies.at(0).text, "你好");
    EXPECT_NE(got->messageId, hello->messageId) << "the relay names messages";
    EXPECT_GT(got->timestamp, 0);

    bob_.client->sendReadAck(got);
    ASSERT_TRUE(wait([&] { return !ann_.events->receipts.empty(); }));
    EXPECT_EQ(ann_.events->receipts[0].chatId, hello->messageId);
    EXPECT_EQ(ann_.events->receipts[0].from, kBob);
    EXPECT_TRUE(ann_.client->store()->message(hello->messageId).value()->isReadAcked);

    const auto answer = send(bob_, kAnn, kits::ImClient::textBody("在的"));
    ASSERT_TRUE(wait([&] { return settled(bob_, answer) && !ann_.events->received.empty(); }));
    EXPECT_EQ(ann_.events->received[0]->bodies.at(0).text, "在的");
    EXPECT_EQ(ann_.events->received[0]->from, kBob);
}

TEST_F(RelayTest, ARefusingSwitchFailsTheMessageWithCode1014) {
    ASSERT_TRUE(gateway_->relay()->setSwitch("im.send", sandbox::TestSwitch::refuse("消息中含有不允许发送的内容").forNext(1)));
    const auto refused = send(ann_, kBob, kits::ImClient::textBody("refused"));
    ASSERT_TRUE(wait([&] { return settled(ann_, refused); }));
    EXPECT_EQ(ann_.events->sent[refused->messageId], 1014);
    EXPECT_EQ(ann_.events->refused[refused->messageId], 1014);
    EXPECT_EQ(refused->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_EQ(ann_.client->store()->message(refused->messageId).value()->deliveryState, kits::ImDeliveryState::failed);

    // Sent again, it goes through.
    ann_.events->sent.clear();
    ann_.client->asyncResendMessage(refused);
    ASSERT_TRUE(wait([&] { return settled(ann_, refused); }));
    EXPECT_EQ(ann_.events->sent[refused->messageId], 0);
    ASSERT_TRUE(wait([&] { return !bob_.events->received.empty(); }));
    ASSERT_EQ(bob_.events->received.size(), 1u);
    EXPECT_EQ(bob_.events->received[0]->bodies.at(0).text, "refused");
}

TEST_F(RelayTest, AMessageWhoseAnswerWasLostIsNotPassedOnTwice) {
    // The relay takes the message, then the connection drops before the answer (as if it had).
    const auto message = send(ann_, kBob, kits::ImClient::textBody("once"));
    ASSERT_TRUE(wait([&] { return settled(ann_, message) && !bob_.events->received.empty(); }));
    ann_.events->sent.clear();
    ann_.client->asyncResendMessage(message);
    ASSERT_TRUE(wait([&] { return settled(ann_, message); }));
    EXPECT_EQ(ann_.events->sent[message->messageId], 0);
    send(ann_, kBob, kits::ImClient::textBody("after"));
    ASSERT_TRUE(wait([&] { return bob_.events->received.size() >= 2; }));
    std::vector<std::string> texts;
    for (const auto& m : bob_.events->received) texts.push_back(m->bodies.at(0).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"once", "after"}));
}

TEST_F(RelayTest, WhatArrivedWhileAwayComesAsTheOfflineBatchInOrder) {
    bob_.client->logoffWithUnbindDeviceToken(false);
    ASSERT_FALSE(bob_.transport->isConnected());
    std::vector<kits::ImMessageRef> sent;
    for (const char* text : {"one", "two", "three"}) sent.push_back(send(ann_, kBob, kits::ImClient::textBody(text)));
    ASSERT_TRUE(wait([&] { return ann_.events->sent.size() == 3; }));

    // A kit on a new device (a new store) logs in as the same user.
    Kit again = makeKit("bob-again");
    login(again, kBob);
    ASSERT_TRUE(wait([&] { return !again.events->offline.empty(); }));
    ASSERT_EQ(again.events->offline.size(), 1u);
    std::vector<std::string> texts;
    for (const auto& m : again.events->offline[0]) texts.push_back(m->bodies.at(0).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(again.events->received.empty());

    // Once a later poll has shown them seen, they are not offered again, not even to another device.
    send(ann_, kBob, kits::ImClient::textBody("live"));
    ASSERT_TRUE(wait([&] { return !again.events->received.empty(); }));
    EXPECT_EQ(again.events->received[0]->bodies.at(0).text, "live");
    again.client->logoffWithUnbindDeviceToken(false);
    Kit third = makeKit("bob-third");
    login(third, kBob);
    send(ann_, kBob, kits::ImClient::textBody("four"));
    ASSERT_TRUE(wait([&] {
        return std::any_of(third.events->received.begin(), third.events->received.end(),
                           [](const auto& m) { return m->bodies.at(0).text == "four"; });
    }));
    for (const auto& batch : third.events->offline) {
        for (const auto& m : batch) EXPECT_EQ(m->bodies.at(0).text, "live") << "only what the last device may not have confirmed";
    }
}

TEST_F(RelayTest, ANewLogInEndsTheUsersSessionBefore) {
    Kit other = makeKit("bob-other");
    login(other, kBob);
    ASSERT_TRUE(wait([&] { return !bob_.transport->isConnected(); })) << "the first device stops polling";
    send(ann_, kBob, kits::ImClient::textBody("to the new device"));
    ASSERT_TRUE(wait([&] { return !other.events->received.empty(); }));
    EXPECT_TRUE(bob_.events->received.empty());
}

TEST_F(RelayTest, ADroppedOrEmptiedPollLosesAndRepeatsNothing) {
    // Each switch hits a poll that carries a message; the kit asks again with the same cursor.
    const sandbox::TestSwitch switches[] = {sandbox::TestSwitch::drop(), sandbox::TestSwitch::emptyList(),
                                            sandbox::TestSwitch::drop(), sandbox::TestSwitch::emptyList()};
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(gateway_->relay()->setSwitch("im.poll", switches[i].forNext(1)));
        const std::string text = "message " + std::to_string(i);
        texts.push_back(text);
        send(ann_, kBob, kits::ImClient::textBody(text));
        ASSERT_TRUE(wait([&] { return bob_.events->received.size() == static_cast<std::size_t>(i + 1); }));
        EXPECT_TRUE(gateway_->relay()->switches().empty()) << "the switch hit a poll";
    }
    // Time for anything sent twice to arrive.
    send(ann_, kBob, kits::ImClient::textBody("end"));
    ASSERT_TRUE(wait([&] { return bob_.events->received.size() >= 5; }));
    texts.push_back("end");
    std::vector<std::string> got;
    for (const auto& m : bob_.events->received) got.push_back(m->bodies.at(0).text);
    EXPECT_EQ(got, texts);
    EXPECT_EQ(bob_.client->conversationForChatter(kAnn, 0)->messagesCount(), 5);
}

TEST_F(RelayTest, TheSenderIsTheTokensUserWhateverTheRequestSays) {
    httplib::Client http(gateway_->relay()->baseUrl());
    const std::string token = rawLogin(http, kAnn);
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    const Json forged{{"from", kBob}, {"to", kBob}, {"bodies", Json::array({Json{{"type", 1}, {"text", "forged"}}})}};
    auto reply = http.Post("/im/messages", auth, forged.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    ASSERT_TRUE(wait([&] { return !bob_.events->received.empty(); }));
    EXPECT_EQ(bob_.events->received[0]->from, kAnn);

    // Without a token, or with a wrong password, nothing is taken.
    reply = http.Post("/im/messages", forged.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 401);
    reply = http.Post("/im/login", Json{{"username", kAnn}, {"password", "wrong"}}.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 401);
}

TEST_F(RelayTest, EveryBodyKindTravelsBothWaysWithItsFiles) {
    const auto picture = gfx::Picture::draw({40, 30}, 1.0, [](gfx::Painter& p) { p.fillRect({{0, 0}, {40, 30}}, gfx::Color{200, 30, 30, 255}); });
    ASSERT_TRUE(picture);
    // Two seconds of a 440 Hz tone, recorded as the chat records voice.
    std::vector<std::int16_t> tone(kits::AmrCodec::sampleRate * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / 8000));
    const std::string amr = kits::AmrCodec::encode(tone);
    const std::string video = std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(2000, 'v');
    const auto amrPath = writeFile("voice.amr", amr);
    const auto videoPath = writeFile("clip.mp4", video);

    for (auto [from, to, toName] : {std::tuple{&ann_, &bob_, kBob}, std::tuple{&bob_, &ann_, kAnn}}) {
        SCOPED_TRACE(toName);
        auto& sender = *from;
        auto& receiver = *to;
        receiver.events->received.clear();
        receiver.events->commands.clear();
        send(sender, toName, sender.client->imageBody(*picture, "pic.jpg", nullptr));
        send(sender, toName, sender.client->voiceBody({amrPath.string(), "voice.amr", 2}));
        send(sender, toName, sender.client->videoBody({videoPath.string(), "clip.mp4"}));
        send(sender, toName, kits::ImClient::locationBody(31.2304, 121.4737, "上海市黄浦区"));
        kits::ImMessageBody command;
        command.type = kits::ImBodyType::command;
        command.text = "refresh";
        send(sender, toName, command);
        ASSERT_TRUE(wait([&] { return receiver.events->received.size() == 4 && receiver.events->commands.size() == 1; }));

        std::map<int, kits::ImMessageRef> byType;
        for (const auto& m : receiver.events->received) byType[m->bodies.at(0).type] = m;
        EXPECT_EQ(receiver.events->commands[0]->bodies.at(0).text, "refresh");
        const auto& place = byType.at(kits::ImBodyType::location)->bodies.at(0);
        EXPECT_DOUBLE_EQ(place.latitude, 31.2304);
        EXPECT_DOUBLE_EQ(place.longitude, 121.4737);
        EXPECT_EQ(place.address, "上海市黄浦区");
        EXPECT_EQ(byType.at(kits::ImBodyType::voice)->bodies.at(0).duration, 2);
        EXPECT_EQ(byType.at(kits::ImBodyType::image)->bodies.at(0).size, (kits::ImSize{40, 30}));

        const std::map<int, std::string> expected{{kits::ImBodyType::voice, amr}, {kits::ImBodyType::video, video}};
        for (int type : {kits::ImBodyType::image, kits::ImBodyType::voice, kits::ImBodyType::video}) {
            SCOPED_TRACE(type);
            const auto message = byType.at(type);
            bool done = false;
            std::optional<kits::MessagingError> error;
            receiver.client->asyncFetchMessage(message, [&](const kits::ImMessageRef&, const std::optional<kits::MessagingError>& e) {
                error = e;
                done = true;
            });
            ASSERT_TRUE(wait([&] { return done; }));
            ASSERT_FALSE(error) << error->description;
            std::ifstream in(message->bodies[0].localPath, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (expected.count(type)) {
                EXPECT_EQ(bytes, expected.at(type));
            } else {
                EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xd8")) << "a JPEG";
            }
            if (type == kits::ImBodyType::voice) {
                const auto samples = kits::AmrCodec::decode(bytes);
                ASSERT_TRUE(samples);
                EXPECT_EQ(samples->size(), tone.size()) << "the voice plays as long as it was recorded";
            }
        }
        bool thumbnailDone = false;
        receiver.client->asyncFetchMessageThumbnail(byType.at(kits::ImBodyType::image), [&](auto&, auto& e) {
            EXPECT_FALSE(e);
            thumbnailDone = true;
        });
        ASSERT_TRUE(wait([&] { return thumbnailDone; }));
    }
}

TEST_F(RelayTest, ARecordedMovieIsConvertedSentReceivedShownByItsPosterAndPlayed) {
    // The camera's movie, converted for sending as the chat screen does.
    const auto recorded = root_ / "camera.mov";
    ASSERT_FALSE(kits::CameraStandIn::recordMovie(recorded, {.width = 320, .height = 240, .seconds = 2, .frameRate = 15}));
    kits::MovieExporter exporter;
    std::optional<fs::path> converted;
    bool exported = false;
    exporter.exportToMp4(recorded, std::chrono::seconds(60), [&](auto output, auto error) {
        EXPECT_FALSE(error) << error.value_or("");
        converted = output;
        exported = true;
    });
    ASSERT_TRUE(wait([&] { return exported; }));
    ASSERT_TRUE(converted);
    EXPECT_EQ(*converted, root_ / "camera.mp4");

    auto body = ann_.client->videoBody({converted->string(), "video.mp4"});
    EXPECT_EQ(body.size, (kits::ImSize{320, 240}));
    EXPECT_EQ(body.thumbnailSize, (kits::ImSize{200, 150}));
    EXPECT_EQ(body.thumbnailDownloadState, kits::ImDownloadState::downloaded);
    const auto sent = send(ann_, kBob, body);
    ASSERT_TRUE(wait([&] { return settled(ann_, sent) && !bob_.events->received.empty(); }));
    EXPECT_EQ(ann_.events->sent[sent->messageId], 0);

    const auto got = bob_.events->received.front();
    const auto& video = got->bodies.at(0);
    EXPECT_EQ(video.type, kits::ImBodyType::video);
    EXPECT_EQ(video.displayName, "video.mp4");
    EXPECT_EQ(video.size, (kits::ImSize{320, 240}));
    EXPECT_EQ(video.thumbnailDownloadState, kits::ImDownloadState::notStarted);

    // The bubble's poster: the thumbnail, fetched as the chat screen fetches it.
    bool thumbnailDone = false;
    bob_.client->asyncFetchMessageThumbnail(got, [&](auto&, auto& e) {
        EXPECT_FALSE(e);
        thumbnailDone = true;
    });
    ASSERT_TRUE(wait([&] { return thumbnailDone; }));
    const auto poster = gfx::Picture::fromFile(got->bodies[0].thumbnailLocalPath);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->size(), (gfx::Size{200, 150}));
    const auto square = poster->pixel(12, 75);  // the first picture: the yellow square on the left
    EXPECT_GT(square.r, 0.7);
    EXPECT_LT(square.b, 0.4);

    // Tapped: the movie is fetched and plays.
    bool movieDone = false;
    bob_.client->asyncFetchMessage(got, [&](auto&, auto& e) {
        EXPECT_FALSE(e);
        movieDone = true;
    });
    ASSERT_TRUE(wait([&] { return movieDone; }));
    EXPECT_EQ(got->bodies[0].attachmentDownloadState, kits::ImDownloadState::downloaded);
    auto speaker = std::make_shared<kits::ScriptedAudioOutput>();
    auto player = kits::MoviePlayer::create(got->bodies[0].localPath, speaker);
    player->setMovieSourceType(kits::MovieSourceType::file);
    ASSERT_TRUE(player->prepareToPlay()) << player->error().value_or("");
    player->play();
    ASSERT_TRUE(wait([&] { return player->hasSound() || player->error(); })) << "opened, and its sound decoded, off the main loop";
    ASSERT_TRUE(player->isPreparedToPlay()) << player->error().value_or("");
    EXPECT_EQ(player->naturalSize(), (gfx::Size{320, 240}));
    EXPECT_EQ(player->playbackState(), kits::MoviePlaybackState::playing);
    EXPECT_EQ(speaker->pull(800), 800u);
    ASSERT_TRUE(player->currentPicture());
    EXPECT_EQ(player->currentPicture()->size(), (gfx::Size{320, 240}));
}

TEST_F(RelayTest, AnAttachmentNamedOutsideTheFolderIsStoredUnderAKitMadeName) {
    httplib::Client http(gateway_->relay()->baseUrl());
    const httplib::Headers auth{{"Authorization", "Bearer " + rawLogin(http, kAnn)}};
    auto uploaded = http.Post("/im/files", auth, "#!AMR\nbytes", "application/octet-stream");
    ASSERT_TRUE(uploaded && uploaded->status == 200);
    const std::string id = Json::parse(uploaded->body).value("id", "");

    // A path of the relay's file names that is not one of its ids is refused outright.
    Json escaping{{"to", kBob}, {"bodies", Json::array({Json{{"type", 5}, {"remotePath", "../../etc/passwd"}}})}};
    auto reply = http.Post("/im/messages", auth, escaping.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);

    Json named{{"to", kBob},
               {"bodies", Json::array({Json{{"type", 5}, {"displayName", "../../../evil.amr"}, {"remotePath", id}, {"duration", 1}}})}};
    reply = http.Post("/im/messages", auth, named.dump(), "application/json");
    ASSERT_TRUE(reply && reply->status == 200);
    ASSERT_TRUE(wait([&] { return !bob_.events->received.empty(); }));
    const auto message = bob_.events->received[0];
    bool done = false;
    bob_.client->asyncFetchMessage(message, [&](auto&, auto& e) {
        EXPECT_FALSE(e);
        done = true;
    });
    ASSERT_TRUE(wait([&] { return done; }));
    const fs::path local = message->bodies[0].localPath;
    EXPECT_EQ(local.parent_path(), bob_.client->store()->attachments().folder());
    EXPECT_EQ(local.filename().string().find("evil"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "evil.amr"));
}

TEST_F(RelayTest, AnOversizedAttachmentIsRefusedWithAClearError) {
    // The kit refuses before sending anything.
    Kit small = makeKit("small", 1000);
    login(small, kAnn);
    const auto big = writeFile("big.mp4", std::string(1001, 'v'));
    const auto message = send(small, kBob, small.client->videoBody({big.string(), "big.mp4"}));
    ASSERT_TRUE(wait([&] { return settled(small, message); }));
    EXPECT_EQ(message->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_NE(small.events->errors[message->messageId].find("attachment too large"), std::string::npos)
        << small.events->errors[message->messageId];

    // The relay refuses what is larger than its own cap, whoever sends it.
    httplib::Client http(gateway_->relay()->baseUrl());
    const httplib::Headers auth{{"Authorization", "Bearer " + rawLogin(http, kAnn)}};
    const auto reply = http.Post("/im/files", auth, std::string((10u << 20) + 1, 'x'), "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_NE(reply->body.find("attachment too large"), std::string::npos) << reply->body;
}

TEST_F(RelayTest, ARobotAnswersATextWithItsMenu) {
    ASSERT_FALSE(ann_.client->robotList().empty());
    const std::string robot = ann_.client->robotList()[0].username;
    send(ann_, robot, kits::ImClient::textBody("你好"));
    ASSERT_TRUE(wait([&] { return !ann_.events->received.empty(); }));
    const auto menu = ann_.events->received[0];
    EXPECT_EQ(menu->from, robot);
    ASSERT_TRUE(menu->ext);
    EXPECT_TRUE(menu->ext->contains("em_robot_message"));
    const auto& choice = (*menu->ext)["msgtype"]["choice"];
    EXPECT_FALSE(choice.value("title", "").empty());
    EXPECT_GE(choice["list"].size(), 2u);
}

struct CallListener : kits::ImTransportListener {
    void transportDidSend(const std::string&, const std::optional<kits::MessagingError>&, std::optional<std::int64_t>) override {}
    void transportDidReceive(kits::ImMessage) override {}
    void transportDidReceiveOffline(std::vector<kits::ImMessage>) override {}
    void transportDidReceiveReadAck(const kits::ImReadReceipt&) override {}
    void transportDidUpdateRobots(std::vector<kits::ImRobot>) override {}
    void transportDidReceiveCallSignal(const kits::ImCallSignal& signal) override { signals.push_back(signal); }
    std::vector<kits::ImCallSignal> signals;
};

TEST_F(RelayTest, CallSignalsPassBetweenTheTwoPartiesOnly) {
    auto callerListener = std::make_shared<CallListener>();
    auto calleeListener = std::make_shared<CallListener>();
    kits::RelayImTransport::Config config{gateway_->relay()->baseUrl(), kPassword, 5, 10u << 20};
    auto caller = kits::RelayImTransport::create(config);
    auto callee = kits::RelayImTransport::create(config);
    caller->setListener(callerListener);
    callee->setListener(calleeListener);
    // The chat kits of the fixture log off first: one poll per user at a time.
    ann_.client->logoffWithUnbindDeviceToken(false);
    bob_.client->logoffWithUnbindDeviceToken(false);
    caller->connect(kAnn);
    callee->connect(kBob);
    ASSERT_TRUE(wait([&] { return caller->hasCaughtUp() && callee->hasCaughtUp(); }));

    std::optional<std::string> callId;
    caller->offerCall(kBob, 1, 40000, [&](auto id, auto error) {
        EXPECT_FALSE(error);
        callId = id;
    });
    ASSERT_TRUE(wait([&] { return callId && !calleeListener->signals.empty(); }));
    const auto offer = calleeListener->signals[0];
    EXPECT_EQ(offer.action, "offer");
    EXPECT_EQ(offer.callId, *callId);
    EXPECT_EQ(offer.from, kAnn);
    EXPECT_EQ(offer.callType, 1);
    EXPECT_EQ(offer.mediaPort, 40000);

    // Only the callee answers.
    std::optional<kits::MessagingError> refused;
    bool done = false;
    caller->answerCall(*callId, 40002, [&](auto, auto error) {
        refused = error;
        done = true;
    });
    ASSERT_TRUE(wait([&] { return done; }));
    EXPECT_TRUE(refused);

    callee->answerCall(*callId, 40001, [](auto, auto error) { EXPECT_FALSE(error); });
    ASSERT_TRUE(wait([&] { return !callerListener->signals.empty(); }));
    EXPECT_EQ(callerListener->signals[0].action, "answer");
    EXPECT_EQ(callerListener->signals[0].mediaPort, 40001);

    callee->endCall(*callId, 3, [](auto, auto error) { EXPECT_FALSE(error); });
    ASSERT_TRUE(wait([&] { return callerListener->signals.size() == 2; }));
    EXPECT_EQ(callerListener->signals[1].action, "end");
    EXPECT_EQ(callerListener->signals[1].reason, 3);

    // An ended call is gone.
    done = false;
    caller->endCall(*callId, 0, [&](auto, auto error) {
        refused = error;
        done = true;
    });
    ASSERT_TRUE(wait([&] { return done; }));
    EXPECT_TRUE(refused);
}


// --- what the relay keeps, and its bounds ---

// A client of the relay as any program on the machine could be, one session.
struct Raw {
    explicit Raw(int port) : http("127.0.0.1", port) {
        http.set_connection_timeout(5);
        http.set_read_timeout(20);
    }

    // The log-in's status; the token is kept when it succeeds.
    int logIn(const std::string& phone, const std::string& password = kPassword) {
        auto reply = http.Post("/im/login", Json{{"username", phone}, {"password", password}}.dump(), "application/json");
        if (!reply) return 0;
        if (reply->status == 200) token = Json::parse(reply->body).value("token", "");
        lastBody = reply->body;
        return reply->status;
    }

    // The status of a POST (0 when there was no answer); its body in lastBody.
    int post(const std::string& path, const std::string& body, const std::string& type = "application/json") {
        auto reply = http.Post(path, {{"Authorization", "Bearer " + token}}, body, type);
        lastBody = reply ? reply->body : "";
        return reply ? reply->status : 0;
    }

    int sendText(const std::string& to, const std::string& text, const std::string& clientId) {
        return post("/im/messages", Json{{"to", to}, {"clientId", clientId}, {"bodies", Json::array({Json{{"type", 1}, {"text", text}}})}}.dump());
    }

    // One poll answered at once; an empty object when there was no answer.
    Json poll(std::int64_t cursor) {
        auto reply = http.Get("/im/poll?cursor=" + std::to_string(cursor) + "&wait=0", {{"Authorization", "Bearer " + token}});
        if (!reply || reply->status != 200) return Json::object();
        return Json::parse(reply->body);
    }

    // Every message event waiting, page by page, and the cursor reached.
    std::vector<Json> drain(std::int64_t& cursor, int* pages = nullptr) {
        std::vector<Json> events;
        for (int page = 0; page < 1000; ++page) {
            const Json answer = poll(cursor);
            if (answer.empty()) break;
            for (const Json& event : answer["events"]) events.push_back(event);
            cursor = answer.value("cursor", cursor);
            if (pages) ++*pages;
            if (!answer.value("more", false)) break;
        }
        return events;
    }

    httplib::Client http;
    std::string token;
    std::string lastBody;
};

std::vector<std::string> textsOf(const std::vector<Json>& events, const std::string& type = "message") {
    std::vector<std::string> texts;
    for (const Json& event : events) {
        if (event.value("type", "") == type) texts.push_back(event["message"]["bodies"][0].value("text", ""));
    }
    return texts;
}

// A gateway of the fixture's own making (bounds, a store on disk), started and stopped by the test.
class RelayStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zitong-relay-store-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }

    void TearDown() override {
        kits_.clear();
        fnd::RunLoop::main().runUntilIdle();
        gateway_.reset();
        fs::remove_all(root_);
    }

    sandbox::Options options(bool onDisk = false) const {
        sandbox::Options o;
        o.gatewayPort = 0;
        o.invitePagePort = -1;
        o.relayPort = 0;
        if (onDisk) o.database = (root_ / "data.sqlite").string();
        return o;
    }

    void start(const sandbox::Options& o) {
        gateway_ = std::make_unique<sandbox::Gateway>(o);
        ASSERT_TRUE(gateway_->start());
        ASSERT_NE(gateway_->relay(), nullptr);
    }

    int port() const { return gateway_->relay()->port(); }

    // The sandbox stopped and started again on the relay's port, with its store on disk or a new one.
    void restart(bool onDisk) {
        const int relayPort = port();
        gateway_.reset();
        auto o = options(onDisk);
        o.relayPort = relayPort;
        start(o);
    }

    Kit& kit(const std::string& folder) {
        kits_.push_back(std::make_unique<Kit>());
        Kit& kit = *kits_.back();
        static_cast<RelayKit&>(kit) = RelayKit::create(*gateway_, root_ / folder);
        kit.client->addDelegate(kit.events);
        return kit;
    }

    static bool wait(const std::function<bool()>& done, double seconds = 10) { return fnd::RunLoop::main().runUntil(done, seconds); }

    // Every text the kit was shown, live or in an offline batch, in the order it was shown.
    static std::vector<std::string> shown(const Kit& kit) {
        std::vector<std::string> texts;
        for (const auto& batch : kit.events->offline)
            for (const auto& m : batch) texts.push_back(m->bodies.at(0).text);
        for (const auto& m : kit.events->received) texts.push_back(m->bodies.at(0).text);
        return texts;
    }

    fs::path root_;
    std::unique_ptr<sandbox::Gateway> gateway_;
    std::vector<std::unique_ptr<Kit>> kits_;
};

TEST_F(RelayStoreTest, AFullQueueRefusesTheNewMessageAndKeepsEveryAcknowledgedOne) {
    auto o = options();
    o.relayLimits.queuedEvents = 3;
    start(o);
    Kit& ann = kit("ann");
    ASSERT_TRUE(ann.logIn(kAnn, [](const auto& done) { return wait(done); }));
    std::vector<kits::ImMessageRef> sent;
    for (const char* text : {"one", "two", "three", "four"}) {
        auto message = std::make_shared<kits::ImMessage>();
        message->to = kBob;
        message->bodies.push_back(kits::ImClient::textBody(text));
        sent.push_back(ann.client->asyncSendMessage(message));
        ASSERT_TRUE(wait([&] { return ann.events->sent.count(sent.back()->messageId) > 0; }));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ann.events->sent[sent[i]->messageId], 0) << i;
    const auto& refused = sent[3];
    EXPECT_EQ(refused->deliveryState, kits::ImDeliveryState::failed);
    EXPECT_NE(ann.events->errors[refused->messageId].find("too many messages waiting"), std::string::npos)
        << ann.events->errors[refused->messageId];

    // Bob finds the three acknowledged ones; then the refused one goes when sent again.
    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"one", "two", "three"}));
    // Bob's kit has caught up once the batch is in; the relay counts it taken only when his next poll
    // says so, which may come a moment later: until then the queue is still full and a resend fails
    // again, as it should, and can be sent once more.
    for (int attempt = 0; attempt < 50; ++attempt) {
        ann.events->sent.clear();
        ann.client->asyncResendMessage(refused);
        ASSERT_TRUE(wait([&] { return ann.events->sent.count(refused->messageId) > 0; }));
        if (ann.events->sent[refused->messageId] == 0) break;
        fnd::RunLoop::main().runUntil([] { return false; }, 0.1);
    }
    EXPECT_EQ(ann.events->sent[refused->messageId], 0);
    ASSERT_TRUE(wait([&] { return bob.events->received.size() == 1; }));
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(RelayStoreTest, EachBoundOfTheQueueRefusesWithAClearErrorAndDropsNothing) {
    struct Case {
        const char* name;
        std::size_t queuedEvents;
        std::size_t waitingBytes;
    };
    // A message event of a short text takes about 200 bytes.
    for (const Case& c : {Case{"events", 2, 1u << 20}, Case{"bytes", 1000, 500}}) {
        SCOPED_TRACE(c.name);
        auto o = options();
        o.relayLimits.queuedEvents = c.queuedEvents;
        o.relayLimits.waitingBytes = c.waitingBytes;
        start(o);
        Raw ann(port());
        ASSERT_EQ(ann.logIn(kAnn), 200);
        ASSERT_EQ(ann.sendText(kBob, "first", "c1"), 200);
        ASSERT_EQ(ann.sendText(kBob, "second", "c2"), 200);
        EXPECT_EQ(ann.sendText(kBob, "third", "c3"), 429);
        EXPECT_NE(ann.lastBody.find("too many messages waiting"), std::string::npos) << ann.lastBody;
        // The refusal is per receiver: Ann's own queue takes Bob's message.
        Raw bob(port());
        ASSERT_EQ(bob.logIn(kBob), 200);
        EXPECT_EQ(bob.sendText(kAnn, "to ann", "b1"), 200);
        std::int64_t cursor = 0;
        EXPECT_EQ(textsOf(bob.drain(cursor)), (std::vector<std::string>{"first", "second"}));
        // Taken, they make room.
        bob.poll(cursor);
        EXPECT_EQ(ann.sendText(kBob, "third", "c3"), 200);
        EXPECT_EQ(textsOf(bob.drain(cursor)), (std::vector<std::string>{"third"}));
        gateway_.reset();
    }
}

TEST_F(RelayStoreTest, AnyBacklogComesInBoundedPagesAndReachesTheKit) {
    start(options());
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    // More than 10 MB waits for Bob: more than one answer of the kit's could hold.
    const int count = 170;
    for (int i = 0; i < count; ++i) {
        const std::string text = fmt::format("{:04}", i) + std::string(63000, 'x');
        ASSERT_EQ(ann.sendText(kBob, text, "big" + std::to_string(i)), 200) << i << ann.lastBody;
    }

    // A raw poll gets a page of at most the bound (one event more at most), and is told there is more.
    Raw peek(port());
    ASSERT_EQ(peek.logIn(kBob), 200);
    auto reply = peek.http.Get("/im/poll?cursor=0&wait=0", {{"Authorization", "Bearer " + peek.token}});
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    EXPECT_LE(reply->body.size(), sandbox::RelayLimits{}.pageBytes + 64000);
    const Json page = Json::parse(reply->body);
    EXPECT_TRUE(page.value("more", false));
    EXPECT_GT(page["events"].size(), 0u);

    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done, 60); }));
    const auto texts = shown(bob);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(texts[i].substr(0, 4), fmt::format("{:04}", i));
    EXPECT_GT(bob.events->offline.size(), 1u) << "the batch came in pages";
}

TEST_F(RelayStoreTest, AttachmentsLiveOnDiskWithinEachUsersBound) {
    auto o = options(true);
    o.relayLimits.attachmentBytes = 3000;
    start(o);
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ann.post("/im/files", std::string(1000, static_cast<char>('a' + i)), "application/octet-stream"), 200);
        ids.push_back(Json::parse(ann.lastBody).value("id", ""));
    }
    EXPECT_EQ(ann.post("/im/files", "x", "application/octet-stream"), 507);
    EXPECT_NE(ann.lastBody.find("at most 3000 bytes"), std::string::npos) << ann.lastBody;
    // Another user's bound is his own.
    Raw bob(port());
    ASSERT_EQ(bob.logIn(kBob), 200);
    EXPECT_EQ(bob.post("/im/files", std::string(1000, 'b'), "application/octet-stream"), 200);

    // The bytes are a file named by the relay's id beside the sandbox's data, and come back whole.
    const auto file = root_ / "data-relay-files" / ids[1];
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 1000u);
    auto back = ann.http.Get("/im/files/" + ids[1], {{"Authorization", "Bearer " + ann.token}});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->body, std::string(1000, 'b'));
}

TEST_F(RelayStoreTest, ARestartLosesNothingAcknowledgedAndKeepsTokensAndFiles) {
    start(options(true));
    const int relayPort = port();
    Raw ann(relayPort);
    ASSERT_EQ(ann.logIn(kAnn), 200);
    std::string firstId;
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_EQ(ann.sendText(kBob, text, text), 200);
        if (firstId.empty()) firstId = Json::parse(ann.lastBody).value("id", "");
    }
    ASSERT_EQ(ann.post("/im/files", "attached", "application/octet-stream"), 200);
    const std::string fileId = Json::parse(ann.lastBody).value("id", "");
    restart(true);
    // Ann's token still holds; a message sent again after the restart is still not passed on twice.
    EXPECT_EQ(ann.sendText(kBob, "one", "one"), 200);
    EXPECT_EQ(Json::parse(ann.lastBody).value("id", ""), firstId);
    EXPECT_EQ(ann.sendText(kBob, "four", "four"), 200);
    auto file = ann.http.Get("/im/files/" + fileId, {{"Authorization", "Bearer " + ann.token}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "attached");

    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(RelayStoreTest, AKitLogsInAgainWhenTheRelayNoLongerKnowsItsSession) {
    start(options());
    const int relayPort = port();
    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));

    // The relay comes back without its data (a store deleted): Bob's token means nothing to it.
    restart(false);
    Raw ann(relayPort);
    ASSERT_EQ(ann.logIn(kAnn), 200);
    ASSERT_EQ(ann.sendText(kBob, "while you were away", "w1"), 200);

    ASSERT_TRUE(wait([&] { return !bob.events->offline.empty(); }, 30)) << "the kit logged in again and took what waited";
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"while you were away"}));
    EXPECT_TRUE(bob.transport->isConnected());
    // And it goes on as usual, both ways.
    ASSERT_EQ(ann.sendText(kBob, "live", "w2"), 200);
    ASSERT_TRUE(wait([&] { return bob.events->received.size() == 1; }));
    auto reply = std::make_shared<kits::ImMessage>();
    reply->to = kAnn;
    reply->bodies.push_back(kits::ImClient::textBody("back"));
    bob.client->asyncSendMessage(reply);
    ASSERT_TRUE(wait([&] { return bob.events->sent.count(reply->messageId) > 0; }));
    EXPECT_EQ(bob.events->sent[reply->messageId], 0);
}

TEST_F(RelayStoreTest, WhileTheRelayIsAwayTheKitTriesAgainOnTheClock) {
    start(options());
    const int relayPort = port();
    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));
    // From here the kit's pauses run on the test's clock.
    struct ClockGuard {
        ~ClockGuard() { fnd::setClock(nullptr); }
    } guard;
    fnd::setClock(std::make_shared<fnd::ManualClock>());

    restart(false);
    Raw ann(relayPort);
    ASSERT_EQ(ann.logIn(kAnn), 200);
    ASSERT_EQ(ann.sendText(kBob, "waited", "w1"), 200);
    // The kit's first log-in again goes unanswered, as if the relay were still busy.
    ASSERT_TRUE(gateway_->relay()->setSwitch("im.login", sandbox::TestSwitch::drop().forNext(1)));

    ASSERT_TRUE(wait([&] {
        fnd::RunLoop::main().advance(1);
        return !bob.events->offline.empty();
    }, 30));
    EXPECT_TRUE(gateway_->relay()->switches().empty()) << "a failed log-in was tried again";
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"waited"}));
}

TEST_F(RelayStoreTest, ASessionEndedByANewerLogInIsNotTakenBack) {
    start(options());
    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));
    Raw other(port());
    ASSERT_EQ(other.logIn(kBob), 200);
    ASSERT_TRUE(wait([&] { return !bob.transport->isConnected() && !bob.transport->isLoggingIn(); }));
    // Had the first device logged in again, the second one's session would be gone.
    fnd::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(bob.transport->isConnected());
    EXPECT_EQ(other.post("/im/acks", Json{{"id", "none"}}.dump()), 404) << "still logged in";
}

TEST_F(RelayStoreTest, AFloodOfLogInsLeavesEveryOtherRequestServed) {
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    int working = 0;
    auto o = options();
    o.duringPasswordWork = [&] {
        std::unique_lock lock(mutex);
        ++working;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return !hold; });
        --working;
    };
    start(o);
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    {
        std::lock_guard lock(mutex);
        hold = true;
    }
    // More log-ins than the server has workers, each stuck in its password check.
    std::vector<std::thread> flood;
    std::vector<int> statuses(40);
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        flood.emplace_back([&, i] { statuses[i] = Raw(port()).logIn("1390000" + fmt::format("{:04}", i), "wrong"); });
    }
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return working > 0; });
    }
    // Meanwhile a logged-in user is served.
    Raw quick(port());
    quick.token = ann.token;
    quick.http.set_read_timeout(5);
    EXPECT_EQ(quick.sendText(kBob, "served", "s1"), 200);
    {
        std::lock_guard lock(mutex);
        hold = false;
    }
    changed.notify_all();
    for (auto& t : flood) t.join();
    for (int status : statuses) EXPECT_TRUE(status == 401 || status == 429 || status == 503) << status;
}

// The bounds hold for log-ins that waited while others failed: a flood queued at once from one
// address gets no more password checks than failed log-ins sent one at a time.
TEST_F(RelayStoreTest, LogInsQueuedWhileOthersFailAreBoundedAsThoseThatComeAfter) {
    constexpr int kFlood = 10;
    constexpr int kPerAddress = 3;
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = true;
    int checks = 0;
    auto o = options();
    o.relayLimits.failedLoginsPerAddress = kPerAddress;
    o.relayLimits.loginWorkers = 1;
    o.duringPasswordWork = [&] {
        std::unique_lock lock(mutex);
        ++checks;
        changed.wait(lock, [&] { return !hold; });
    };
    start(o);
    std::vector<int> statuses(kFlood);
    std::vector<std::thread> flood;
    for (int i = 0; i < kFlood; ++i) {
        flood.emplace_back([&, i] {
            Raw raw(port());
            raw.http.set_read_timeout(300);  // the test holds the first check until every other log-in waits
            statuses[std::size_t(i)] = raw.logIn("1390000" + fmt::format("{:04}", i), "wrong");
        });
    }
    // One log-in in its password check, every other one waiting for it (the relay's threads tell
    // the main loop nothing, so it is looked at until then).
    bool queued = false;
    for (int look = 0; look < 24000 && !queued; ++look) {
        {
            std::lock_guard lock(mutex);
            queued = checks == 1 && gateway_->relay()->loginsWaiting() == kFlood - 1;
        }
        if (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(mutex);
        hold = false;
    }
    changed.notify_all();
    for (auto& t : flood) t.join();
    ASSERT_TRUE(queued);
    EXPECT_EQ(checks, kPerAddress);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), kPerAddress);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kFlood - kPerAddress);
}

TEST_F(RelayStoreTest, FailedLogInsAreBoundedPerAddressAndPerAccount) {
    struct Case {
        const char* name;
        int perAddress;
        int perAccount;
        std::vector<const char*> failedAs;  // each a wrong password
        int annAfter;                        // Ann's own log-in then
        int bobAfter;
    };
    const Case cases[] = {
        {"per address", 3, 100, {"13900000001", "13900000002", kBob}, 429, 429},
        {"per account", 100, 3, {kAnn, kAnn, kAnn}, 429, 200},
        {"below both", 4, 4, {kAnn, kAnn, kAnn}, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> checks{0};
        auto o = options();
        o.relayLimits.failedLoginsPerAddress = c.perAddress;
        o.relayLimits.failedLoginsPerAccount = c.perAccount;
        o.duringPasswordWork = [&] { ++checks; };
        start(o);
        Raw raw(port());
        for (const char* phone : c.failedAs) EXPECT_EQ(raw.logIn(phone, "wrong"), 401);
        const int checked = checks;
        EXPECT_EQ(raw.logIn(kAnn), c.annAfter);
        if (c.annAfter == 429) {
            EXPECT_NE(raw.lastBody.find("too many failed log-ins"), std::string::npos) << raw.lastBody;
            EXPECT_EQ(checks, checked) << "a refused log-in costs no password check";
        }
        EXPECT_EQ(raw.logIn(kBob), c.bobAfter);
        gateway_.reset();
    }
}

TEST_F(RelayStoreTest, AnUnknownPhoneCostsThePasswordCheckAWrongPasswordCostsAndALogInTellsTheRelaysTime) {
    std::atomic<int> checks{0};
    auto o = options();
    o.duringPasswordWork = [&] { ++checks; };
    start(o);
    // The relay's clock, apart from the process's.
    const auto relayClock = std::make_shared<fnd::ManualClock>(1767225600.25);
    gateway_->relay()->setClock(relayClock);
    Raw raw(port());
    EXPECT_EQ(raw.logIn(kAnn, "wrong"), 401);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(raw.logIn("13999999999", "wrong"), 401);
    EXPECT_EQ(checks, 2) << "the unknown phone went through a password check too";
    EXPECT_EQ(raw.logIn(kAnn), 200);
    EXPECT_EQ(Json::parse(raw.lastBody).value("time", Json()), 1767225600250) << raw.lastBody;
    // A poll tells it as it answers.
    relayClock->advanceBy(90.5);
    EXPECT_EQ(raw.poll(0).value("time", Json()), 1767225690750);
}

TEST_F(RelayStoreTest, DeeplyNestedJsonIsRefusedBeforeItIsParsed) {
    start(options());
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    const auto nested = [](int depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    const auto message = [&](int depth) {
        return R"({"to": ")" + std::string(kBob) + R"(", "bodies": [{"type": 1, "text": "x"}], "ext": {"deep": )" +
               nested(depth) + "}}";
    };
    EXPECT_EQ(ann.post("/im/messages", message(5000)), 400);
    EXPECT_NE(ann.lastBody.find("nested deeper"), std::string::npos) << ann.lastBody;
    // Brackets inside a string are text, not depth.
    EXPECT_EQ(ann.post("/im/messages", R"({"to": ")" + std::string(kBob) + R"(", "bodies": [{"type": 1, "text": ")" +
                                           nested(5000) + R"("}]})"),
              200);
    EXPECT_EQ(ann.post("/im/messages", message(10)), 200);
    EXPECT_EQ(ann.post("/im/login", R"({"username": )" + nested(5000) + "}"), 400);
}

TEST_F(RelayStoreTest, AReadAckRepeatedPassesOnOnce) {
    start(options());
    Raw ann(port());
    Raw bob(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    ASSERT_EQ(bob.logIn(kBob), 200);
    ASSERT_EQ(ann.sendText(kBob, "read me", "r1"), 200);
    const std::string id = Json::parse(ann.lastBody).value("id", "");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bob.post("/im/acks", Json{{"id", id}}.dump()), 200);
    std::int64_t cursor = 0;
    const auto events = ann.drain(cursor);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("type", ""), "ack");
    EXPECT_EQ(events[0].value("id", ""), "r1");
}

TEST_F(RelayStoreTest, AMessageToAUserWhoDoesNotExistIsRefused) {
    start(options());
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    EXPECT_EQ(ann.sendText("13999999999", "anyone?", "u1"), 404);
    EXPECT_NE(ann.lastBody.find("no such receiver"), std::string::npos) << ann.lastBody;
    EXPECT_EQ(ann.post("/im/calls", Json{{"to", "13999999999"}}.dump()), 404);
    EXPECT_EQ(ann.sendText(kBob, "bob", "u2"), 200);
    EXPECT_EQ(ann.sendText(sandbox::kRobots[0].username, "robot", "u3"), 200);
}

TEST_F(RelayStoreTest, AnEventDamagedInTheStoreIsPassedOverAndThePollGoesOn) {
    start(options(true));
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    // Every second event is damaged afterwards, each in its own way.
    const std::vector<std::string> damages = {"", "{", "[1]", "x", "{\"type\":"};
    for (std::size_t i = 0; i <= damages.size(); ++i) {
        ASSERT_EQ(ann.sendText(kBob, "kept " + std::to_string(i), "k" + std::to_string(i)), 200);
        if (i < damages.size()) {
            ASSERT_EQ(ann.sendText(kBob, "damaged", "d" + std::to_string(i)), 200);
        }
    }
    {
        sandbox::Database store((root_ / "data-relay.sqlite").string());
        for (std::size_t i = 0; i < damages.size(); ++i) {
            store.prepare("UPDATE relay_events SET body = :body WHERE user = :user AND seq = :seq")
                .bind(":body", damages[i])
                .bind(":user", kBob)
                .bind(":seq", static_cast<std::int64_t>(2 * i + 2))
                .run();
        }
    }
    Raw bob(port());
    ASSERT_EQ(bob.logIn(kBob), 200);
    const Json page = bob.poll(0);
    ASSERT_TRUE(page.contains("events")) << "the poll was answered";
    std::vector<Json> events(page["events"].begin(), page["events"].end());
    EXPECT_EQ(textsOf(events), (std::vector<std::string>{"kept 0", "kept 1", "kept 2", "kept 3", "kept 4", "kept 5"}));
    EXPECT_EQ(page.value("cursor", 0), static_cast<std::int64_t>(2 * damages.size() + 1));

    // Past them, the queue goes on as usual.
    std::int64_t cursor = page.value("cursor", 0);
    ASSERT_EQ(ann.sendText(kBob, "after", "a"), 200);
    EXPECT_EQ(textsOf(bob.drain(cursor)), (std::vector<std::string>{"after"}));
}

// The newest event of Bob's queue is damaged in the store: the relay passes over it and answers
// with its cursor past it. The kit follows that cursor: its next poll takes the damaged event
// from the store and waits for the next one, rather than asking again from the event before it,
// which the relay would answer at once, empty, for ever.
TEST_F(RelayStoreTest, AKitFollowsTheRelaysCursorPastADamagedNewestEvent) {
    start(options(true));
    Raw ann(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    ASSERT_EQ(ann.sendText(kBob, "kept", "k"), 200);
    ASSERT_EQ(ann.sendText(kBob, "damaged", "d"), 200);
    sandbox::Database store((root_ / "data-relay.sqlite").string());
    store.prepare("UPDATE relay_events SET body = '{' WHERE user = :user AND seq = 2").bind(":user", kBob).run();
    const auto bobsEventsStored = [&] {
        auto count = store.prepare("SELECT COUNT(*) FROM relay_events WHERE user = :user");
        count.bind(":user", kBob);
        return count.step() ? count.integer(0) : -1;
    };
    ASSERT_EQ(bobsEventsStored(), 2);

    Kit& bob = kit("bob");
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done); }));
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(wait([&] { return bobsEventsStored() == 0; })) << "the damaged event is still in the store";
    EXPECT_EQ(bob.transport->cursor(), 2);

    // The kit's poll waits for the next event and takes it.
    ASSERT_EQ(ann.sendText(kBob, "after", "a"), 200);
    ASSERT_TRUE(wait([&] { return shown(bob).size() == 2; }));
    EXPECT_EQ(shown(bob), (std::vector<std::string>{"kept", "after"}));
    // The first poll, the one past the damaged event (answered by "after"), the one held now; a
    // few more only should a held poll's wait run out on a slow machine.
    EXPECT_LE(gateway_->relay()->polls(), 6u);
}

// What the kit makes is stamped on the relay's clock, kept against the steady clock: with the
// phone's date stepped an hour ahead or back while the kit runs, a message it sends (before the
// relay answers, as after) and a call record it keeps take the relay's time, not the phone's.
TEST_F(RelayStoreTest, AStepOfThePhonesDateLeavesOwnMessagesAndCallRecordsOnTheRelaysClock) {
    const auto phone = std::make_shared<fnd::ManualClock>();
    const testsupport::OwnSteadyClock own(phone);
    const auto& steady = own.steady;
    // The relay's clock runs 90.25 s ahead of the phone's before the step.
    const auto relayClock = std::make_shared<fnd::ManualClock>(fnd::ManualClock::defaultStart + 90.25);
    start(options());
    gateway_->relay()->setClock(relayClock);
    Kit& ann = kit("ann");
    ASSERT_TRUE(ann.logIn(kAnn, [](const auto& done) { return wait(done); }));
    const auto conversation = ann.client->conversationForChatter(kBob, kits::ImConversationType::chat);

    for (const double step : {3600.0, -3600.0}) {
        SCOPED_TRACE(step);
        // Half a minute goes by, then the phone's date is stepped.
        for (const auto& clock : {phone, steady, relayClock}) clock->advanceBy(30);
        phone->advanceBy(step);
        const auto relayNow = static_cast<std::int64_t>(std::llround(relayClock->now() * 1000));

        auto message = std::make_shared<kits::ImMessage>();
        message->to = kBob;
        message->bodies.push_back(kits::ImClient::textBody("sent"));
        ann.client->asyncSendMessage(message);
        EXPECT_EQ(message->timestamp, relayNow);
        auto record = std::make_shared<kits::ImMessage>();
        record->to = kBob;
        record->bodies.push_back(kits::ImClient::textBody("a call's record"));
        ASSERT_TRUE(conversation->appendMessage(record));
        EXPECT_EQ(record->timestamp, relayNow);
        ASSERT_TRUE(wait([&] { return ann.events->sent.count(message->messageId) > 0; }));
        EXPECT_EQ(ann.events->sent[message->messageId], 0);
        EXPECT_EQ(message->timestamp, relayNow);
        phone->advanceBy(-step);
    }
}

TEST_F(RelayStoreTest, AnIntegerOfARequestOutOfItsRangeReadsAsAbsent) {
    start(options());
    Raw ann(port());
    Raw bob(port());
    ASSERT_EQ(ann.logIn(kAnn), 200);
    ASSERT_EQ(bob.logIn(kBob), 200);
    std::int64_t cursor = 0;
    bob.drain(cursor);
    // The same value as a body's type, a call's type and media port, and the reason it ended.
    const struct {
        const char* what;
        Json value;
        int sent;  // the message's status
        int read;  // callType, port and reason as the callee gets them
    } cases[] = {
        {"in range", 1, 200, 1},
        {"2^32 + 1", std::int64_t{4294967297}, 400, 0},
        {"-(2^32 - 1)", std::int64_t{-4294967295}, 400, 0},
        {"2^64 - 1", std::uint64_t{18446744073709551615u}, 400, 0},
        {"1e300", 1e300, 400, 0},
        {"2.5", 2.5, 400, 0},
        {"a text", "1", 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json message{{"to", kBob}, {"clientId", c.what}, {"bodies", Json::array({Json{{"type", c.value}, {"text", "x"}}})}};
        EXPECT_EQ(ann.post("/im/messages", message.dump()), c.sent) << ann.lastBody;
        ASSERT_EQ(ann.post("/im/calls", Json{{"to", kBob}, {"callType", c.value}, {"port", c.value}}.dump()), 200) << ann.lastBody;
        const std::string callId = Json::parse(ann.lastBody).value("callId", "");
        ASSERT_EQ(ann.post("/im/calls/" + callId, Json{{"action", "end"}, {"reason", c.value}}.dump()), 200) << ann.lastBody;

        const auto events = bob.drain(cursor);
        EXPECT_EQ(textsOf(events).size(), c.sent == 200 ? 1u : 0u);
        std::map<std::string, Json> steps;
        for (const Json& event : events) {
            if (event.value("type", "") == "call") steps[event.value("action", "")] = event;
        }
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps["offer"].value("callType", -1), c.read);
        EXPECT_EQ(steps["offer"].value("port", -1), c.read);
        EXPECT_EQ(steps["end"].value("reason", -1), c.read);
    }
}

// A kit of Ann's, in a folder of its own, talking to a relay that the test plays.
struct PeerKit {
    explicit PeerKit(testsupport::LoopbackServer& relay) {
        std::string pattern = (fs::temp_directory_path() / "zitong-relay-peer-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        kits::RelayImTransport::Config config;
        config.baseUrl = relay.url("");
        config.password = kPassword;
        config.pollWaitSeconds = 1;
        transport = kits::RelayImTransport::create(config);
        client = kits::ImClient::create(transport, root);
        client->addDelegate(events);
    }
    ~PeerKit() {
        client.reset();
        transport.reset();
        fnd::RunLoop::main().runUntilIdle();
        fs::remove_all(root);
    }

    fs::path root;
    std::shared_ptr<kits::RelayImTransport> transport;
    std::shared_ptr<kits::ImClient> client;
    std::shared_ptr<Events> events = std::make_shared<Events>();
};

// A relay is a peer like any other: a kit takes from it no extension nested so deeply that copying
// it would overflow the stack, and the poll still moves on to the messages after it.
TEST(RelayPeerTest, AKitDropsAMessageNestedTooDeeplyAndTakesTheNext) {
    const auto message = [](const std::string& id, const std::string& ext) {
        return R"({"seq": )" + std::to_string(id == "deep" ? 1 : 2) + R"(, "type": "message", "message": {"id": ")" + id +
               R"(", "from": "13800000002", "to": "13800000001", "timestamp": 1, "bodies": [{"type": 1, "text": ")" + id +
               R"("}], "ext": )" + ext + "}}";
    };
    const std::string deep = R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::atomic<int> polls{0};
    testsupport::LoopbackServer relay;
    relay.server().Post("/im/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"token": "t", "cursor": 0, "robots": []})", "application/json");
    });
    relay.server().Get("/im/poll", [&](const httplib::Request&, httplib::Response& res) {
        const std::string events = ++polls == 1 ? message("deep", deep) + "," + message("flat", R"({"k": {"v": 1}})") : "";
        res.set_content(R"({"events": [)" + events + R"(], "cursor": 2})", "application/json");
    });
    relay.start(1);

    {
        PeerKit kit(relay);
        const auto& client = kit.client;
        const auto& transport = kit.transport;
        const auto& events = kit.events;
        ASSERT_FALSE(client->loginWithUsername(kAnn));
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return polls >= 2; }, 10));
        fnd::RunLoop::main().runUntilIdle();
        std::vector<std::string> texts;
        for (const auto& list : events->offline)
            for (const auto& m : list) texts.push_back(m->messageId);
        for (const auto& m : events->received) texts.push_back(m->messageId);
        EXPECT_EQ(texts, std::vector<std::string>{"flat"});
        EXPECT_EQ(transport->cursor(), 2);
    }
    relay.stop();
}

// A poll's reply whose cursor the kit cannot follow (none, not an integer in range, or behind the
// one it asked with) moves nothing, and the next poll waits as after a failed one: at once, then 1
// s, then 2 s on the clock, never in a tight loop against a relay that answers at once.
TEST(RelayPeerTest, AReplyWithoutACursorToFollowMovesNothingAndThePollsPause) {
    struct ClockGuard {
        ~ClockGuard() { fnd::setClock(nullptr); }
    } guard;
    const auto clock = std::make_shared<fnd::ManualClock>();
    fnd::setClock(clock);
    auto& loop = fnd::RunLoop::main();
    for (const char* cursor : {"", R"(, "cursor": "9")", R"(, "cursor": 1e300)", R"(, "cursor": 7.5)", R"(, "cursor": 3)"}) {
        SCOPED_TRACE(cursor);
        std::mutex mutex;
        std::vector<std::string> asked;  // the cursor each poll named
        testsupport::LoopbackServer relay;
        relay.server().Post("/im/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"token": "t", "cursor": 5, "robots": []})", "application/json");
        });
        relay.server().Get("/im/poll", [&](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                asked.push_back(req.get_param_value("cursor"));
            }
            res.set_content(std::string(R"({"events": [])") + cursor + "}", "application/json");
        });
        relay.start(2);
        const auto polls = [&] {
            std::lock_guard lock(mutex);
            return asked.size();
        };
        // The kit waits on the clock once it has polled `count` times.
        const auto pausedAfter = [&](std::size_t count) {
            return loop.runUntil([&] { return polls() >= count && loop.nextTimerDate(); }, 10) && polls() == count;
        };
        {
            PeerKit kit(relay);
            ASSERT_FALSE(kit.client->loginWithUsername(kAnn));
            // The first poll, and the second at once.
            ASSERT_TRUE(pausedAfter(2));
            EXPECT_EQ(*loop.nextTimerDate() - clock->now(), 1.0);
            loop.advance(1);
            ASSERT_TRUE(pausedAfter(3));
            EXPECT_EQ(*loop.nextTimerDate() - clock->now(), 2.0);
            EXPECT_EQ(kit.transport->cursor(), 5);
        }
        // The pause of a kit gone does nothing, and leaves no timer to the next case.
        loop.advance(60);
        relay.stop();
        std::lock_guard lock(mutex);
        EXPECT_EQ(asked, std::vector<std::string>(asked.size(), "5"));
    }
}

// The kit's pauses between polls are on the steady clock: with the phone's date stepped an hour
// back, or an hour ahead, while the kit waits its 1 s pause, the next poll goes out when 1 s has
// gone by, neither an hour late nor at once, and the pause after it is 2 s.
TEST(RelayPeerTest, AStepOfThePhonesDateNeitherHoldsNorHastensThePausesBetweenPolls) {
    const auto date = std::make_shared<fnd::ManualClock>();
    const testsupport::OwnSteadyClock own(date);
    const auto& steady = own.steady;
    auto& loop = fnd::RunLoop::main();
    for (const double step : {-3600.0, 3600.0}) {
        SCOPED_TRACE(step);
        std::atomic<std::size_t> polls{0};
        testsupport::LoopbackServer relay;
        relay.server().Post("/im/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"token": "t", "cursor": 5, "robots": []})", "application/json");
        });
        // No cursor to follow: the kit pauses before each poll after the second.
        relay.server().Get("/im/poll", [&](const httplib::Request&, httplib::Response& res) {
            ++polls;
            res.set_content(R"({"events": []})", "application/json");
        });
        relay.start(2);
        // The kit waits on the clock once it has polled `count` times; the answer is how long.
        const auto pauseAfter = [&](std::size_t count) -> std::optional<double> {
            if (!loop.runUntil([&] { return polls >= count && loop.nextTimerDate(); }, 10) || polls != count)
                return std::nullopt;
            return *loop.nextTimerDate() - steady->now();
        };
        {
            PeerKit kit(relay);
            ASSERT_FALSE(kit.client->loginWithUsername(kAnn));
            EXPECT_EQ(pauseAfter(2), 1.0);
            date->advanceBy(step);
            loop.advance(0.5);
            EXPECT_EQ(pauseAfter(2), 0.5);
            loop.advance(0.5);
            EXPECT_EQ(pauseAfter(3), 2.0);
        }
        loop.advance(60);
        relay.stop();
    }
}

// Numbers that are not integers in range (a float out of range, an integer past int64, a
// fraction) read as absent wherever the kit takes an integer from the relay: the log-in's cursor,
// an event's sequence, a message's time stamp and chat type, a body's type and duration, and a
// send's answer. Converting them was undefined; now each takes the value it has when missing.
TEST(RelayPeerTest, NumbersOutOfRangeFromARelayReadAsAbsent) {
    const std::vector<std::string> bad = {"1e300", "-1e300", "18446744073709551615", "-9223372036854775809", "2.5"};
    std::string events;
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const auto& n = bad[i];
        // A sequence that reads as absent is one seen before; the message with a good one is taken.
        events += fmt::format(R"({{"seq": {0}, "type": "message", "message": {{"id": "skipped{1}", "from": "13800000002",
            "to": "13800000001", "timestamp": 1, "bodies": [{{"type": 1, "text": "x"}}]}}}},)", n, i);
        events += fmt::format(R"({{"seq": {1}, "type": "message", "message": {{"id": "m{1}", "from": "13800000002",
            "to": "13800000001", "timestamp": {0}, "chatType": {0}, "bodies": [{{"type": {0}, "text": "t{1}",
            "duration": {0}}}]}}}},)", n, i + 1);
    }
    events.pop_back();
    std::atomic<int> polls{0};
    testsupport::LoopbackServer relay;
    relay.server().Post("/im/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"token": "t", "cursor": 1e300, "robots": []})", "application/json");
    });
    relay.server().Get("/im/poll", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"events": [)" + (++polls == 1 ? events : std::string()) + R"(], "cursor": 9})",
                        "application/json");
    });
    relay.server().Post("/im/messages", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"id": "r1", "timestamp": 1e300, "code": 1e300})", "application/json");
    });
    relay.start(2);

    {
        PeerKit kit(relay);
        const auto& client = kit.client;
        const auto& events = kit.events;
        ASSERT_FALSE(client->loginWithUsername(kAnn));
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return events->received.size() >= bad.size(); }, 10));
        std::vector<std::string> taken;
        for (const auto& m : events->received) {
            SCOPED_TRACE(m->messageId);
            taken.push_back(m->messageId);
            EXPECT_EQ(m->timestamp, 0);
            EXPECT_EQ(m->conversationType, kits::ImConversationType::chat);
            EXPECT_EQ(m->conversationChatter, "13800000002");
            ASSERT_EQ(m->bodies.size(), 1u);
            EXPECT_EQ(m->bodies[0].type, kits::ImBodyType::text);
            EXPECT_EQ(m->bodies[0].duration, 0);
        }
        EXPECT_EQ(taken, (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5"}));

        auto message = std::make_shared<kits::ImMessage>();
        message->to = "13800000002";
        message->bodies.push_back(kits::ImClient::textBody("hi"));
        client->asyncSendMessage(message);
        const auto stamped = message->timestamp;
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return events->sent.count(message->messageId) > 0; }, 10));
        // Taken, without a time of the relay's: it keeps this device's.
        EXPECT_EQ(events->sent[message->messageId], 0);
        EXPECT_EQ(message->timestamp, stamped);
    }
    relay.stop();
}

// Every field of the relay's replies and events with a value of another type reads as absent, as
// a missing one does: a log-in without a text token fails as a refused one does, a poll whose
// "events" is no list or whose "more" is a text takes nothing and still catches up, an event whose
// fields are of the wrong type is taken without them (or skipped, where the field is what it is),
// and a send whose upload or answer names no text id fails. Nothing ends the program.
TEST(RelayPeerTest, RepliesAndEventsOfTheWrongShapeReadAsAbsent) {
    struct CallSignals : kits::ImCallSignalListener {
        void callSignalArrived(const kits::ImCallSignal& signal) override { signals.push_back(signal); }
        std::vector<kits::ImCallSignal> signals;
    };
    struct Case {
        const char* name;
        std::string login;
        std::string poll;  // the first poll's reply; later polls find nothing
        std::string upload = R"({"id": "f_00000000000000000000000000000000"})";
        std::string post = R"({"id": "r1", "timestamp": 5})";
        bool withPicture = false;  // the message sent has a file to upload
        std::function<void(const PeerKit&, const CallSignals&, const kits::ImMessageRef& sent)> check;
    };
    const std::string emptyPoll = R"({"events": [], "cursor": 0})";
    const auto loginFailed = [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef& sent) {
        EXPECT_FALSE(kit.transport->isConnected());
        EXPECT_EQ(kit.events->sent.at(sent->messageId), kits::MessagingErrorCode::noConnection);
    };
    const std::string wrongTypedEvents = R"({"events": [
        {"seq": "1", "type": "message", "message": {"id": "seqText", "from": "b", "bodies": [{"type": 1, "text": "x"}]}},
        {"seq": 2, "type": 5},
        {"seq": 3, "type": "message", "message": ["id", "from"]},
        {"seq": 4, "type": "message", "offline": "yes", "message": {"id": "m4", "from": "b", "bodies": [{"type": 1, "text": "x"}]}},
        {"seq": 5, "type": "message", "offline": 1, "message": {"id": "m5", "from": "b", "bodies": [{"type": 1, "text": "x"}]}},
        {"seq": 6, "type": "message", "message": {"id": 6, "from": "b", "bodies": [{"type": 1, "text": "x"}]}},
        {"seq": 7, "type": "message", "message": {"id": "m7", "from": ["b"], "bodies": [{"type": 1, "text": "x"}]}},
        {"seq": 8, "type": "message", "message": {"id": "m8", "from": "b", "bodies": "x"}},
        {"seq": 9, "type": "message", "message": {"id": "m9", "from": "b", "to": 7, "timestamp": "1", "chatType": "1",
            "bodies": [{"type": "2", "text": 5, "width": "a", "height": [], "duration": "3", "latitude": "x",
                        "address": 3, "remotePath": {}}], "ext": "x"}},
        {"seq": 10, "type": "ack", "id": 5, "from": []},
        {"seq": 11, "type": "call", "callId": 5, "action": {}, "from": 1, "callType": "1", "reason": null, "port": "7"}
    ], "cursor": 11, "more": "yes"})";
    const std::vector<Case> cases = {
        {"no token", R"({"cursor": 0, "robots": []})", emptyPoll, {}, {}, false, loginFailed},
        {"a token that is no text", R"({"token": 5, "cursor": 0})", emptyPoll, {}, {}, false, loginFailed},
        {"an empty token", R"({"token": "", "cursor": 0})", emptyPoll, {}, {}, false, loginFailed},
        {"log-in fields of the wrong type",
         R"({"token": "t", "cursor": "9", "robots": {"username": "r"}, "time": "now"})",
         R"({"events": [{"seq": 1, "type": "message", "message": {"id": "m1", "from": "b", "bodies": [{"type": 1, "text": "x"}]}}]})",
         {}, {}, false,
         [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef&) {
             // The cursor read as absent, 0: the event numbered 1 is new.
             ASSERT_EQ(kit.events->received.size(), 1u);
             EXPECT_EQ(kit.events->received[0]->messageId, "m1");
             EXPECT_TRUE(kit.client->robotList().empty());
             EXPECT_EQ(kit.client->relayClock().offset(), 0);
         }},
        {"events that are no list", R"({"token": "t", "cursor": 0})", R"({"events": {"seq": 1}, "more": "yes"})", {}, {}, false,
         [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef&) {
             EXPECT_TRUE(kit.transport->hasCaughtUp());
             EXPECT_TRUE(kit.events->received.empty());
             EXPECT_EQ(kit.transport->cursor(), 0);
         }},
        {"event fields of the wrong type", R"({"token": "t", "cursor": 0})", wrongTypedEvents, {}, {}, false,
         [](const PeerKit& kit, const CallSignals& calls, const kits::ImMessageRef&) {
             EXPECT_TRUE(kit.transport->hasCaughtUp());
             EXPECT_EQ(kit.transport->cursor(), 11);
             EXPECT_TRUE(kit.events->offline.empty());
             std::vector<std::string> ids;
             for (const auto& m : kit.events->received) ids.push_back(m->messageId);
             ASSERT_EQ(ids, (std::vector<std::string>{"m4", "m5", "m9"}));
             const auto& m9 = *kit.events->received[2];
             EXPECT_EQ(m9.to, "");
             EXPECT_EQ(m9.timestamp, 0);
             EXPECT_EQ(m9.conversationType, kits::ImConversationType::chat);
             EXPECT_FALSE(m9.ext.has_value());
             ASSERT_EQ(m9.bodies.size(), 1u);
             EXPECT_EQ(m9.bodies[0].type, kits::ImBodyType::text);
             EXPECT_EQ(m9.bodies[0].text, "");
             EXPECT_EQ(m9.bodies[0].duration, 0);
             EXPECT_EQ(m9.bodies[0].size.width, 0);
             EXPECT_EQ(m9.bodies[0].address, "");
             ASSERT_EQ(kit.events->receipts.size(), 1u);
             EXPECT_EQ(kit.events->receipts[0].chatId, "");
             ASSERT_EQ(calls.signals.size(), 1u);
             EXPECT_EQ(calls.signals[0].callId, "");
             EXPECT_EQ(calls.signals[0].action, "");
             EXPECT_EQ(calls.signals[0].mediaPort, 0);
             EXPECT_EQ(calls.signals[0].callType, 0);
             EXPECT_EQ(calls.signals[0].from, "");
         }},
        {"an upload answer whose id is no text", R"({"token": "t", "cursor": 0})", emptyPoll, R"({"id": 5})", {}, true,
         [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef& sent) {
             EXPECT_EQ(kit.events->sent.at(sent->messageId), kits::MessagingErrorCode::noConnection);
         }},
        {"a send answer whose id is no text", R"({"token": "t", "cursor": 0})", emptyPoll, {}, R"({"id": 5, "timestamp": 5})",
         false,
         [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef& sent) {
             EXPECT_EQ(kit.events->sent.at(sent->messageId), kits::MessagingErrorCode::noConnection);
         }},
        {"send answer fields of the wrong type", R"({"token": "t", "cursor": 0})", emptyPoll, {},
         R"({"id": "r1", "code": "1", "timestamp": "5", "error": 3})", false,
         [](const PeerKit& kit, const CallSignals&, const kits::ImMessageRef& sent) {
             EXPECT_EQ(kit.events->sent.at(sent->messageId), 0);
             EXPECT_NE(sent->timestamp, 5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> polls{0};
        testsupport::LoopbackServer relay;
        relay.server().Post("/im/login", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.login, "application/json");
        });
        relay.server().Get("/im/poll", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(++polls == 1 ? c.poll : emptyPoll, "application/json");
        });
        relay.server().Post("/im/files", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.upload, "application/json");
        });
        relay.server().Post("/im/messages", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.post, "application/json");
        });
        relay.start(2);
        {
            PeerKit kit(relay);
            const auto calls = std::make_shared<CallSignals>();
            kit.client->setCallSignalListener(calls);
            ASSERT_FALSE(kit.client->loginWithUsername(kAnn));
            ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !kit.transport->isLoggingIn(); }, 10));
            if (kit.transport->isConnected()) {
                ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return polls >= 2; }, 10));
            }
            auto message = std::make_shared<kits::ImMessage>();
            message->to = "13800000002";
            if (c.withPicture) {
                const auto picture = gfx::Picture::draw({8, 8}, 1.0, [](gfx::Painter& p) {
                    p.fillRect({{0, 0}, {8, 8}}, gfx::Color::rgb(200, 30, 30));
                });
                message->bodies.push_back(kit.client->imageBody(*picture, "p.jpg", nullptr));
            } else {
                message->bodies.push_back(kits::ImClient::textBody("hi"));
            }
            kit.client->asyncSendMessage(message);
            ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return kit.events->sent.count(message->messageId) > 0; }, 10));
            fnd::RunLoop::main().runUntilIdle();
            c.check(kit, *calls, message);
        }
        relay.stop();
    }
}

// --- the program killed, or stopped, in the middle of a burst ---

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

class RelayProgramTest : public RelayStoreTest, public testing::WithParamInterface<int> {};

TEST_P(RelayProgramTest, ASandboxStoppedInABurstOfSendsLosesNothingAcknowledged) {
    sandbox_test::SandboxClient::useTestSettings();
    const auto settings = root_ / "settings.json";
    std::ofstream(settings) << R"({"signingKey": ")" << sandbox_test::kSigningKey << R"("})";
    const int relayPort = freePort();
    ASSERT_GT(relayPort, 0);
    const std::vector<std::string> args{"--port",       "0", "--invite-port", "0", "--relay-port", std::to_string(relayPort),
                                        "--data", (root_ / "data.sqlite").string()};
    const std::vector<std::string> env{"ZITONG_CONFIG=" + settings.string(), "HOME=" + root_.string(), "PATH=/usr/bin:/bin"};
    auto launch = [&] {
        auto program = std::make_unique<sandbox_test::Program>(buildpaths::sandboxProgram(), args, env);
        const auto ready = program->started() ? program->readLine(60000) : std::nullopt;
        EXPECT_TRUE(ready && ready->rfind("zitong-sandbox: ready on ", 0) == 0) << ready.value_or("nothing");
        return program;
    };
    auto program = launch();

    // Bob's kit is logged in throughout; Ann is a raw client that sends and, till the end, never polls.
    Kit bob;
    static_cast<RelayKit&>(bob) = [&] {
        kits::RelayImTransport::Config config;
        config.baseUrl = fmt::format("http://127.0.0.1:{}", relayPort);
        config.password = kPassword;
        config.pollWaitSeconds = 5;
        RelayKit kit;
        kit.transport = kits::RelayImTransport::create(config);
        kit.client = kits::ImClient::create(kit.transport, root_ / "bob");
        return kit;
    }();
    bob.client->addDelegate(bob.events);
    ASSERT_TRUE(bob.logIn(kBob, [](const auto& done) { return wait(done, 30); }));
    Raw ann(relayPort);
    ASSERT_EQ(ann.logIn(kAnn), 200);

    // Bob to Ann through his kit; once his burst is under way, Ann to Bob from a thread of her own,
    // until the program goes (bounded all the same: at most kBurst messages, 2 minutes).
    std::vector<kits::ImMessageRef> bobSent;
    for (int i = 1; i <= 1000; ++i) {
        auto message = std::make_shared<kits::ImMessage>();
        message->to = kAnn;
        message->bodies.push_back(kits::ImClient::textBody(fmt::format("b{}", i)));
        bobSent.push_back(bob.client->asyncSendMessage(message));
    }
    const auto bobAcked = [&] {
        return std::count_if(bob.events->sent.begin(), bob.events->sent.end(), [](const auto& e) { return e.second == 0; });
    };
    EXPECT_TRUE(wait([&] { return bobAcked() >= 50; }, 60));
    constexpr int kBurst = 100000;
    std::atomic<int> annAcked{0};
    std::thread burst([&] {
        Raw sender(relayPort);
        sender.token = ann.token;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (int i = 1; i <= kBurst && std::chrono::steady_clock::now() < until; ++i) {
            if (sender.sendText(kBob, fmt::format("a{}", i), fmt::format("a{}", i)) != 200) break;
            annAcked = i;
        }
    });
    EXPECT_TRUE(wait([&] { return annAcked >= 150; }, 60));
    EXPECT_LT(static_cast<std::size_t>(bobAcked()), bobSent.size()) << "his burst too is under way";
    program->stopWith(GetParam());
    // Bob's kit finds the relay gone: a send fails (and so does its poll) before the program is back.
    EXPECT_TRUE(wait([&] { return static_cast<std::size_t>(bobAcked()) < bob.events->sent.size(); }, 30));
    burst.join();
    const int annLast = annAcked;
    EXPECT_LT(annLast, kBurst) << "the program went in the middle of the burst";

    program = launch();
    // Bob's kit, never restarted, gets every message Ann had an answer for, once each and in order.
    ASSERT_TRUE(wait([&] {
        const auto texts = shown(bob);
        return std::find(texts.begin(), texts.end(), fmt::format("a{}", annLast)) != texts.end();
    }, 60));
    ASSERT_TRUE(wait([&] { return bob.events->sent.size() == bobSent.size(); }, 60));
    const auto texts = shown(bob);
    std::vector<int> numbers;
    for (const auto& t : texts) numbers.push_back(std::stoi(t.substr(1)));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], static_cast<int>(i + 1)) << "once each, in order";
    }
    EXPECT_GE(static_cast<int>(numbers.size()), annLast);
    EXPECT_LE(static_cast<int>(numbers.size()), annLast + 1) << "at most the one under way at the kill besides";
    EXPECT_EQ(bob.client->conversationForChatter(kAnn, 0)->messagesCount(), static_cast<int>(numbers.size()) + static_cast<int>(bobSent.size()));

    // Ann's session survived too: what Bob's kit had answers for waits for her, once each and in order.
    std::int64_t cursor = 0;
    const auto toAnn = textsOf(ann.drain(cursor));
    std::vector<int> acked;
    for (std::size_t i = 0; i < bobSent.size(); ++i) {
        if (bob.events->sent[bobSent[i]->messageId] == 0) acked.push_back(static_cast<int>(i + 1));
    }
    std::vector<int> got;
    for (const auto& t : toAnn) got.push_back(std::stoi(t.substr(1)));
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()) && std::adjacent_find(got.begin(), got.end()) == got.end());
    for (int n : acked) EXPECT_TRUE(std::binary_search(got.begin(), got.end(), n)) << "b" << n << " was acknowledged";
    EXPECT_LE(got.size(), acked.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, RelayProgramTest, testing::Values(SIGKILL, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGKILL ? "SIGKILL" : "SIGTERM");
                         });

}  // namespace
