#pragma once
// Builds the view model of a kit message. Touches no view; may run on the chat screen's queue.

#include "chat/MessageModel.h"

#include <memory>
#include <optional>
#include <string>

namespace kits {
class ImClient;
}

namespace zt {

class MessageModelManager {
public:
    // Never fails: a message without bodies (or none at all) gives a model of type 0 with only the
    // common fields. A voice message without an extension dictionary gets one holding
    // "isPlayed" = false, saved to the kit's store. The logged-in user and the store are those of
    // the client given, the shared one by default.
    static std::shared_ptr<MessageModel> modelWithMessage(const kits::ImMessageRef& message,
                                                          const std::shared_ptr<kits::ImClient>& client = nullptr);

    // The URL a text makes: nothing for an empty text or one with spaces or control characters.
    static std::optional<std::string> urlWithString(const std::string& text);
    // How a value of an extension dictionary reads as a boolean: true, a non-zero number, or a
    // text starting (after blanks) with Y, y, T, t or a digit 1 to 9.
    static bool readsAsYes(const nlohmann::json* value);
};

}  // namespace zt
