// The chat's cost as its history grows, each with the main thread's share: the conversation list's
// refresh (its order, then the cells on screen) with 100 to 5,000 conversations; a log-in to a
// store of 100,000 and 1,000,000 messages; marking a backlog of 6,666 unread messages read, as a
// chat that opens does; and deleting a conversation of 10,000 messages; the calls the chat makes while
// the store's queue marks 60,000 messages read or deletes them; and the first log-in to a file of
// the store's version before it kept work to do, with 1,000,000 messages. Stores are filled through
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
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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

// Calls the chat makes from the main thread, a frame apart (a count, a page, an arriving message),
// while the store's queue marks 60,000 messages read or deletes them. main_ms: the longest call;
// steps_begun: the most steps the queue began during one call (the aim: one, under 16 ms).
void measureCallsDuringBacklog(benchmark::State& state, Work work) {
    constexpr int kMessages = 60000;
    double longest = 0;
    int mostSteps = 0;
    for (auto _ : state) {
        History history(1, kMessages, 0, work == Work::markRead);
        const auto store = history.client->store();
        const auto conversation = history.client->conversationForChatter("u0", kits::ImConversationType::chat);
        std::atomic<int> steps{0};
        store->workStepHookForTesting = [&steps] { ++steps; };
        const auto start = std::chrono::steady_clock::now();
        if (work == Work::markRead)
            conversation->markAllMessagesAsRead();
        else
            conversation->removeAllMessages();
        for (int call = 0; steps < kMessages / kits::ImStore::kStepRows - 1; ++call) {
            const int before = steps;
            const auto callStart = std::chrono::steady_clock::now();
            if (call % 3 == 0) {
                benchmark::DoNotOptimize(conversation->unreadMessagesCount());
            } else if (call % 3 == 1) {
                benchmark::DoNotOptimize(conversation->loadMessagesBefore(INT64_MAX, 20));
            } else {
                auto m = std::make_shared<kits::ImMessage>();
                m->messageId = "arriving" + std::to_string(call);
                m->conversationChatter = m->from = "u1";
                m->to = "me";
                m->timestamp = kStart;
                m->bodies.push_back(kits::ImClient::textBody("新消息"));
                store->insertMessages({m});
            }
            longest = std::max(longest, millisecondsSince(callStart));
            mostSteps = std::max(mostSteps, steps - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the rest of the frame
        }
        store->finishPendingWork();
        store->workStepHookForTesting = nullptr;
        state.SetIterationTime(millisecondsSince(start) / 1000);
        const bool done = work == Work::markRead ? conversation->unreadMessagesCount() == 0 : conversation->messagesCount() == 0;
        if (!done) state.SkipWithError("the work was not done");
    }
    state.counters["main_ms"] = longest;
    state.counters["steps_begun"] = mostSteps;
}

void BM_CallsWhileMarking60000Read(benchmark::State& state) { measureCallsDuringBacklog(state, Work::markRead); }
void BM_CallsWhileDeleting60000(benchmark::State& state) { measureCallsDuringBacklog(state, Work::deleteAll); }
BENCHMARK(BM_CallsWhileMarking60000Read)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallsWhileDeleting60000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first log-in to a store file as the version before the work table and the table of unsent
// messages left it (three messages still delivering): the main thread's time.
void BM_FirstLogInToAnOldFile(benchmark::State& state) {
    History history(100, int(state.range(0) / 100), 3);
    history.client->logoffWithUnbindDeviceToken(false);
    fs::path file;
    for (const auto& entry : fs::recursive_directory_iterator(history.root))
        if (entry.path().filename() == "messages.sqlite") file = entry.path();
    double longest = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        const bool aged = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db,
                                       "DROP INDEX IF EXISTS messages_unsent; DROP TABLE IF EXISTS pending_work; "
                                       "DROP TRIGGER IF EXISTS unsent_on_insert; DROP TRIGGER IF EXISTS unsent_on_update; "
                                       "DROP TRIGGER IF EXISTS unsent_on_delete; DROP TABLE IF EXISTS unsent_messages; "
                                       "DROP TABLE IF EXISTS unsent_check; "
                                       "UPDATE messages SET delivery=1 WHERE id IN ('m999997', 'm999998', 'm999999'); "
                                       "PRAGMA user_version=1; PRAGMA wal_checkpoint(TRUNCATE);",
                                       nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!aged) state.SkipWithError("the file could not be made old");
        const auto start = std::chrono::steady_clock::now();
        const bool in = !history.client->loginWithUsername("me");
        const double ms = millisecondsSince(start);
        if (!in) state.SkipWithError("log-in failed");
        longest = std::max(longest, ms);
        state.SetIterationTime(ms / 1000);
        history.client->logoffWithUnbindDeviceToken(false);
    }
    state.counters["main_ms"] = longest;
}
BENCHMARK(BM_FirstLogInToAnOldFile)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
