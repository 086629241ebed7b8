/*
 * Opens a UDP socket on a loopback port the kernel picks, and once start() names the other party's
 * port, sends microphone sound through the voice channel and camera pictures through the video
 * channel to it. A receiving thread sorts what arrives by its first byte into the voice or video
 * channel, and ignores packets from any other source. stop() ends it for good, since start()
 * refuses after it. measure() turns the video channel's running counters into rates per second.
 */
#include "platform/kits/call/CallMedia.h"

#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/foundation/Log.h"
#include "platform/kits/call/CallManager.h"
#include "platform/kits/call/CallVideoChannel.h"
#include "platform/kits/call/CallVoiceChannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kits {

namespace {
// The kind byte of a keep-alive: on arrival such a packet is only counted, which shows the other
// side that packets still come.
constexpr std::uint8_t kKeepAlive = 0;
}  // namespace

std::shared_ptr<CallMedia> CallMedia::open(int type, std::string* failure) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back which one, and that
    // becomes localPort().
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (failure) *failure = std::string("no media socket: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<CallMedia>(new CallMedia(type, fd, ntohs(address.sin_port)));
}

CallMedia::CallMedia(int type, int socket, int localPort)
    : type_(type),
      socket_(socket),
      localPort_(localPort),
      voice_(std::make_unique<CallVoiceChannel>()),
      video_(type == CallType::video ? std::make_unique<CallVideoChannel>() : nullptr),
      stats_(std::make_unique<CallVideoStats>()) {}

CallMedia::~CallMedia() {
    stop();
    ::close(socket_);
}

bool CallMedia::usablePeerPort(int peerPort) const { return peerPort > 0 && peerPort <= 65535 && peerPort != localPort_; }

bool CallMedia::start(int peerPort, const CallSessionRef& session, std::shared_ptr<AudioInput> input,
                      std::shared_ptr<AudioOutput> output) {
    // A CallMedia starts at most once: it refuses while running, and also once stop() has run,
    // even if it ran before any start.
    if (running_ || stopped_ || !usablePeerPort(peerPort)) return false;
    peerPort_ = peerPort;
    session_ = session;
    input_ = std::move(input);
    output_ = std::move(output);
    // Set before the thread starts, else receiveLoop would find it false and return at once.
    running_ = true;
    receiver_ = std::thread([this] { receiveLoop(); });
    auto* voice = voice_.get();
    // Each microphone block goes to the voice channel, and every packet it forms is sent to the
    // peer; a device that will not start is only logged and the call goes on.
    if (input_ && !input_->start([this, voice](std::span<const std::int16_t> samples) {
            voice->capture(samples, [this](std::span<const std::uint8_t> packet) { send(packet.data(), packet.size()); });
        }))
        fnd::log("call: no microphone; the other party hears nothing");
    if (output_ && !output_->start([voice](std::span<std::int16_t> out) { return voice->play(out); }))
        fnd::log("call: no speaker; nothing of the other party is heard");
    return true;
}

void CallMedia::stop() {
    stopped_ = true;
    // stopped_ is set first so a later start() refuses; the exchange lets only the first caller
    // stop the devices and join the thread.
    if (!running_.exchange(false)) return;
    if (input_) input_->stop();
    if (output_) output_->stop();
    if (receiver_.joinable()) receiver_.join();
}

void CallMedia::setSilenced(bool silenced) { voice_->setSilenced(silenced); }

void CallMedia::sendPicture(const std::uint8_t* yuv420p, std::size_t size, int width, int height) {
    if (!video_ || !running_) return;
    video_->encode(yuv420p, size, width, height, [this](std::span<const std::uint8_t> packet) { send(packet.data(), packet.size()); });
}

void CallMedia::sendKeepAlive() {
    const std::uint8_t packet[1] = {kKeepAlive};
    send(packet, sizeof(packet));
}

std::uint64_t CallMedia::voiceFramesLost() const { return voice_->framesLost(); }

CallVideoStats CallMedia::measure(double elapsedSeconds) {
    CallVideoStats stats;
    if (video_) {
        const auto now = video_->counters();
        std::lock_guard lock(statsMutex_);
        // An elapsed time of 0 or less counts as 1 s. Example: picturesShown 100 at the last
        // measure and 130 now over 1 s gives framerate 30; 50000 new bytes sent gives 50000*8/1000
        // = 400 kbit/s.
        const double seconds = elapsedSeconds > 0 ? elapsedSeconds : 1;
        stats.videoWidth = now.width;
        stats.videoHeight = now.height;
        stats.timedelay = now.delayMs;
        stats.framerate = static_cast<int>((now.picturesShown - measured_.picturesShown) / seconds + 0.5);
        stats.lostcnt = static_cast<int>(now.picturesLost);
        stats.localBitrate = static_cast<int>((now.bytesSent - measured_.bytesSent) * 8 / 1000.0 / seconds + 0.5);
        stats.remoteBitrate = static_cast<int>((now.bytesReceived - measured_.bytesReceived) * 8 / 1000.0 / seconds + 0.5);
        measured_ = now;
        *stats_ = stats;
    }
    return stats;
}

CallVideoStats CallMedia::lastStats() const {
    std::lock_guard lock(statsMutex_);
    return *stats_;
}

void CallMedia::receiveLoop() {
    std::vector<std::uint8_t> buffer(65536);
    while (running_) {
        pollfd wait{socket_, POLLIN, 0};
        // The 50 ms wait bounds how long stop() waits for the join after clearing running_;
        // timeouts and poll errors just loop.
        if (::poll(&wait, 1, 50) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t n = ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        // Only the other party's packets count.
        if (from.sin_family != AF_INET || from.sin_addr.s_addr != htonl(INADDR_LOOPBACK) || ntohs(from.sin_port) != peerPort_) continue;
        const std::span<const std::uint8_t> packet(buffer.data(), static_cast<std::size_t>(n));
        if (packet[0] == CallVoiceChannel::packetKind) {
            voice_->receive(packet);
        } else if (packet[0] == CallVideoChannel::packetKind && video_) {
            // The session is looked up for each video packet, so a newly set display view takes
            // effect at once; with no session or no view the picture is still decoded but shown
            // nowhere.
            const auto session = session_.lock();
            const auto view = session ? session->displayView() : nullptr;
            video_->receive(packet, view.get());
        } else if (packet[0] != kKeepAlive) {
            continue;
        }
        // Voice, video and keep-alive packets count here; unknown kinds, skipped above, do not.
        ++packetsReceived_;
    }
}

void CallMedia::send(const std::uint8_t* bytes, std::size_t size) {
    // Read once, so the address comes from one value; before start() it is 0 and nothing is sent.
    const int port = peerPort_;
    if (port <= 0) return;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::sendto(socket_, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

}  // namespace kits
