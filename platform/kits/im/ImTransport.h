#pragma once
// The kit's link to the messaging relay. The kit hands it outgoing messages, read acks and fetches;
// it answers through its listener, always on the main thread. The relay's own protocol lives behind
// this interface (DetachedImTransport when there is none, ScriptedImTransport in tests).

#include "platform/kits/MessagingKit.h"
#include "platform/kits/im/ImMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class ImTransportListener {
public:
    virtual ~ImTransportListener() = default;
    // The relay took the message (no error) or refused it or could not be reached. timestamp: the
    // relay's time stamp of the message it took (ms since 1970), when it gave one.
    virtual void transportDidSend(const std::string& messageId, const std::optional<MessagingError>& error,
                                  std::optional<std::int64_t> timestamp) = 0;
    virtual void transportDidReceive(ImMessage message) = 0;
    // What arrived while the device was away, in the order the relay kept it.
    virtual void transportDidReceiveOffline(std::vector<ImMessage> messages) = 0;
    virtual void transportDidReceiveReadAck(const ImReadReceipt& receipt) = 0;
    virtual void transportDidUpdateRobots(std::vector<ImRobot> robots) = 0;
    // A step of a call from the other party (offer, answer, end); a relay without calls sends none.
    virtual void transportDidReceiveCallSignal(const ImCallSignal&) {}
    // The relay's clock read `relayTime` (ms since 1970) in the answer to a request sent at `sentAt`
    // and answered at `answeredAt` on the steady clock (ImRelayClock::steadyMilliseconds), so that
    // a step of the device's date between the two does not count; a relay that tells no time sends
    // none.
    virtual void transportDidReadRelayClock(std::int64_t /*relayTime*/, std::int64_t /*sentAt*/, std::int64_t /*answeredAt*/) {}
};

// Who hears the other party's call steps once the chat kit has them (the call service).
class ImCallSignalListener {
public:
    virtual ~ImCallSignalListener() = default;
    virtual void callSignalArrived(const ImCallSignal& signal) = 0;
};

class ImTransport {
public:
    using FetchCompletion =
        std::function<void(std::optional<std::vector<std::uint8_t>> bytes, std::optional<MessagingError> error)>;

    virtual ~ImTransport() = default;

    virtual void setListener(std::weak_ptr<ImTransportListener> listener) = 0;
    virtual void connect(const std::string& username) = 0;
    virtual void disconnect() = 0;
    // attachmentPaths: the kit's own files that go with the message (picture, thumbnail, voice,
    // video), in body order.
    virtual void send(const ImMessage& message, const std::vector<std::string>& attachmentPaths) = 0;
    virtual void sendReadAck(const ImMessage& message) = 0;
    // The bytes of a file the relay named; the completion runs on the main thread.
    virtual void fetch(const std::string& remotePath, FetchCompletion completion) = 0;

    // Call signalling; the other party's steps come as transportDidReceiveCallSignal. mediaPort: the
    // loopback UDP port on which this side takes the call's media. The completion (main thread) has
    // the call id, or an error. A transport without calls fails each step on the next pass.
    using CallCompletion = std::function<void(std::optional<std::string> callId, std::optional<MessagingError> error)>;
    virtual void offerCall(const std::string& callee, int callType, int mediaPort, CallCompletion completion);
    virtual void answerCall(const std::string& callId, int mediaPort, CallCompletion completion);
    virtual void endCall(const std::string& callId, int reason, CallCompletion completion);
};

// No relay: nothing is connected, sends fail with "no connection" and fetches fail, each answered on
// the main loop's next pass.
class DetachedImTransport : public ImTransport {
public:
    void setListener(std::weak_ptr<ImTransportListener> listener) override { listener_ = std::move(listener); }
    void connect(const std::string&) override {}
    void disconnect() override {}
    void send(const ImMessage& message, const std::vector<std::string>& attachmentPaths) override;
    void sendReadAck(const ImMessage&) override {}
    void fetch(const std::string& remotePath, FetchCompletion completion) override;

private:
    std::weak_ptr<ImTransportListener> listener_;
};

}  // namespace kits
