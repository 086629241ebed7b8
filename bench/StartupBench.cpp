// Start-up of the whole program to the first frame of the tab bar, headless: a later start with
// stored credentials, so the guide logs in silently against the sandbox gateway on loopback before
// it hands over. Each iteration is one start (launch, login round trip, token upload sent, tab bar
// laid out and drawn) on the real clock; the fresh folders, defaults and keychain of each start are
// made outside the timing, and one gateway serves every start. Read the median of the repetitions
// (the aim is under 150 ms).
#include "net/StoredCredentials.h"
#include "platform/foundation/RunLoop.h"
#include "net/FirmSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "program/fixture/ScreenFixture.h"
#include "sandbox/Gateway.h"
#include "sandbox/SampleData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

sandbox::Gateway& gateway() {
    static std::unique_ptr<sandbox::Gateway> running = [] {
        sandbox::Options options;
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = fixture::ScreenFixture::signingKey;
        options.businessId = fixture::ScreenFixture::businessId;
        auto g = std::make_unique<sandbox::Gateway>(options);
        if (!g->start()) g.reset();
        return g;
    }();
    return *running;
}

void BM_StartupToTabBarFrame(benchmark::State& state) {
    const int port = gateway().port();
    for (auto _ : state) {
        fixture::ScreenFixture env({.manualClock = false, .gateway = false});
        zt::FirmSettings settings = zt::FirmSettings::current();
        settings.gatewayPort = port;
        zt::FirmSettings::setCurrent(settings);
        fnd::UserDefaults::standard().setString("ifyindao", "1");
        zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password);

        const auto start = std::chrono::steady_clock::now();
        env.launch();
        const bool shown = fnd::RunLoop::main().runUntil([&] { return env.showsTabBar(); }, 10);
        gfx::Canvas frame = env.h().render();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame);

        if (!shown || !env.app->loginBool) {
            state.SkipWithError("start-up did not end logged in on the tab bar");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

BENCHMARK(BM_StartupToTabBarFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
