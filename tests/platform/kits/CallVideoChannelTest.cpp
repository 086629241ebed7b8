// The video of a call between two channels, packets handed over by hand: pictures through the
// codec, a change of size, pictures cut into pieces and pieces lost, and what is refused.

#include "platform/kits/call/CallVideoChannel.h"

#include "platform/kits/media/LibavLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using kits::CallVideoChannel;
using Packet = std::vector<std::uint8_t>;

struct Sink : kits::CallVideoSink {
    void callVideoFrameArrived(const kits::CallVideoFrame& frame) override {
        sizes.emplace_back(frame.width, frame.height);
        EXPECT_GE(frame.yStride, frame.width);
        EXPECT_GE(frame.uStride, frame.width / 2);
        centreLuma = frame.y[frame.height / 2 * frame.yStride + frame.width / 2];
    }
    std::vector<std::pair<int, int>> sizes;
    int centreLuma = -1;
};

// A grey picture with a noisy band, so that it does not fit in one packet.
std::vector<std::uint8_t> picture(int width, int height, std::uint8_t luma) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width * height * 3 / 2), 128);
    std::uint32_t noise = 12345;
    for (int i = 0; i < width * height; ++i) {
        noise = noise * 1103515245 + 12345;
        data[static_cast<std::size_t>(i)] = i / width < height / 4 ? static_cast<std::uint8_t>(noise >> 24) : luma;
    }
    return data;
}

std::vector<std::vector<Packet>> encodeAll(CallVideoChannel& channel, int count, int width, int height, std::uint8_t luma = 100) {
    std::vector<std::vector<Packet>> pictures;
    const auto data = picture(width, height, luma);
    for (int i = 0; i < count; ++i) {
        pictures.emplace_back();
        EXPECT_TRUE(channel.encode(data.data(), data.size(), width, height,
                                   [&](std::span<const std::uint8_t> p) { pictures.back().emplace_back(p.begin(), p.end()); }));
    }
    return pictures;
}

TEST(CallVideoChannel, PicturesCrossInPiecesAndFollowAChangeOfSize) {
    CallVideoChannel sender, receiver;
    Sink sink;
    auto portrait = encodeAll(sender, 3, 288, 352, 200);
    ASSERT_GT(portrait[0].size(), 1u);  // an intra picture needs several pieces
    for (const auto& p : portrait[0]) {
        EXPECT_LE(p.size(), 17 + CallVideoChannel::maxPiece);
    }
    for (const auto& pic : portrait)
        for (const auto& p : pic) receiver.receive(p, &sink);
    ASSERT_EQ(sink.sizes.size(), 3u);
    EXPECT_EQ(sink.sizes[0], std::make_pair(288, 352));
    EXPECT_NEAR(sink.centreLuma, 200, 8);

    auto landscape = encodeAll(sender, 2, 352, 288, 60);
    for (const auto& pic : landscape)
        for (const auto& p : pic) receiver.receive(p, &sink);
    ASSERT_EQ(sink.sizes.size(), 5u);
    EXPECT_EQ(sink.sizes[4], std::make_pair(352, 288));
    EXPECT_NEAR(sink.centreLuma, 60, 8);
    const auto counters = receiver.counters();
    EXPECT_EQ(counters.picturesShown, 5u);
    EXPECT_EQ(counters.picturesLost, 0u);
    EXPECT_EQ(counters.width, 352);
    EXPECT_GT(sender.counters().bytesSent, 0u);
    EXPECT_EQ(receiver.counters().bytesReceived, sender.counters().bytesSent);
}

TEST(CallVideoChannel, APictureMissingAPieceIsDroppedAndCountedAsLost) {
    CallVideoChannel sender, receiver;
    Sink sink;
    auto pictures = encodeAll(sender, 4, 288, 352);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t k = 0; k < pictures[i].size(); ++k)
            if (!(i == 1 && k == 0)) receiver.receive(pictures[i][k], &sink);
    EXPECT_EQ(sink.sizes.size(), 3u);
    EXPECT_EQ(receiver.counters().picturesLost, 1u);
    // A piece of a picture that is past is dropped.
    receiver.receive(pictures[1][0], &sink);
    EXPECT_EQ(sink.sizes.size(), 3u);
}

// The piece with its picture number moved by `by`.
Packet renumbered(Packet piece, std::uint32_t by) {
    std::uint32_t number = 0;
    for (int i = 1; i <= 4; ++i) number = number << 8 | piece[static_cast<std::size_t>(i)];
    number += by;
    for (int i = 4; i >= 1; --i, number >>= 8) piece[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number);
    return piece;
}

