// Call set-up over loopback, as the call service does it: one kit calls another through the relay
// of an in-process sandbox, the callee answers as soon as it rings, and the time is taken from the
// offer until both sides report the call under way (status 6: the relay's three hand-overs, both
// media sockets open and the audio devices started). Hang-up is not part of the figure. Counters:
// p50_ms and p99_ms of one set-up; every request and packet goes to 127.0.0.1.
#include "bench/support/RelayPeers.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/RelayImTransport.h"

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

struct Party : kits::CallManagerDelegate {
    void callSessionStatusChanged(const kits::CallSessionRef& session, int, const std::optional<kits::MessagingError>&) override {
        status = session->status;
    }
    void callSessionIncoming(const kits::CallSessionRef& session) override {
        if (answers) calls->asyncAnswerCall(session->sessionId);
    }

    std::shared_ptr<kits::RelayImTransport> transport;
    std::shared_ptr<kits::ImClient> client;
    std::shared_ptr<kits::CallManager> calls;
    bool answers = false;
    int status = kits::CallStatus::ended;
};

std::shared_ptr<Party> loggedIn(const sandbox::Gateway& gateway, const std::filesystem::path& root, const std::string& phone) {
    auto party = std::make_shared<Party>();
    auto kit = bench::loggedInKit(gateway, root, phone);
    party->transport = kit.transport;
    party->client = kit.client;
    party->calls = kits::CallManager::create(party->client, {std::make_shared<kits::ScriptedAudioInput>(),
                                                             std::make_shared<kits::ScriptedAudioOutput>()});
    party->calls->addDelegate(party);
    return party;
}

void CallSetUpOnLoopback(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zitong-callbench-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    auto gateway = bench::startRelayGateway();
    if (!gateway) {
        state.SkipWithError("the sandbox did not start");
        return;
    }
    {
        auto caller = loggedIn(*gateway, root, "13800000001");
        auto callee = loggedIn(*gateway, root, "13800000002");
        callee->answers = true;
        std::vector<double> ms;
        auto& loop = fnd::RunLoop::main();
        for (auto _ : state) {
            caller->status = callee->status = kits::CallStatus::ended;
            const auto start = std::chrono::steady_clock::now();
            std::optional<kits::MessagingError> error;
            auto session = caller->calls->asyncMakeVoiceCall("13800000002", 30, &error);
            const auto accepted = [&] { return caller->status == kits::CallStatus::accepted && callee->status == kits::CallStatus::accepted; };
            if (!session || !loop.runUntil(accepted, 10)) {
                state.SkipWithError("a call was not set up");
                break;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            ms.push_back(took.count() * 1000);
            caller->calls->asyncEndCall(session->sessionId, kits::CallEndReason::hangup);
            loop.runUntil([&] { return callee->status == kits::CallStatus::ended && !callee->calls->currentSession(); }, 10);
        }
        bench::reportPercentiles(state, std::move(ms));
    }
    fnd::RunLoop::main().runUntilIdle();
    gateway.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(CallSetUpOnLoopback)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
