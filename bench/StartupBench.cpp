// Start-up of the whole program to the first frame of the tab bar, headless: a later start with
// stored credentials, so the guide logs in silently against the sandbox gateway on loopback before
// it hands over. Each iteration is one start (launch, login round trip, token upload sent, tab bar
// laid out and drawn); the fresh defaults and keychain of each start are made outside the timing.
// Read the median of the repetitions (the aim is under 150 ms).
#include "app/screens/registerAppScreens.h"
#include "sandbox/Gateway.h"
#include "sandbox/SampleData.h"
#include "net/StoredCredentials.h"
#include "tests/app/support/AppLaunch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr const char* kSigningKey = "314159";
constexpr const char* kBusinessId = "bus_1000000000000000042";

sandbox::Gateway& gateway() {
    static std::unique_ptr<sandbox::Gateway> running = [] {
        sandbox::Options options;
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = kSigningKey;
        options.businessId = kBusinessId;
        auto g = std::make_unique<sandbox::Gateway>(options);
        if (!g->start()) g.reset();
        return g;
    }();
    return *running;
}

void BM_StartupToTabBarFrame(benchmark::State& state) {
    const int port = gateway().port();
    for (auto _ : state) {
        app_test::AppLaunch env;
        fnd::Settings settings;
        settings.signingKey = kSigningKey;
        settings.businessId = kBusinessId;
        settings.gatewayPort = port;
        fnd::Settings::setCurrent(settings);
        zt::registerAppScreens();
        fnd::UserDefaults::standard().setString("ifyindao", "1");
        zt::StoredCredentials::store(sandbox::kVerifiedUser.phone, sandbox::kVerifiedUser.password);

        const auto start = std::chrono::steady_clock::now();
        env.launch();
        const bool shown = env.waitForTabBar(10);
        gfx::Canvas frame = env.headless->render();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(frame);

        if (!shown || !env.delegate->loginBool) {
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
