// The messaging relay over loopback, as the chat kit uses it: one kit sends a text message to
// another (both logged in to the relay of an in-process sandbox, each with its own store) and the
// time is taken from asyncSendMessage until the receiving kit reports the message. The receiver
// holds a long poll throughout, so the figure is the relay's hand-over (its own store on disk, as the
// program runs it: one SQLite transaction per message in WAL mode), two HTTP exchanges and the two
// kits' SQLite writes (each synced to disk: the stores run with synchronous=FULL).
// RelayTransportSendToReceive takes the kits' stores out: two bare transports, the figure is the
// relay's (its store on disk too) and HTTP's alone. Counters: p50_ms and p99_ms of one message. The loops are bounded by the
// benchmarks' iterations; every request goes to 127.0.0.1.
#include "bench/support/RelayPeers.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Counter : kits::ChatManagerDelegate {
    void didReceiveMessage(const kits::ImMessageRef&) override { ++received; }
    int received = 0;
};

struct Kit {
    bench::RelayKit kit;
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

Kit loggedIn(const sandbox::Gateway& gateway, const std::filesystem::path& root, const std::string& phone) {
    Kit kit{bench::loggedInKit(gateway, root, phone)};
    kit.kit.client->addDelegate(kit.counter);
    return kit;
}

void RelaySendToReceive(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zitong-relaybench-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    auto gateway = bench::startRelayGateway((root / "sandbox.sqlite").string());
    if (!gateway) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    {
        Kit sender = loggedIn(*gateway, root, "13800000001");
        Kit receiver = loggedIn(*gateway, root, "13800000002");
        std::vector<double> ms;
        for (auto _ : state) {
            const int before = receiver.counter->received;
            const auto start = std::chrono::steady_clock::now();
            auto message = std::make_shared<kits::ImMessage>();
            message->to = "13800000002";
            message->bodies.push_back(kits::ImClient::textBody("benchmark"));
            sender.kit.client->asyncSendMessage(message);
            if (!fnd::RunLoop::main().runUntil([&] { return receiver.counter->received > before; }, 10)) {
                state.SkipWithError("a message did not arrive");
                break;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            ms.push_back(took.count() * 1000);
            // The sender's answer is not part of the figure, but it must not pile up.
            fnd::RunLoop::main().runUntil([&] { return message->deliveryState != kits::ImDeliveryState::delivering; }, 10);
        }
        bench::reportPercentiles(state, std::move(ms));
    }
    fnd::RunLoop::main().runUntilIdle();
    gateway.reset();
    std::filesystem::remove_all(root);
}
struct Inbox : kits::ImTransportListener {
    void transportDidSend(const std::string&, const std::optional<kits::MessagingError>&, std::optional<std::int64_t>) override {
        ++answered;
    }
    void transportDidReceive(kits::ImMessage) override { ++received; }
    void transportDidReceiveOffline(std::vector<kits::ImMessage>) override {}
    void transportDidReceiveReadAck(const kits::ImReadReceipt&) override {}
    void transportDidUpdateRobots(std::vector<kits::ImRobot>) override {}
    int answered = 0;
    int received = 0;
};

void RelayTransportSendToReceive(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zitong-relaybench-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    auto gateway = bench::startRelayGateway((root / "sandbox.sqlite").string());
    if (!gateway) {
        state.SkipWithError("the sandbox did not start");
        std::filesystem::remove_all(root);
        return;
    }
    {
        const auto config = bench::relayConfig(*gateway);
        auto sender = kits::RelayImTransport::create(config);
        auto receiver = kits::RelayImTransport::create(config);
        auto senderInbox = std::make_shared<Inbox>();
        auto inbox = std::make_shared<Inbox>();
        sender->setListener(senderInbox);
        receiver->setListener(inbox);
        sender->connect("13800000001");
        receiver->connect("13800000002");
        if (!fnd::RunLoop::main().runUntil([&] { return sender->hasCaughtUp() && receiver->hasCaughtUp(); }, 10)) {
            state.SkipWithError("the transports did not log in");
            return;
        }
        std::vector<double> ms;
        int n = 0;
        for (auto _ : state) {
            const int before = inbox->received;
            const auto start = std::chrono::steady_clock::now();
            kits::ImMessage message;
            message.messageId = "bench" + std::to_string(++n);
            message.to = "13800000002";
            message.bodies.push_back(kits::ImClient::textBody("benchmark"));
            sender->send(message, {});
            if (!fnd::RunLoop::main().runUntil([&] { return inbox->received > before; }, 10)) {
                state.SkipWithError("a message did not arrive");
                break;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            ms.push_back(took.count() * 1000);
            fnd::RunLoop::main().runUntil([&] { return senderInbox->answered >= n; }, 10);
        }
        bench::reportPercentiles(state, std::move(ms));
    }
    fnd::RunLoop::main().runUntilIdle();
    gateway.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(RelayTransportSendToReceive)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

BENCHMARK(RelaySendToReceive)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
