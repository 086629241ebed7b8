/*
 * Answers every call step, and the detached transport's sends and fetches, with a "no connection"
 * error posted to the main run loop, so the caller hears it on a later pass and never inside its
 * own call.
 */
#include "platform/kits/im/ImTransport.h"

#include "platform/foundation/RunLoop.h"

namespace kits {

namespace {

// An empty completion is accepted: the posted step then does nothing.
void failCallStep(ImTransport::CallCompletion completion) {
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        if (completion) completion(std::nullopt, MessagingError{MessagingErrorCode::noConnection, "no connection for calls"});
    });
}

}  // namespace

void ImTransport::offerCall(const std::string&, int, int, CallCompletion completion) { failCallStep(std::move(completion)); }

void ImTransport::answerCall(const std::string&, int, CallCompletion completion) { failCallStep(std::move(completion)); }

void ImTransport::endCall(const std::string&, int, CallCompletion completion) { failCallStep(std::move(completion)); }

void DetachedImTransport::send(const ImMessage& message, const std::vector<std::string>&) {
    // The message's identifier is copied into the step, and the listener is held weakly, so a
    // listener gone before the pass hears nothing.
    fnd::RunLoop::main().post([listener = listener_, id = message.messageId] {
        if (auto l = listener.lock())
            l->transportDidSend(id, MessagingError{MessagingErrorCode::noConnection, "no connection"}, std::nullopt);
    });
}

void DetachedImTransport::fetch(const std::string&, FetchCompletion completion) {
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        if (completion) completion(std::nullopt, MessagingError{MessagingErrorCode::noConnection, "no connection"});
    });
}

}  // namespace kits
