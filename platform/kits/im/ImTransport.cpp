#include "platform/kits/im/ImTransport.h"

#include "platform/foundation/RunLoop.h"

namespace kits {

void DetachedImTransport::send(const ImMessage& message, const std::vector<std::string>&) {
    fnd::RunLoop::main().post([listener = listener_, id = message.messageId] {
        if (auto l = listener.lock()) l->transportDidSend(id, MessagingError{MessagingErrorCode::noConnection, "no connection"});
    });
}

void DetachedImTransport::fetch(const std::string&, FetchCompletion completion) {
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        if (completion) completion(std::nullopt, MessagingError{MessagingErrorCode::noConnection, "no connection"});
    });
}

}  // namespace kits
