#pragma once
// The kit's call service: voice and video calls between two messaging users. The steps of a call
// (offer, answer, end) travel through the chat kit's relay (ImClient); the media go straight
// between the two parties over UDP on loopback, each side on a port of its own that the steps carry.
// Voice is AMR-NB, 20 ms a packet; video is MPEG-4 part 2 (libavcodec), cut into packets.
//
// Threads: everything on the main thread, delegates called there too; except processPreviewData,
// which the camera's serial queue calls. The media run on a thread of each call's own; the remote
// picture is handed to the session's display view there.
//
// One call at a time: an offer that arrives during a call is ended at once with reason 5 (busy); an
// offer of the call under way (the same id again) is ignored. An offer not answered within
// ringSeconds ends as unanswered (status 0, reason 5), and the other party is told. A call under
// way whose other party sends nothing for peerGoneSeconds ends as failed (status 0, reason 0, with
// an error); so does one whose answer names no port we can use. An offer naming no such port never
// rings: it is ended at once with reason 0.

#include "platform/kits/MessagingKit.h"
#include "platform/kits/call/CallSession.h"
#include "platform/kits/im/ImTransport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace kits {

class AudioInput;
class AudioOutput;
class CallMedia;
class ImClient;

class CallManagerDelegate {
public:
    virtual ~CallManagerDelegate() = default;
    // The session's status changed (0 ended, 6 accepted, ...); reason tells why a call ended; an
    // error when it failed.
    virtual void callSessionStatusChanged(const CallSessionRef& session, int reason,
                                          const std::optional<MessagingError>& error) = 0;
    // The other party calls: the session is ringing (status 2).
    virtual void callSessionIncoming(const CallSessionRef&) {}
};

// What the video of a call measured, refreshed every second: the remote picture's size, the
// packets' one-way delay (ms), the remote pictures shown a second, the remote pictures lost, and
// the bit rates sent and received (kbit/s).
struct CallVideoStats {
    int videoWidth = 0;
    int videoHeight = 0;
    int timedelay = 0;
    int framerate = 0;
    int lostcnt = 0;
    int localBitrate = 0;
    int remoteBitrate = 0;
};

namespace CallErrorCode {
inline constexpr int busy = 20;        // a call is under way already
inline constexpr int noSession = 21;   // no call of that id
inline constexpr int mediaFailed = 22; // the media socket could not be opened
inline constexpr int peerGone = 23;    // the other party went silent
}  // namespace CallErrorCode

class CallManager : public ImCallSignalListener, public std::enable_shared_from_this<CallManager> {
public:
    struct Devices {
        std::shared_ptr<AudioInput> input;    // SdlAudioInput when null
        std::shared_ptr<AudioOutput> output;  // SdlAudioOutput when null
    };
    static constexpr double peerGoneSeconds = 10;
    // How long an offer rings here: a little past the 30 s after which the program's caller gives up.
    static constexpr double ringSeconds = 35;

    // The service signals through the client's relay and hears the other party's steps from it.
    static std::shared_ptr<CallManager> create(std::shared_ptr<ImClient> client, Devices devices = {});
    // The service the program uses: over ImClient::shared(), with SDL's audio devices. Tests may
    // replace it; null goes back to a fresh one on the next call.
    static std::shared_ptr<CallManager> shared();
    static void setShared(std::shared_ptr<CallManager> manager);

    ~CallManager() override;
    CallManager(const CallManager&) = delete;
    CallManager& operator=(const CallManager&) = delete;

    // Not kept alive; adding one twice keeps it once.
    void addDelegate(std::weak_ptr<CallManagerDelegate> delegate);
    void removeDelegate(const CallManagerDelegate* delegate);

    // Calls the chatter: a session in status 1, or null with the error. Unanswered after
    // timeoutSeconds (when above 0), the call ends with reason 5.
    CallSessionRef asyncMakeVoiceCall(const std::string& chatter, int timeoutSeconds, std::optional<MessagingError>* error);
    CallSessionRef asyncMakeVideoCall(const std::string& chatter, int timeoutSeconds, std::optional<MessagingError>* error);
    // Answers a ringing call; status 6 follows through the delegates.
    std::optional<MessagingError> asyncAnswerCall(const std::string& sessionId);
    // Ends the call with the reason (3 hang-up, 4 reject, 0 other) and tells the other party; the
    // media stop at once, status 0 with that reason follows on the main loop's next pass.
    std::optional<MessagingError> asyncEndCall(const std::string& sessionId, int reason);
    // Silence sends silence in place of the microphone's sound.
    std::optional<MessagingError> markCallSession(const std::string& sessionId, bool silence);

    // One camera frame of a video call: planar 4:2:0 of h x w pixels (rotated upright), where w and
    // h are the camera's width and height. Frames of any other size, or when no video call is under
    // way, are dropped. The camera's queue calls it.
    void processPreviewData(const std::uint8_t* yuv420p, std::size_t size, int width, int height);

    CallVideoStats getVideoStats(const std::string& sessionId);

    // The call under way or ringing, if any.
    CallSessionRef currentSession() const;

    // The other party's steps, as the chat kit hands them on.
    void callSignalArrived(const ImCallSignal& signal) override;

private:
    struct Call;
    CallManager(std::shared_ptr<ImClient> client, Devices devices);

    CallSessionRef makeCall(const std::string& chatter, int type, int timeoutSeconds, std::optional<MessagingError>* error);
    // False when the other party's port is of no use; nothing changes then.
    bool startMedia(Call& call, int peerPort);
    // Stops the call's media and lets it go; the session ends for the reason.
    void teardown(int reason);
    void finish(const std::string& sessionId, int reason, std::optional<MessagingError> error);
    void tickTimer(fnd::Timer&);
    void tick();
    void notify(const CallSessionRef& session, int reason, const std::optional<MessagingError>& error);
    std::shared_ptr<CallMedia> currentMedia() const;

    std::shared_ptr<ImClient> client_;
    Devices devices_;
    std::vector<std::weak_ptr<CallManagerDelegate>> delegates_;
    std::unique_ptr<Call> call_;
    // Our offers ended before the relay named them: session id -> the reason to send then.
    std::map<std::string, int> pendingEnds_;
    // Steps that came while our offer waited for the relay's name for it.
    std::vector<ImCallSignal> early_;
    // The media of the call under way, for the camera's queue.
    mutable std::mutex mediaMutex_;
    std::shared_ptr<CallMedia> media_;
    std::shared_ptr<fnd::Timer> ticker_;
};

}  // namespace kits
