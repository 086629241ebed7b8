// The voice of a call between two channels, packets handed over by hand: frames in order, out of
// order, lost, late, duplicated or malformed, silence, and the start-up buffer.

#include "platform/kits/call/CallVoiceChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

}  // namespace
