// The voice of a call between two channels, packets handed over by hand: frames in order, out of
// order, lost, late, duplicated or malformed, silence, the start-up buffer, what plays after a run
// of lost frames, and the delay left once a stall is delivered late.

#include "platform/kits/call/CallVoiceChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using kits::AmrCodec;
using kits::CallVoiceChannel;
using Packet = std::vector<std::uint8_t>;

std::vector<std::int16_t> tone(std::size_t frames, double hertz = 1000) {
    std::vector<std::int16_t> samples(frames * AmrCodec::samplesPerFrame);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * hertz * double(i) / AmrCodec::sampleRate));
    return samples;
}

double rms(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (auto s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

std::vector<Packet> capture(CallVoiceChannel& channel, std::span<const std::int16_t> samples) {
    std::vector<Packet> packets;
    channel.capture(samples, [&](std::span<const std::uint8_t> p) { packets.emplace_back(p.begin(), p.end()); });
    return packets;
}

std::vector<std::int16_t> play(CallVoiceChannel& channel, std::size_t frames) {
    std::vector<std::int16_t> out(frames * AmrCodec::samplesPerFrame, 1);
    EXPECT_EQ(channel.play(out), out.size());
    return out;
}

TEST(CallVoiceChannel, CapturedSamplesLeaveAsOnePacketPerWholeFrame) {
    CallVoiceChannel channel;
    const auto samples = tone(3);
    // Two and a half frames, then the rest: the half waits for its other half.
    auto first = capture(channel, std::span(samples).first(400));
    EXPECT_EQ(first.size(), 2u);
    auto second = capture(channel, std::span(samples).subspan(400));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0][0], CallVoiceChannel::packetKind);
    // The sequence numbers count up from 0.
    EXPECT_EQ(first[0][4], 0);
    EXPECT_EQ(first[1][4], 1);
    EXPECT_EQ(second[0][4], 2);
    // 12.2 kbit/s: 32 bytes a frame, after the kind and the number.
    EXPECT_EQ(second[0].size(), 5u + AmrCodec::frameSize(static_cast<int>(kits::AmrMode::mr122)));
}

TEST(CallVoiceChannel, PlaysSilenceUntilEnoughFramesAreInThenTheFramesInSequence) {
    CallVoiceChannel sender, receiver;
    auto packets = capture(sender, tone(10));
    ASSERT_EQ(packets.size(), 10u);
    // Out of order: the buffer puts them back.
    std::swap(packets[3], packets[4]);
    receiver.receive(packets[0]);
    receiver.receive(packets[1]);
    const auto early = play(receiver, 1);
    EXPECT_TRUE(std::all_of(early.begin(), early.end(), [](auto s) { return s == 0; }));
    for (std::size_t i = 2; i < packets.size(); ++i) receiver.receive(packets[i]);
    const auto heard = play(receiver, 10);
    EXPECT_GT(rms(std::span(heard).subspan(AmrCodec::samplesPerFrame * 2, AmrCodec::samplesPerFrame * 8)), 3000);
    EXPECT_EQ(receiver.framesLost(), 0u);
    EXPECT_EQ(receiver.framesReceived(), 10u);
    // Everything played: silence again.
    const auto after = play(receiver, 2);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto s) { return s == 0; }));
}

TEST(CallVoiceChannel, MissingFramesAreConcealedAndCountedLateOnesDroppedBadOnesIgnored) {
    CallVoiceChannel sender, receiver;
    const auto packets = capture(sender, tone(12));
    for (std::size_t i : {0, 1, 2, 3, 6, 7, 8}) receiver.receive(packets[i]);
    // Malformed: too short, another kind, a duplicate.
    receiver.receive(Packet{CallVoiceChannel::packetKind, 0, 0});
    receiver.receive(Packet{9, 0, 0, 0, 4, 60, 1, 2, 3});
    receiver.receive(packets[8]);
    play(receiver, 9);
    EXPECT_EQ(receiver.framesLost(), 2u);  // 4 and 5
    EXPECT_EQ(receiver.framesReceived(), 7u);  // not the duplicate
    // Frame 4 comes after its turn: dropped.
    receiver.receive(packets[4]);
    EXPECT_EQ(receiver.framesReceived(), 7u);
}

TEST(CallVoiceChannel, SilencedFramesCarrySilence) {
    CallVoiceChannel sender, receiver;
    sender.setSilenced(true);
    for (const auto& p : capture(sender, tone(8))) receiver.receive(p);
    sender.setSilenced(false);
    for (const auto& p : capture(sender, tone(8))) receiver.receive(p);
    const auto heard = play(receiver, 16);
    EXPECT_LT(rms(std::span(heard).first(8 * AmrCodec::samplesPerFrame)), 100);
    EXPECT_GT(rms(std::span(heard).subspan(10 * AmrCodec::samplesPerFrame)), 3000);
}

