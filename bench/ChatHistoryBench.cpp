// The chat's cost as its history grows, each with the main thread's share: the conversation list's
// refresh (its order, then the cells on screen) with 100 to 5,000 conversations; a log-in to a
// store of 100,000 and 1,000,000 messages; marking a backlog of 6,666 unread messages read, as a
// chat that opens does; and deleting a conversation of 10,000 messages. Stores are filled through
// the store's own API.
//
// main_ms is the longest single step on the main thread; total_ms runs until the store has done
// the work (for the steps that hand it to the store's own queue).

#include "chat/list/MessageListController.h"
#include "platform/foundation/Clock.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/kits/im/ScriptedImTransport.h"
#include "platform/ui/TableView.h"
#include "program/fixture/ScreenFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1767225600000;  // 2026-01-01 00:00 UTC, in ms

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A store of `conversations` chatters with `perConversation` texts each (the newest unread when
// `unread`), the last `pending` of them still delivering; logged in as "me".
struct History {
    History(int conversations, int perConversation, int pending = 0, bool unread = false) {
        root = fixture.folder / "im";
        client = kits::ImClient::create(transport, root);
        client->loginWithUsername("me");
        const auto store = client->store();
        std::vector<kits::ImMessageRef> batch;
        const auto flush = [&] {
            store->insertMessages(batch);
            batch.clear();
        };
        const int total = conversations * perConversation;
        for (int i = 0; i < total; ++i) {
            const int c = i % conversations;
            const std::string chatter = "u" + std::to_string(c);
            if (i < conversations) client->conversationForChatter(chatter, kits::ImConversationType::chat);
            auto m = std::make_shared<kits::ImMessage>();
            m->messageId = "m" + std::to_string(i);
            m->conversationChatter = chatter;
            m->from = i % 2 ? "me" : chatter;
            m->to = i % 2 ? chatter : "me";
            m->timestamp = kStart + std::int64_t(i) * 1000;
            m->isRead = !unread;
            m->deliveryState = i >= total - pending ? kits::ImDeliveryState::delivering : kits::ImDeliveryState::delivered;
            m->bodies.push_back(kits::ImClient::textBody("第" + std::to_string(i) + "条消息"));
            batch.push_back(std::move(m));
            if (batch.size() == 5000) flush();
        }
        flush();
    }

    fixture::ScreenFixture fixture{fixture::Options{.gateway = false}};
    std::shared_ptr<kits::ScriptedImTransport> transport = std::make_shared<kits::ScriptedImTransport>();
    fs::path root;
    std::shared_ptr<kits::ImClient> client;
};

void BM_ConversationListRefresh(benchmark::State& state) {
    History history(int(state.range(0)), 2);
    auto list = std::make_shared<zt::MessageListController>(history.client);
    history.fixture.showAlone(list);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        list->refreshDataSource();
        history.fixture.window().layoutIfNeeded();
        times.push_back(millisecondsSince(start));
    }
    if (list->dataSource().size() != std::size_t(state.range(0))) state.SkipWithError("conversations missing");
    std::sort(times.begin(), times.end());
    state.counters["main_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_ConversationListRefresh)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_LogIn(benchmark::State& state) {
    History history(100, int(state.range(0) / 100), 3);
    history.client->logoffWithUnbindDeviceToken(false);
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        history.client->loginWithUsername("me");
        const double ms = millisecondsSince(start);
        longest = std::max(longest, ms);
        state.SetIterationTime(ms / 1000);
        history.client->logoffWithUnbindDeviceToken(false);
    }
    state.counters["main_ms"] = longest;
}
BENCHMARK(BM_LogIn)->Arg(100000)->Arg(1000000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

enum class Work { markRead, deleteAll };

void measureBacklog(benchmark::State& state, Work work, int messages) {
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        History history(1, messages, 0, work == Work::markRead);
        const auto conversation = history.client->conversationForChatter("u0", kits::ImConversationType::chat);
        const auto start = std::chrono::steady_clock::now();
        if (work == Work::markRead)
            conversation->markAllMessagesAsRead();
        else
            conversation->removeAllMessages();
        longest = std::max(longest, millisecondsSince(start));
        history.client->store()->finishPendingWork();
        const double ms = millisecondsSince(start);
        total = std::max(total, ms);
        state.SetIterationTime(ms / 1000);
        const bool done = work == Work::markRead ? conversation->unreadMessagesCount() == 0 : conversation->messagesCount() == 0;
        if (!done) state.SkipWithError("the work was not done");
    }
    state.counters["main_ms"] = longest;
    state.counters["total_ms"] = total;
}

void BM_MarkBacklogRead(benchmark::State& state) { measureBacklog(state, Work::markRead, 6666); }
void BM_DeleteConversationMessages(benchmark::State& state) { measureBacklog(state, Work::deleteAll, 10000); }
BENCHMARK(BM_MarkBacklogRead)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteConversationMessages)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
