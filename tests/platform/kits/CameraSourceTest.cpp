// The camera stand-ins: the scripted camera the tests step by hand (strides, failing locks, stop),
// the synthetic camera's test picture and pace, and the factory that tests use to put a camera in.

#include "platform/kits/CameraSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using kits::CameraPixelBuffer;
using kits::CameraPosition;
using kits::CameraSource;
using kits::ScriptedCameraSource;

// The test reads `seen` straight after each push with no waiting, so it relies on push returning
// only once its frame has been delivered, though on the camera's own thread.
TEST(ScriptedCameraSource, DeliversPushedFramesOnItsOwnThreadWithTheirStridesAndLocks) {
    ScriptedCameraSource camera(CameraPosition::front);
    // Before start, push returns false and reaches no callback.
    EXPECT_FALSE(camera.push(352, 288));  // not started: nothing delivered
    struct Seen {
        int width, height, yStride, uvStride;
        bool locked;
        bool otherThread;
    };
    std::vector<Seen> seen;
    const auto caller = std::this_thread::get_id();
    // Records each frame's sizes, strides, lock result and thread; a locked buffer must expose a Y
    // plane and is unlocked again, while a failed lock leaves yPlane null.
    ASSERT_TRUE(camera.start([&](CameraPixelBuffer& buffer) {
        const bool locked = buffer.lock();
        seen.push_back({buffer.width(), buffer.height(), buffer.yStride(), buffer.uvStride(), locked,
                        std::this_thread::get_id() != caller});
        if (locked) {
            EXPECT_NE(buffer.yPlane(), nullptr);
            buffer.unlock();
        } else {
            EXPECT_EQ(buffer.yPlane(), nullptr);
        }
    }));
    EXPECT_TRUE(camera.push(352, 288));
    // Explicit strides of 384 and 400 come through as given; the first push, with none, got a Y
    // stride equal to the width, 352.
    EXPECT_TRUE(camera.push(352, 288, 384, 400));
    // The fifth argument makes this frame's lock fail, which seen[2].locked checks.
    EXPECT_TRUE(camera.push(352, 288, 0, 0, true));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].yStride, 352);
    EXPECT_EQ(seen[1].yStride, 384);
    EXPECT_EQ(seen[1].uvStride, 400);
    EXPECT_TRUE(seen[0].locked && seen[1].locked);
    EXPECT_FALSE(seen[2].locked);
    EXPECT_TRUE(seen[0].otherThread);
    // After stop, push is refused and no fourth frame reaches the callback.
    camera.stop();
    EXPECT_FALSE(camera.isRunning());
    EXPECT_FALSE(camera.push(352, 288));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(SyntheticCameraSource, PaintsAVideoRangePictureThatMovesAndPadsItsRows) {
    // Rows are 384 bytes for 352 pixels, so each row is padded; indexing by y * 384 + x reads only
    // the picture and skips the padding.
    CameraPixelBuffer first(352, 288, 384, 384), later(352, 288, 384, 384);
    kits::SyntheticCameraSource::paintFrame(first, 0);
    // Frames 0 and 10 differ, so the moving square must change more than 1000 luma samples.
    kits::SyntheticCameraSource::paintFrame(later, 10);
    ASSERT_TRUE(first.lock() && later.lock());
    int differ = 0;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 352; ++x) {
            const auto luma = first.yPlane()[y * 384 + x];
            // Video range: luma stays within 16 to 235, chroma within 16 to 240.
            EXPECT_GE(luma, 16);
            EXPECT_LE(luma, 235);
            differ += luma != later.yPlane()[y * 384 + x];
        }
    // The interleaved chroma plane has half the rows, 144, and 176 U and V pairs fill 352 bytes of
    // each row.
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 352; ++x) {
            const auto chroma = first.uvPlane()[y * 384 + x];
            EXPECT_GE(chroma, 16);
            EXPECT_LE(chroma, 240);
        }
    EXPECT_GT(differ, 1000);  // the square has moved
}

TEST(SyntheticCameraSource, DeliversFramesOfItsPresetOnItsOwnThread) {
    kits::SyntheticCameraSource camera(CameraPosition::front);
    camera.setOutputSettings({kits::CameraOutputSettings::PixelFormat::biPlanar420VideoRange, 352, 288});
    std::mutex mutex;
    std::condition_variable arrived;
    int frames = 0;
    bool otherThread = false;
    const auto caller = std::this_thread::get_id();
    int width = 0, height = 0, stride = 0;
    ASSERT_TRUE(camera.start([&](CameraPixelBuffer& buffer) {
        std::lock_guard lock(mutex);
        ++frames;
        otherThread = std::this_thread::get_id() != caller;
        width = buffer.width();
        height = buffer.height();
        stride = buffer.yStride();
        arrived.notify_all();
    }));
    {
        std::unique_lock lock(mutex);
        // Waits up to five seconds for two frames; frames arrive on the camera's thread, so the
        // count is read under the mutex.
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(5), [&] { return frames >= 2; }));
    }
    camera.stop();
    std::lock_guard lock(mutex);
    EXPECT_EQ(width, 352);
    EXPECT_EQ(height, 288);
    // The Y stride may exceed the width because rows can be padded.
    EXPECT_GE(stride, 352);
    EXPECT_TRUE(otherThread);
}

TEST(CameraSource, OpensTheSyntheticCameraUnlessATestPutsInItsOwn) {
    // With no factory set, open gives a SyntheticCameraSource.
    EXPECT_TRUE(std::dynamic_pointer_cast<kits::SyntheticCameraSource>(CameraSource::open(CameraPosition::front)));
    auto scripted = std::make_shared<ScriptedCameraSource>();
    CameraSource::setFactory([&](CameraPosition position) -> std::shared_ptr<CameraSource> {
        // The factory decides for every position: returning nullptr for back makes open give
        // nullptr.
        return position == CameraPosition::front ? scripted : nullptr;
    });
    EXPECT_EQ(CameraSource::open(CameraPosition::front), scripted);
    EXPECT_EQ(CameraSource::open(CameraPosition::back), nullptr);
    // Clearing the factory brings back the synthetic default, so no test's camera is left in place
    // for the tests after it.
    CameraSource::setFactory(nullptr);
    EXPECT_NE(CameraSource::open(CameraPosition::front), scripted);
}

}  // namespace
