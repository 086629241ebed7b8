// The chat's hot paths: turning a page of kit messages into table rows (time rows and message
// models, as the chat screen formats them), loading the newest page of a long conversation from the
// messaging store, a message row's height, layout and drawing for each kind of message, the chat
// screen of 200 messages drawn and scrolled, a text sent in it until it shows delivered, and a text
// received in it (short, 60,000 characters of words, of links, 60,000 letters in one run, and one letter
// carrying accents to 60,000 bytes) until it is shown.

#include "bench/support/ScreenBench.h"
#include "chat/DateCategory.h"
#include "chat/screen/ChatViewController.h"
#include "chat/MessageModelManager.h"
#include "chat/views/MessageCell.h"
#include "program/fixture/CountingRows.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/TableView.h"
#include "platform/foundation/Clock.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ScriptedImTransport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1767225600000;  // 2026-01-01 00:00 UTC, in ms

struct Kit {
    Kit() {
        std::string pattern = (fs::temp_directory_path() / "zitong-chatbench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fnd::setClock(std::make_shared<fnd::ManualClock>(double(kStart) / 1000 + 86400));
        client = kits::ImClient::create(std::make_shared<kits::ScriptedImTransport>(), root);
        client->loginWithUsername("me");
        kits::ImClient::setShared(client);
    }
    ~Kit() {
        kits::ImClient::setShared(nullptr);
        client.reset();
        fnd::setClock(nullptr);
        fs::remove_all(root);
    }
    fs::path root;
    std::shared_ptr<kits::ImClient> client;
};

kits::ImMessageRef message(int i) {
    auto m = std::make_shared<kits::ImMessage>();
    m->messageId = "m" + std::to_string(i);
    m->conversationChatter = "ann";
    m->from = i % 3 == 0 ? "me" : "ann";
    m->to = i % 3 == 0 ? "ann" : "me";
    m->timestamp = kStart + std::int64_t(i) * 40000;  // 40 s apart: a time row every other message
    m->deliveryState = kits::ImDeliveryState::delivered;
    switch (i % 4) {
    case 0:
    case 1:
        m->bodies.push_back(kits::ImClient::textBody("第" + std::to_string(i) + "条消息 [:D] 好的 [(F)] ok"));
        break;
    case 2:
        m->bodies.push_back(kits::ImClient::locationBody(31.2, 121.5, "上海市浦东新区"));
        break;
    default: {
        kits::ImMessageBody voice;
        voice.type = kits::ImBodyType::voice;
        voice.duration = 4;
        m->bodies.push_back(voice);
        m->ext = nlohmann::json{{"isPlayed", true}};
    }
    }
    return m;
}

// The chat screen's formatting: a time row when a message is more than 60 s from the last one.
using Row = std::variant<std::string, std::shared_ptr<zt::MessageModel>>;
std::vector<Row> formatMessages(const std::vector<kits::ImMessageRef>& messages) {
    std::vector<Row> rows;
    rows.reserve(messages.size() * 2);
    double tag = 0;
    for (const auto& m : messages) {
        const double date = zt::DateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(m->timestamp));
        if (std::fabs(date - tag) > 60) {
            rows.emplace_back(zt::DateCategory::formattedTime(date));
            tag = date;
        }
        auto model = zt::MessageModelManager::modelWithMessage(m);
        model->nickName = model->username;
        rows.emplace_back(std::move(model));
    }
    return rows;
}

