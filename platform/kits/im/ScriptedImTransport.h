#pragma once
// For tests: a relay played by the test. It keeps what the kit sent and answers when told, at once
// or after a delay on the process clock (a manual clock in tests: the answer comes when the test
// advances the main loop past it).

#include "platform/kits/im/ImTransport.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class ScriptedImTransport : public ImTransport {
public:
    void setListener(std::weak_ptr<ImTransportListener> listener) override { listener_ = std::move(listener); }
    void connect(const std::string& username) override { connectedAs = username; }
    void disconnect() override { connectedAs.reset(); }
    // Keeps the message; with a delivery delay set, answers it after that many seconds.
    void send(const ImMessage& message, const std::vector<std::string>& attachmentPaths) override;
    void sendReadAck(const ImMessage& message) override { readAcksSent.push_back(message.messageId); }
    // Answers from `files` after fetchDelay seconds; a missing file answers an error.
    void fetch(const std::string& remotePath, FetchCompletion completion) override;
    // Each call step is kept ("offer <callee> <type> <port>", "answer <id> <port>", "end <id>
    // <reason>") and answered on the next pass: an offer with the id "call<n>", or callStepError.
    void offerCall(const std::string& callee, int callType, int mediaPort, CallCompletion completion) override;
    void answerCall(const std::string& callId, int mediaPort, CallCompletion completion) override;
    void endCall(const std::string& callId, int reason, CallCompletion completion) override;

    // --- What the relay does, when the test says so ---
    // Taken, with the relay's time stamp for it when one is given.
    void deliver(const std::string& messageId, std::optional<std::int64_t> timestamp = std::nullopt);
    void fail(const std::string& messageId, MessagingError error);
    void receive(ImMessage message);
    void receiveOffline(std::vector<ImMessage> messages);
    void readAck(const std::string& messageId, const std::string& from);
    void updateRobots(std::vector<ImRobot> robots);
    // The other party's call step.
    void receiveCallSignal(const ImCallSignal& signal);

    // Answers every send after this many seconds: delivered (without a time stamp of the relay), or
    // failed with sendError when set.
    std::optional<double> deliveryDelay;
    std::optional<MessagingError> sendError;
    // The other party reads each delivered message this many seconds after its delivery.
    std::optional<double> readAckDelay;
    double fetchDelay = 0;
    std::optional<MessagingError> callStepError;
    std::map<std::string, std::vector<std::uint8_t>> files;

    std::optional<std::string> connectedAs;
    std::vector<ImMessage> sent;
    std::vector<std::vector<std::string>> sentAttachments;
    std::vector<std::string> readAcksSent;
    std::vector<std::string> fetched;
    std::vector<std::string> callSteps;

private:
    void answerCallStep(std::string callId, CallCompletion completion);

    std::weak_ptr<ImTransportListener> listener_;
    int offers_ = 0;
};

}  // namespace kits
