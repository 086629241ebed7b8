#pragma once
// Builds the view model of a kit message. Touches no view; may run on the chat screen's queue.

#include "chat/MessageModel.h"
#include "platform/gfx/PictureTarget.h"

#include <functional>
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

    // The picture a picture or video row shows, within a frame's time: its own picture when it has
    // one (the sender's `image`, anybody else's `thumbnailImage`), its thumbnail file's decode while
    // some row shows it, or a thumbnail of at most 200 x 200 pixels (as the kit writes them) decoded
    // now. The models leave pictures in files so that a long chat holds only the decodes of the rows
    // on screen; a file shown by several rows at once is decoded once. Nothing otherwise (other
    // rows, a missing file, a larger thumbnail: see decodePictureOf). `target` is where the row
    // draws it, as decodePictureOf was given it.
    static gfx::PictureRef pictureAtOnceOf(const MessageModel& model, const gfx::PictureTarget& target = {});
    // Main thread: the thumbnail file decoded on the picture loader's workers (a received one may
    // take far longer than a frame) and scaled there to the pixels of `target`, where the row draws
    // it, handed to `decoded` on the main loop, nothing when it does not decode. False, and no call,
    // when the model has no thumbnail file.
    static bool decodePictureOf(const MessageModel& model, const gfx::PictureTarget& target,
                                std::function<void(gfx::PictureRef picture)> decoded);

    // The URL a text makes: nothing for an empty text or one with spaces or control characters.
    static std::optional<std::string> urlWithString(const std::string& text);
    // How a value of an extension dictionary reads as a boolean: true, a non-zero number, or a
    // text starting (after blanks) with Y, y, T, t or a digit 1 to 9.
    static bool readsAsYes(const nlohmann::json* value);
};

}  // namespace zt
