// The chat's two hot paths: turning a page of kit messages into table rows (time rows and message
// models, as the chat screen formats them), and loading the newest page of a long conversation
// from the messaging store.

#include "chat/DateCategory.h"
#include "chat/MessageModelManager.h"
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

}  // namespace
