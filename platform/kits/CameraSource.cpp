/*
 * The factory slot sits behind a mutex and is copied out before use. CameraPixelBuffer owns both
 * planes and hands out read pointers only while locked. SyntheticCameraSource paints the test
 * picture on its own thread, reading the latest settings each frame and pacing itself to
 * maxFramesPerSecond. ScriptedCameraSource runs each pushed frame through its serial queue and
 * waits for it, so push() and stop() are ordered on that queue.
 */
#include "platform/kits/CameraSource.h"

#include <algorithm>
#include <chrono>

namespace kits {

namespace {

std::mutex& factoryMutex() {
    static std::mutex mutex;
    return mutex;
}

CameraSource::Factory& factorySlot() {
    static CameraSource::Factory factory;
    return factory;
}

// Rounds up to even: evenAtLeast(5, 4) takes 5 and answers 6.
int evenAtLeast(int value, int minimum) {
    const int v = std::max(value, minimum);
    return v + (v & 1);
}

}  // namespace

// Sizes are forced even and at least 2, so width 353 becomes 352 and width 1 becomes 2; a uvStride
// of 353 for that width becomes 354. The Y plane is yStride * height bytes and the UV plane
// uvStride * height / 2.
CameraPixelBuffer::CameraPixelBuffer(int width, int height, int yStride, int uvStride)
    : width_(std::max(2, width) & ~1),
      height_(std::max(2, height) & ~1),
      yStride_(std::max(yStride, width_)),
      uvStride_(evenAtLeast(uvStride, width_)),
      y_(static_cast<std::size_t>(yStride_) * static_cast<std::size_t>(height_)),
      uv_(static_cast<std::size_t>(uvStride_) * static_cast<std::size_t>(height_ / 2)) {}

bool CameraPixelBuffer::lock() {
    // A refused lock leaves locked_ as it was.
    if (failsLock) return false;
    locked_ = true;
    return true;
}

void CameraPixelBuffer::unlock() { locked_ = false; }

const std::uint8_t* CameraPixelBuffer::yPlane() const { return locked_ ? y_.data() : nullptr; }

const std::uint8_t* CameraPixelBuffer::uvPlane() const { return locked_ ? uv_.data() : nullptr; }

std::shared_ptr<CameraSource> CameraSource::open(CameraPosition position) {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex());
        // The factory is copied out and called after the lock is released, so a factory may itself
        // call open() or setFactory() without deadlocking on the non-recursive mutex.
        factory = factorySlot();
    }
    if (factory) return factory(position);
    return std::make_shared<SyntheticCameraSource>(position);
}

void CameraSource::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex());
    factorySlot() = std::move(factory);
}

// --- SyntheticCameraSource ---

SyntheticCameraSource::SyntheticCameraSource(CameraPosition position) : position_(position) {}

SyntheticCameraSource::~SyntheticCameraSource() { stop(); }

