// Voice messages: AMR-NB encoding and decoding of ten seconds of speech-like sound. The counter
// "x_realtime" is seconds of sound per second of work, the multiple of real time.

#include "platform/kits/AmrCodec.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSeconds = 10;

// A voice-band mix of a wavering pitch, its overtones and some noise: the encoder works harder on it
// than on silence or a pure tone.
std::vector<std::int16_t> speechLike() {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 600);
    std::vector<std::int16_t> out(static_cast<std::size_t>(kSeconds * kits::AmrCodec::sampleRate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kits::AmrCodec::sampleRate;
        const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 3 * t);
        phase += 2 * std::numbers::pi * pitch / kits::AmrCodec::sampleRate;
        const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
        const double v = envelope * (5000 * std::sin(phase) + 2500 * std::sin(2 * phase) + 1200 * std::sin(3 * phase)) +
                         noise(random);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

void BM_AmrEncode(benchmark::State& state) {
    const auto sound = speechLike();
    const auto mode = static_cast<kits::AmrMode>(state.range(0));
    for (auto _ : state) {
        std::string file = kits::AmrCodec::encode(sound, mode);
        benchmark::DoNotOptimize(file);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmrEncode)->Arg(static_cast<int>(kits::AmrMode::mr122))->Arg(static_cast<int>(kits::AmrMode::mr475))
    ->Unit(benchmark::kMillisecond);

void BM_AmrDecode(benchmark::State& state) {
    const std::string file = kits::AmrCodec::encode(speechLike());
    for (auto _ : state) {
        auto samples = kits::AmrCodec::decode(file);
        benchmark::DoNotOptimize(samples);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmrDecode)->Unit(benchmark::kMillisecond);

}  // namespace
