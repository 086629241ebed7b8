#pragma once
// One voice or video call of the kit's call service, as the call screen sees it. The service writes
// it on the main thread; the status may also be read from the camera's queue, hence atomic.

#include "platform/kits/call/CallVideoSink.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace kits {

namespace CallType {
inline constexpr int voice = 0;
inline constexpr int video = 1;
}  // namespace CallType

namespace CallStatus {
inline constexpr int ended = 0;
inline constexpr int connecting = 1;  // ours, offered, not answered yet
inline constexpr int ringing = 2;     // theirs, not answered yet
inline constexpr int answering = 3;   // theirs, answered, the relay not yet told
inline constexpr int accepted = 6;    // under way, media flowing
}  // namespace CallStatus

namespace CallConnectType {
inline constexpr int none = 0;
inline constexpr int direct = 1;
inline constexpr int relayed = 2;
}  // namespace CallConnectType

// Why a call ended, as the status callback reports it.
namespace CallEndReason {
inline constexpr int failure = 0;   // a failure, or the kit ended it
inline constexpr int hangup = 3;    // hung up (before the answer: cancelled)
inline constexpr int reject = 4;    // the callee refused it
inline constexpr int noAnswer = 5;  // not answered within the time-out, or the callee was busy
}  // namespace CallEndReason

struct CallSession {
    std::string sessionId;
    std::string remoteUsername;
    int type = CallType::voice;
    std::atomic<int> status{CallStatus::ended};
    int connectType = CallConnectType::none;
    // Why it ended (CallEndReason), once the status is ended: what a screen opened afterwards reads.
    int endReason = CallEndReason::failure;

    // The view that shows the remote picture of a video call; null to show it nowhere.
    void setDisplayView(std::shared_ptr<CallVideoSink> view);
    std::shared_ptr<CallVideoSink> displayView() const;

private:
    mutable std::mutex viewMutex_;
    std::shared_ptr<CallVideoSink> displayView_;
};

using CallSessionRef = std::shared_ptr<CallSession>;

}  // namespace kits
