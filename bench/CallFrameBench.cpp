// The call screen's work on each camera frame: a 352x288 bi-planar frame with padded rows made
// planar and turned a quarter clockwise (the buffers made once, as on the camera's queue). The
// camera gives at most 15 frames a second, so the budget is well under a millisecond a frame.
#include "chat/call/CameraFrameConverter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_ConvertAndRotateCameraFrame(benchmark::State& state) {
    const int w = 352, h = 288, stride = 384;
    std::vector<std::uint8_t> y(static_cast<std::size_t>(stride) * h);
    std::vector<std::uint8_t> uv(static_cast<std::size_t>(stride) * (h / 2));
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < uv.size(); ++i) uv[i] = static_cast<std::uint8_t>(i * 13);
    zt::CameraFrameConverter converter;
    const zt::CameraFrame frame{y, stride, uv, stride, w, h};
    for (auto _ : state) {
        auto out = converter.convert(frame);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w * h * 3 / 2));
}
BENCHMARK(BM_ConvertAndRotateCameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
