/*
 * Records what the kit sends, fetches and signals, for a test to read back, and plays the relay's
 * answers to the listener. An answer comes either when the test calls one of the relay methods, or
 * on the main run loop after a delay set in the fields. Every answer goes through the weak
 * listener, so an answer that comes after the listener is gone is dropped. Scheduled answers
 * capture the delay settings and error when the call is made, so changing a field later affects
 * only later calls.
 */
#include "platform/kits/im/ScriptedImTransport.h"

#include "platform/foundation/RunLoop.h"

namespace kits {

void ScriptedImTransport::send(const ImMessage& message, const std::vector<std::string>& attachmentPaths) {
    sent.push_back(message);
    sentAttachments.push_back(attachmentPaths);
    if (!deliveryDelay) return;
    // The lambda captures the listener, the id and the current sendError by value, so a later
    // change to sendError does not alter this answer.
    fnd::RunLoop::main().after(*deliveryDelay, [listener = listener_, id = message.messageId, error = sendError] {
        if (auto l = listener.lock()) l->transportDidSend(id, error, std::nullopt);
    });
    // A read ack is scripted only for a send that succeeds. It comes from the message's recipient
    // at deliveryDelay plus readAckDelay, so 1 s and 2 s give an ack 3 s after the send.
    if (!readAckDelay || sendError) return;
    fnd::RunLoop::main().after(*deliveryDelay + *readAckDelay,
                               [listener = listener_, id = message.messageId, reader = message.to] {
                                   if (auto l = listener.lock()) l->transportDidReceiveReadAck({id, reader});
                               });
}

void ScriptedImTransport::fetch(const std::string& remotePath, FetchCompletion completion) {
    fetched.push_back(remotePath);
    std::optional<std::vector<std::uint8_t>> bytes;
    // The bytes are copied now, so editing `files` after the call does not change this answer.
    if (const auto it = files.find(remotePath); it != files.end()) bytes = it->second;
    // Even with fetchDelay at 0, the completion runs on a later pass of the main loop, never
    // inside fetch.
    fnd::RunLoop::main().after(fetchDelay, [bytes = std::move(bytes), completion = std::move(completion)] {
        if (!completion) return;
        if (bytes)
            completion(bytes, std::nullopt);
        else
            completion(std::nullopt, MessagingError{MessagingErrorCode::fileMissing, "no such file"});
    });
}

void ScriptedImTransport::deliver(const std::string& messageId, std::optional<std::int64_t> timestamp) {
    if (auto l = listener_.lock()) l->transportDidSend(messageId, std::nullopt, timestamp);
}

void ScriptedImTransport::fail(const std::string& messageId, MessagingError error) {
    if (auto l = listener_.lock()) l->transportDidSend(messageId, error, std::nullopt);
}

void ScriptedImTransport::receive(ImMessage message) {
    if (auto l = listener_.lock()) l->transportDidReceive(std::move(message));
}

void ScriptedImTransport::receiveOffline(std::vector<ImMessage> messages) {
    if (auto l = listener_.lock()) l->transportDidReceiveOffline(std::move(messages));
}

void ScriptedImTransport::readAck(const std::string& messageId, const std::string& from) {
    if (auto l = listener_.lock()) l->transportDidReceiveReadAck({messageId, from});
}

void ScriptedImTransport::updateRobots(std::vector<ImRobot> robots) {
    if (auto l = listener_.lock()) l->transportDidUpdateRobots(std::move(robots));
}

void ScriptedImTransport::offerCall(const std::string& callee, int callType, int mediaPort, CallCompletion completion) {
    callSteps.push_back("offer " + callee + " " + std::to_string(callType) + " " + std::to_string(mediaPort));
    // The counter is incremented before use and never reset, so the first offer answers "call1"
    // and the second "call2".
    answerCallStep("call" + std::to_string(++offers_), std::move(completion));
}

void ScriptedImTransport::answerCall(const std::string& callId, int mediaPort, CallCompletion completion) {
    callSteps.push_back("answer " + callId + " " + std::to_string(mediaPort));
    answerCallStep(callId, std::move(completion));
}

void ScriptedImTransport::endCall(const std::string& callId, int reason, CallCompletion completion) {
    callSteps.push_back("end " + callId + " " + std::to_string(reason));
    answerCallStep(callId, std::move(completion));
}

void ScriptedImTransport::answerCallStep(std::string callId, CallCompletion completion) {
    // The answer runs on a later pass of the main loop, not inline. callStepError is captured now,
    // so it answers every step made while it is set.
    fnd::RunLoop::main().post([callId = std::move(callId), error = callStepError, completion = std::move(completion)] {
        if (!completion) return;
        if (error)
            completion(std::nullopt, error);
        else
            completion(callId, std::nullopt);
    });
}

void ScriptedImTransport::receiveCallSignal(const ImCallSignal& signal) {
    if (auto l = listener_.lock()) l->transportDidReceiveCallSignal(signal);
}

}  // namespace kits