TEST(CallVideoChannel, OneForgedPieceFarAheadDoesNotFreezeThePicture) {
    struct Case {
        const char* name;
        std::uint32_t jump;
        bool whole;  // the forged piece makes a whole picture by itself
    };
    for (const Case c : {Case{"a piece far ahead", 1u << 30, false}, Case{"a whole picture far ahead", 1u << 30, true},
                         Case{"just past the window", CallVideoChannel::maxPictureJump + 1, false},
                         Case{"far behind", 0u - (1u << 30), true}}) {
        CallVideoChannel sender, receiver;
        Sink sink;
        auto pictures = encodeAll(sender, 32, 96, 64);
        for (const auto& p : pictures[0]) receiver.receive(p, &sink);
        ASSERT_EQ(sink.sizes.size(), 1u) << c.name;
        // Forged from the second picture's first piece; one of two pieces unless it is whole.
        Packet forged = renumbered(pictures[1][0], c.jump);
        forged[16] = c.whole ? 1 : 2;
        forged[14] = 0;
        receiver.receive(forged, &sink);
        for (std::size_t i = 1; i < pictures.size(); ++i)
            for (const auto& p : pictures[i]) receiver.receive(p, &sink);
        EXPECT_EQ(sink.sizes.size(), 32u) << c.name;
        EXPECT_EQ(receiver.counters().picturesShown, 32u) << c.name;
        EXPECT_EQ(receiver.counters().picturesLost, 0u) << c.name;
    }
}

TEST(CallVideoChannel, AfterALongGapTheStreamIsFollowedAgain) {
    CallVideoChannel sender, receiver;
    Sink sink;
    auto pictures = encodeAll(sender, 120, 96, 64);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i >= 5 && i < 5 + CallVideoChannel::maxPictureJump + 20) continue;  // lost on the way
        for (const auto& p : pictures[i]) receiver.receive(p, &sink);
    }
    // The far pictures that show the stream has moved are given up; the rest show.
    const std::size_t after = pictures.size() - 5 - CallVideoChannel::maxPictureJump - 20;
    EXPECT_EQ(sink.sizes.size(), 5 + after - (CallVideoChannel::farPicturesToFollow - 1));
}

TEST(CallVideoChannel, RefusesPicturesAndPacketsThatDoNotFitTheirSizes) {
    CallVideoChannel channel;
    const auto data = picture(288, 352, 100);
    int sent = 0;
    auto count = [&](std::span<const std::uint8_t>) { ++sent; };
    struct Case {
        std::size_t size;
        int width;
        int height;
    };
    for (const Case c : {Case{data.size() - 1, 288, 352}, Case{data.size(), 287, 352}, Case{data.size(), 0, 352},
                         Case{data.size(), 288, -2}, Case{data.size(), 4096, 4}}) {
        EXPECT_FALSE(channel.encode(data.data(), c.size, c.width, c.height, count)) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(channel.encode(nullptr, data.size(), 288, 352, count));
    EXPECT_EQ(sent, 0);

    Sink sink;
    // Short, a piece index past the count, no pieces, a size of 0.
    for (const Packet& p : {Packet{2, 0, 0}, Packet{2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 32, 1, 96, 0, 2, 0, 1, 7},
                            Packet{2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 32, 1, 96, 0, 0, 0, 0, 7},
                            Packet{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 96, 0, 0, 0, 1, 7}})
        channel.receive(p, &sink);
    EXPECT_TRUE(sink.sizes.empty());
    EXPECT_EQ(channel.counters().bytesReceived, 0u);
}

// A call's channel is made on the main thread: the media libraries load on a worker of their own or
// on the thread that encodes, never there.
TEST(CallVideoChannelFirstUse, TheMediaLibrariesLoadOffTheThreadThatMakesTheChannel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A process of its own: nothing in it has loaded the libraries yet.
            if (kits::mediaLoadThreadForTesting()) std::_Exit(2);
            const auto making = std::this_thread::get_id();
            CallVideoChannel channel;
            if (kits::mediaLoadThreadForTesting() == making) std::_Exit(3);
            const auto data = picture(64, 48, 100);
            bool sent = false;
            std::thread([&] { sent = channel.encode(data.data(), data.size(), 64, 48, [](std::span<const std::uint8_t>) {}); }).join();
            const auto loadedOn = kits::mediaLoadThreadForTesting();
            std::_Exit(!sent ? 4 : !loadedOn || *loadedOn == making ? 5 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