void BM_FormatThousandMessagesIntoRows(benchmark::State& state) {
    Kit kit;
    std::vector<kits::ImMessageRef> messages;
    for (int i = 0; i < 1000; ++i) messages.push_back(message(i));
    for (auto _ : state) {
        auto rows = formatMessages(messages);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(formatMessages(messages).size());
}
BENCHMARK(BM_FormatThousandMessagesIntoRows)->Unit(benchmark::kMillisecond);

void BM_LoadNewestTwentyOfHundredThousand(benchmark::State& state) {
    Kit kit;
    std::vector<kits::ImMessageRef> all;
    for (int i = 0; i < 100000; ++i) all.push_back(message(i));
    kit.client->store()->insertMessages(all);
    all.clear();
    const auto conversation = kit.client->conversationForChatter("ann", kits::ImConversationType::chat);
    const std::int64_t now = kStart + 100000LL * 40000 + 1;
    for (auto _ : state) {
        auto page = conversation->loadMessagesBefore(now, 20);
        if (page.size() != 20) state.SkipWithError("page of the wrong size");
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_LoadNewestTwentyOfHundredThousand)->Unit(benchmark::kMicrosecond);

// A row of each kind as the table asks for it: its height, then the cell laid out with the model
// and drawn (a reused cell, as a scrolling table has).
std::shared_ptr<zt::MessageModel> rowOfKind(int type) {
    auto m = std::make_shared<zt::MessageModel>();
    m->type = type;
    m->isSender = type % 2 == 0;
    m->message = std::make_shared<kits::ImMessage>();
    m->message->deliveryState = kits::ImDeliveryState::delivered;
    m->content = "周末看房吗？资料在 https://zt.example/p/12 好的 \xF0\x9F\x98\x8A 明天见";
    m->thumbnailSize = m->size = {160, 90};
    m->thumbnailImage = m->image = gfx::Picture::draw({160, 90}, 2.0, [](gfx::Painter& p) {
        p.fillRect({0, 0, 160, 90}, gfx::Color::rgb(200, 210, 230));
    });
    m->time = 12;
    m->address = "上海市浦东新区世纪大道100号";
    return m;
}

void BM_MessageRowHeightLayoutDraw(benchmark::State& state) {
    const auto model = rowOfKind(int(state.range(0)));
    ui::TableView table(gfx::Rect{0, 0, 375, 667});
    auto cell = zt::MessageCell::make(model, zt::MessageCell::cellIdentifierForMessageModel(*model));
    gfx::Canvas canvas({375, 200}, 2.0);
    gfx::Painter painter(canvas);
    for (auto _ : state) {
        const double height = zt::MessageCell::tableViewHeightForRowAtIndexPathWithObject(table, {}, *model);
        cell->setMessageModel(model);
        cell->setFrame({0, 0, 375, height});
        cell->layoutIfNeeded();
        cell->renderTree(painter);
        benchmark::DoNotOptimize(height);
    }
    state.SetLabel(zt::MessageCell::cellIdentifierForMessageModel(*model));
}
BENCHMARK(BM_MessageRowHeightLayoutDraw)
    ->Arg(kits::ImBodyType::text)
    ->Arg(kits::ImBodyType::image)
    ->Arg(kits::ImBodyType::video)
    ->Arg(kits::ImBodyType::location)
    ->Arg(kits::ImBodyType::voice)
    ->Unit(benchmark::kMicrosecond);

enum Mode { kFrame, kScroll, kSend, kReceive };

// What arrives in BM_ChatScreenReceiveText, by its argument.
enum Received { kShortText, kLongWords, kLongRun, kLongLinks, kLongCluster };

std::string receivedText(int kind) {
    constexpr std::size_t kLong = 60000;  // the longest text the relay takes
    std::string text;
    switch (kind) {
    case kShortText:
        return "好的，明天见";
    case kLongWords:
        while (text.size() < kLong) text += "words of an ordinary message ";
        break;
    case kLongLinks:
        while (text.size() < kLong) text += "见 https://zt.example/p/" + std::to_string(text.size()) + " ";
        break;
    case kLongCluster:
        // One grapheme cluster: a letter and 29,999 combining acute accents (U+0301, two bytes each).
        text = "e";
        while (text.size() + 2 <= kLong) text += "\xCC\x81";
        return text;
    default:
        while (text.size() < kLong) text += char('a' + text.size() % 26);
        break;
    }
    text.resize(kLong);
    return text;
}

// The chat screen of a conversation of 200 messages (texts, places and voices), shown whole.
void measureChat(benchmark::State& state, int mode, int received = kShortText) {
    bench::ScreenBench screen;
    if (!screen.ready()) {
        state.SkipWithError("the verified sample user could not log in");
        return;
    }
    auto& f = screen.fixture();
    const auto transport = std::make_shared<kits::ScriptedImTransport>();
    transport->deliveryDelay = 0;
    const auto client = kits::ImClient::create(transport, f.folder / "im");
    client->loginWithUsername("me");
    std::vector<kits::ImMessageRef> all;
    for (int i = 0; i < 200; ++i) all.push_back(message(i));
    client->store()->insertMessages(all);
    auto chat = std::make_shared<zt::ChatViewController>("ann", kits::ImConversationType::chat, client);
    if (!screen.push(chat)) {
        state.SkipWithError("the chat screen did not come to rest");
        return;
    }
    chat->loadMoreMessagesFromCountAppend(kits::kImMaxTimestamp + 1, 200, false);
    if (!f.waitUntil([&] { return chat->dataSource().messages().size() == 200; }, 10) || !screen.settle()) {
        state.SkipWithError("the 200 messages did not come");
        return;
    }
    if (mode == kReceive) {
        // From the text's arrival until its row has scrolled into view and been drawn.
        const std::string text = receivedText(received);
        bench::Durations arrivals;
        int sequence = 0;
        for (auto _ : state) {
            const std::size_t before = chat->dataSource().messages().size();
            kits::ImMessage incoming;
            incoming.messageId = "in" + std::to_string(++sequence);
            incoming.from = "ann";
            incoming.to = "me";
            incoming.timestamp = kStart + 200LL * 40000 + sequence;
            // Each text its own, so that no cell finds the text it already laid out.
            incoming.bodies.push_back(kits::ImClient::textBody(std::to_string(sequence) + " " + text));
            arrivals.time([&] {
                transport->receive(std::move(incoming));
                f.waitUntil([&] {
                    const auto& shown = chat->dataSource().messages();
                    return shown.size() > before && chat->dataSource().rowOfMessageId(shown.back()->messageId).has_value();
                }, 60);
                f.h().advance(1);
                screen.frame();
            });
        }
        state.counters["median_ms"] = arrivals.medianMilliseconds();
        state.counters["characters"] = double(text.size());
        return;
    }
    if (mode != kSend) {
        screen.timeFrames(state, mode == kScroll);
        state.counters["rows"] = double(chat->dataSource().size());
        return;
    }
    // A text sent and delivered, then the frame that shows it: the cells asked for on the way.
    const auto counting = std::make_shared<fixture::CountingRows>(chat);
    chat->tableView()->setDataSource(counting);
    screen.frame();
    bench::Durations sends;
    long sent = 0;
    for (auto _ : state) {
        const std::size_t before = chat->dataSource().messages().size();
        sends.time([&] {
            chat->sendTextMessage("好的，明天见");
            f.waitUntil([&] {
                const auto& shown = chat->dataSource().messages();
                return shown.size() > before && shown.back()->deliveryState == kits::ImDeliveryState::delivered &&
                       chat->dataSource().rowOfMessageId(shown.back()->messageId).has_value();
            }, 10);
            screen.frame();
        });
        ++sent;
    }
    chat->tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(chat));
    state.counters["median_ms"] = sends.medianMilliseconds();
    state.counters["cells_per_send"] = sent ? double(counting->cellsAsked) / double(sent) : 0;
}

void BM_ChatScreenFrame(benchmark::State& state) { measureChat(state, kFrame); }
void BM_ChatScreenScrollStep(benchmark::State& state) { measureChat(state, kScroll); }
void BM_ChatScreenSendText(benchmark::State& state) { measureChat(state, kSend); }
void BM_ChatScreenReceiveText(benchmark::State& state) { measureChat(state, kReceive, int(state.range(0))); }
BENCHMARK(BM_ChatScreenFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatScreenScrollStep)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatScreenSendText)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatScreenReceiveText)
    ->Arg(kShortText)
    ->Arg(kLongWords)
    ->Arg(kLongRun)
    ->Arg(kLongLinks)
    ->Arg(kLongCluster)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