void SyntheticCameraSource::setOutputSettings(const CameraOutputSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

bool SyntheticCameraSource::start(FrameHandler handler) {
    // Refuses a second start while running, and an empty handler.
    if (running_ || !handler) return false;
    running_ = true;
    thread_ = std::thread([this, handler = std::move(handler)] { run(handler); });
    return true;
}

void SyntheticCameraSource::stop() {
    // The loop checks running_ before each frame and between sleeps, so the join waits only for
    // the frame under way plus one sleep slice.
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void SyntheticCameraSource::run(FrameHandler handler) {
    using Steady = std::chrono::steady_clock;
    // At 15 frames a second this is 1000000 / 15 = 66666 microseconds per frame.
    const auto period = std::chrono::microseconds(1000000 / maxFramesPerSecond);
    auto next = Steady::now();
    for (int n = 0; running_; ++n) {
        CameraOutputSettings settings;
        {
            // Copied each frame, so setOutputSettings() takes effect on the next frame.
            std::lock_guard lock(mutex_);
            settings = settings_;
        }
        // A phone camera pads its rows; so does this one, to 64 bytes.
        const int stride = (std::max(2, settings.width) + 63) / 64 * 64;
        // For width 352 the stride is (352 + 63) / 64 * 64 = 384. When the width is unset the
        // stride comes out as 64, which the buffer raises to the default width of 352.
        CameraPixelBuffer buffer(settings.width > 0 ? settings.width : defaultWidth,
                                 settings.height > 0 ? settings.height : defaultHeight, stride, stride);
        paintFrame(buffer, n);
        handler(buffer);
        // Sleeps in slices of at most 20 ms, so stop() is noticed soon.
        next += period;
        // Late frames are dropped, never queued.
        if (next < Steady::now()) next = Steady::now();
        while (running_ && Steady::now() < next) std::this_thread::sleep_for(std::min<Steady::duration>(next - Steady::now(), std::chrono::milliseconds(20)));
    }
}

void SyntheticCameraSource::paintFrame(CameraPixelBuffer& buffer, int n) {
    // Video range: luma 16..235, chroma 16..240 around 128. Eight bars of (Y, U, V).
    static constexpr std::uint8_t kBars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                                 {106, 202, 222}, {81, 90, 240}, {41, 240, 110}, {16, 128, 128}};
    const int w = buffer.width();
    const int h = buffer.height();
    // At 352x288: side = 72, span = 280 and travel = n * 8 % 560. Frame 40 gives a travel of 320,
    // which is past span, so squareX = 560 - 320 = 240 on the way back; squareY = 108.
    const int side = std::max(2, h / 4) & ~1;
    const int span = std::max(1, w - side);
    const int travel = n * 8 % (2 * span);
    const int squareX = (travel < span ? travel : 2 * span - travel) & ~1;
    const int squareY = (h - side) / 2 & ~1;
    auto inSquare = [&](int x, int y) { return x >= squareX && x < squareX + side && y >= squareY && y < squareY + side; };
    std::uint8_t* y = buffer.mutableYPlane();
    for (int row = 0; row < h; ++row) {
        std::uint8_t* line = y + static_cast<std::ptrdiff_t>(row) * buffer.yStride();
        for (int x = 0; x < w; ++x) line[x] = inSquare(x, row) ? 235 : kBars[x * 8 / w][0];
    }
    std::uint8_t* uv = buffer.mutableUvPlane();
    for (int row = 0; row < h / 2; ++row) {
        std::uint8_t* line = uv + static_cast<std::ptrdiff_t>(row) * buffer.uvStride();
        for (int x = 0; x < w / 2; ++x) {
            // Each chroma pair covers a 2x2 luma block, and the square's even edges keep its grey
            // chroma on whole blocks.
            const bool square = inSquare(2 * x, 2 * row);
            line[2 * x] = square ? 128 : kBars[2 * x * 8 / w][1];
            line[2 * x + 1] = square ? 128 : kBars[2 * x * 8 / w][2];
        }
    }
}

// --- ScriptedCameraSource ---

ScriptedCameraSource::ScriptedCameraSource(CameraPosition position) : position_(position) {
    settings_.width = defaultWidth;
    settings_.height = defaultHeight;
}

ScriptedCameraSource::~ScriptedCameraSource() { stop(); }

bool ScriptedCameraSource::start(FrameHandler handler) {
    std::lock_guard lock(mutex_);
    if (handler_ || !handler) return false;
    handler_ = std::move(handler);
    return true;
}

void ScriptedCameraSource::stop() {
    // Waits for a frame under way, so the handler is never called after this returns.
    queue_.sync([this] {
        std::lock_guard lock(mutex_);
        handler_ = nullptr;
    });
}

bool ScriptedCameraSource::isRunning() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(handler_);
}

bool ScriptedCameraSource::push(int width, int height, int yStride, int uvStride, bool failLock, int frameNumber) {
    CameraPixelBuffer buffer(width, height, yStride > 0 ? yStride : width, uvStride > 0 ? uvStride : width);
    SyntheticCameraSource::paintFrame(buffer, frameNumber);
    // Set after painting, because painting writes through the mutable planes, which need no lock.
    buffer.failsLock = failLock;
    return push(buffer);
}

bool ScriptedCameraSource::push(CameraPixelBuffer& buffer) {
    bool delivered = false;
    queue_.sync([&] {
        FrameHandler handler;
        {
            std::lock_guard lock(mutex_);
            // The handler is called outside mutex_, so it may ask isRunning() without deadlocking;
            // while stopped, nothing is delivered and push answers false.
            handler = handler_;
        }
        if (!handler) return;
        handler(buffer);
        delivered = true;
    });
    return delivered;
}

}  // namespace kits
