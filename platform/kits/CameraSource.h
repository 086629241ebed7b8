#pragma once
// The camera: frames of bi-planar 4:2:0 "video range" pixels (a Y plane, then one plane of
// interleaved U and V at half width and height), as a phone's camera gives them, delivered one at a
// time on the source's own serial thread. A frame's pixels are reached only while it is locked, and
// locking may fail.
//
// This machine has no camera: SyntheticCameraSource stands in with a moving test picture at
// 352x288 and at most 15 frames a second. ScriptedCameraSource is the tests' camera: they push()
// each frame by hand, with the row strides and lock outcome they choose.

#include "platform/foundation/SerialQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kits {

enum class CameraPosition { front, back };

// The frames a capture output is set to deliver.
struct CameraOutputSettings {
    enum class PixelFormat { biPlanar420VideoRange };
    PixelFormat pixelFormat = PixelFormat::biPlanar420VideoRange;
    int width = 0;
    int height = 0;
};

class CameraPixelBuffer {
public:
    // Even sizes; strides at least the width (rounded up to even for the chroma plane).
    CameraPixelBuffer(int width, int height, int yStride, int uvStride);

    int width() const { return width_; }
    int height() const { return height_; }
    // False when the pixels cannot be reached; the frame is then to be skipped.
    bool lock();
    void unlock();
    bool isLocked() const { return locked_; }

    // Valid while locked; null otherwise.
    const std::uint8_t* yPlane() const;
    const std::uint8_t* uvPlane() const;
    int yStride() const { return yStride_; }
    int uvStride() const { return uvStride_; }

    // The producer's side.
    std::uint8_t* mutableYPlane() { return y_.data(); }
    std::uint8_t* mutableUvPlane() { return uv_.data(); }
    bool failsLock = false;

private:
    int width_;
    int height_;
    int yStride_;
    int uvStride_;
    std::vector<std::uint8_t> y_;
    std::vector<std::uint8_t> uv_;
    bool locked_ = false;
};

class CameraSource {
public:
    // Called on the source's serial thread, one frame at a time, never after stop() has returned.
    using FrameHandler = std::function<void(CameraPixelBuffer&)>;
    using Factory = std::function<std::shared_ptr<CameraSource>(CameraPosition)>;

    static constexpr int defaultWidth = 352;
    static constexpr int defaultHeight = 288;
    static constexpr int maxFramesPerSecond = 15;

    virtual ~CameraSource() = default;

    // The camera at the position: a SyntheticCameraSource, unless a test set a factory (which may
    // answer null: no such camera).
    static std::shared_ptr<CameraSource> open(CameraPosition position);
    // Null goes back to the synthetic camera.
    static void setFactory(Factory factory);

    virtual CameraPosition position() const = 0;
    virtual void setOutputSettings(const CameraOutputSettings& settings) = 0;
    virtual bool start(FrameHandler handler) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class SyntheticCameraSource : public CameraSource {
public:
    explicit SyntheticCameraSource(CameraPosition position);
    ~SyntheticCameraSource() override;

    CameraPosition position() const override { return position_; }
    void setOutputSettings(const CameraOutputSettings& settings) override;
    bool start(FrameHandler handler) override;
    void stop() override;
    bool isRunning() const override { return running_; }

    // The test picture's frame number n: colour bars with a bright square moving across them.
    static void paintFrame(CameraPixelBuffer& buffer, int n);

private:
    void run(FrameHandler handler);

    CameraPosition position_;
    std::mutex mutex_;
    CameraOutputSettings settings_{CameraOutputSettings::PixelFormat::biPlanar420VideoRange, defaultWidth, defaultHeight};
    std::atomic<bool> running_{false};
    std::thread thread_;
};

class ScriptedCameraSource : public CameraSource {
public:
    explicit ScriptedCameraSource(CameraPosition position = CameraPosition::front);
    ~ScriptedCameraSource() override;

    CameraPosition position() const override { return position_; }
    void setOutputSettings(const CameraOutputSettings& settings) override { settings_ = settings; }
    CameraOutputSettings outputSettings() const { return settings_; }
    bool start(FrameHandler handler) override;
    void stop() override;
    bool isRunning() const override;

    // Hands one frame of the test picture to the handler on the source's thread and waits until
    // it has been handled; false (nothing delivered) while stopped. Strides of 0 mean the width.
    bool push(int width, int height, int yStride = 0, int uvStride = 0, bool failLock = false, int frameNumber = 0);
    // Hands the given buffer as it is.
    bool push(CameraPixelBuffer& buffer);

private:
    CameraPosition position_;
    CameraOutputSettings settings_;
    mutable std::mutex mutex_;
    FrameHandler handler_;
    fnd::SerialQueue queue_{"camera"};
};

}  // namespace kits