// Quiet frames 0-19, then a tone. Each step, as every 20 ms of a call, one frame arrives (unless
// lost) and one frame is played: what plays tells the frame by its content.
TEST(CallVoiceChannel, AfterARunOfLostFramesPlayingGoesOnFromTheOldestFrameHeld) {
    CallVoiceChannel sender, receiver;
    auto packets = capture(sender, std::vector<std::int16_t>(20 * AmrCodec::samplesPerFrame));
    for (auto& p : capture(sender, tone(380))) packets.push_back(std::move(p));
    ASSERT_EQ(packets.size(), 400u);
    // Frames 20-119 (two seconds) are lost.
    std::vector<bool> loud;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        if (i < 20 || i >= 120) receiver.receive(packets[i]);
        loud.push_back(rms(play(receiver, 1)) > 3000);
    }
    EXPECT_EQ(std::count(loud.begin(), loud.begin() + 120, true), 0);
    // The tone plays as it arrives (after the decoder settles), not held back behind filler.
    EXPECT_EQ(std::count(loud.begin() + 130, loud.end(), true), 270);
    EXPECT_EQ(receiver.framesLost(), 100u);
    // Once nothing more comes, only the start-up buffer and a few frames are left to play.
    std::size_t left = 0;
    while (left < 200 && rms(play(receiver, 1)) > 3000) ++left;
    EXPECT_LE(left, CallVoiceChannel::startFrames + CallVoiceChannel::maxConcealed);

    // With frames held past a gap, a few missing ones are concealed, then the rest are skipped:
    // quiet 0-9, then the tone from 120 on.
    CallVoiceChannel burst;
    for (std::size_t i = 0; i < 10; ++i) burst.receive(packets[i]);
    for (std::size_t i = 120; i < 130; ++i) burst.receive(packets[i]);
    play(burst, 10);
    EXPECT_EQ(burst.framesLost(), 0u);
    EXPECT_LT(rms(play(burst, CallVoiceChannel::maxConcealed)), 100) << "the quiet frames concealed";
    EXPECT_EQ(burst.framesLost(), CallVoiceChannel::maxConcealed);
    const auto heard = play(burst, 10);
    EXPECT_EQ(burst.framesLost(), 110u) << "the rest of the gap skipped";
    EXPECT_GT(rms(std::span(heard).last(AmrCodec::samplesPerFrame)), 3000);
    const auto after = play(burst, 2);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](auto s) { return s == 0; })) << "everything held has played";
}

// The network holds a run of frames and then delivers them all at once with the next one; from then
// on one frame arrives and one plays each 20 ms step. Quiet frames, then a tone from frame 300 on:
// the step at which the tone is first heard tells the delay the listener hears.
TEST(CallVoiceChannel, FramesDeliveredLateAfterAStallLeaveNoStandingDelay) {
    constexpr std::size_t stallStart = 40, toneFrom = 300, total = 360;
    // The steps after the late delivery within which the delay is back to the start-up buffer.
    constexpr std::size_t bound = CallVoiceChannel::settleFrames + 1;
    CallVoiceChannel sender;
    auto packets = capture(sender, std::vector<std::int16_t>(toneFrom * AmrCodec::samplesPerFrame));
    for (auto& p : capture(sender, tone(total - toneFrom))) packets.push_back(std::move(p));
    ASSERT_EQ(packets.size(), total);

    for (const std::size_t stall : {10u, 50u, 90u}) {
        SCOPED_TRACE(stall);
        CallVoiceChannel receiver;
        const std::size_t delivered = stallStart + stall;
        std::size_t heldAtBound = 0, mostHeldAfter = 0, fewestHeldAfter = 1000;
        std::optional<std::size_t> toneHeardAt;
        for (std::size_t step = 0; step < total; ++step) {
            if (step < stallStart || step > delivered) receiver.receive(packets[step]);
            if (step == delivered)
                for (std::size_t late = stallStart; late <= delivered; ++late) receiver.receive(packets[late]);
            const std::size_t held = receiver.framesHeld();
            if (step == delivered + bound) heldAtBound = held;
            if (step >= delivered + bound) {
                mostHeldAfter = std::max(mostHeldAfter, held);
                fewestHeldAfter = std::min(fewestHeldAfter, held);
            }
            if (rms(play(receiver, 1)) > 3000 && !toneHeardAt) toneHeardAt = step;
        }
        EXPECT_LE(heldAtBound, CallVoiceChannel::startFrames) << "back near the target within the bound";
        EXPECT_LE(mostHeldAfter, CallVoiceChannel::startFrames) << "and it stays there";
        EXPECT_GE(fewestHeldAfter, 1u) << "without running dry";
        ASSERT_TRUE(toneHeardAt);
        // The tone's first frame plays once the start-up buffer ahead of it has; the decoder takes a
        // frame or two to reach the tone's level.
        EXPECT_LE(*toneHeardAt, toneFrom + CallVoiceChannel::startFrames + 2);
        EXPECT_EQ(receiver.framesLost(), 0u) << "frames let go to catch up are not lost ones";
    }
}

}  // namespace
