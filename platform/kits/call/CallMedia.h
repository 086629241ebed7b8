#pragma once
// The media of one call: a UDP socket on 127.0.0.1 (an ephemeral port, named to the other party in
// the call's steps), a thread that receives, the voice both ways and, for a video call, the video.
// Packets from anywhere but the other party's port are dropped.
//
// Packets: one kind byte, then the kind's header. Voice: a sequence number and one AMR-NB frame
// (20 ms). Video: the picture's number, its send time, its size, the piece's index and the number
// of pieces, then the piece. Keep-alive: nothing more.

#include "platform/kits/call/CallSession.h"
#include "platform/kits/call/CallVideoChannel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kits {

class AudioInput;
class AudioOutput;
class CallVoiceChannel;
struct CallVideoStats;

class CallMedia {
public:
    // Binds the socket; null with the reason when it cannot.
    static std::shared_ptr<CallMedia> open(int type, std::string* failure);
    ~CallMedia();
    CallMedia(const CallMedia&) = delete;
    CallMedia& operator=(const CallMedia&) = delete;

    int localPort() const { return localPort_; }
    // Whether the other party's port is one start() takes: a port number, and not this side's own
    // (we would hear ourselves, and take our own packets for the other party's).
    bool usablePeerPort(int peerPort) const;

    // Starts the flow to and from the other party's port: the microphone is sent, what arrives is
    // played, the remote picture goes to the session's display view. Main thread. False, and
    // nothing starts, for a port that is not usablePeerPort().
    bool start(int peerPort, const CallSessionRef& session, std::shared_ptr<AudioInput> input,
               std::shared_ptr<AudioOutput> output);
    // Stops everything; nothing is sent, played or shown once it has returned. Safe to call twice.
    void stop();

    void setSilenced(bool silenced);
    // A camera frame (planar 4:2:0, width x height); any thread.
    void sendPicture(const std::uint8_t* yuv420p, std::size_t size, int width, int height);
    // Tells the other party that we are still here.
    void sendKeepAlive();

    // Packets taken from the other party so far.
    std::uint64_t packetsReceived() const { return packetsReceived_; }
    // Voice frames that never came (by their sequence numbers).
    std::uint64_t voiceFramesLost() const;
    // Refreshes the rates over the time since the last call (seconds) and answers the statistics.
    CallVideoStats measure(double elapsedSeconds);
    CallVideoStats lastStats() const;

private:
    CallMedia(int type, int socket, int localPort);
    void receiveLoop();
    void send(const std::uint8_t* bytes, std::size_t size);

    const int type_;
    const int socket_;
    const int localPort_;
    std::atomic<int> peerPort_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<std::uint64_t> packetsReceived_{0};
    std::thread receiver_;
    std::unique_ptr<CallVoiceChannel> voice_;
    std::unique_ptr<CallVideoChannel> video_;
    std::shared_ptr<AudioInput> input_;
    std::shared_ptr<AudioOutput> output_;
    std::weak_ptr<CallSession> session_;
    mutable std::mutex statsMutex_;
    std::unique_ptr<CallVideoStats> stats_;
    CallVideoChannel::Counters measured_;  // at the last measure()
};

}  // namespace kits
