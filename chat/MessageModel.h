#pragma once
// The view model of one chat message row: what the message cells and bubbles draw, copied out of
// the message's first body when the model is built (MessageModelManager). `status` and `messageId`
// are read through the wrapped message at each call; every other field keeps the value it was
// built with. Pictures kept in files are not decoded into `image` and `thumbnailImage`: the row
// that shows one decodes it (MessageModelManager::pictureAtOnceOf and decodePictureOf).

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/im/ImMessage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

class MessageModel {
public:
    // The message's current delivery state (0 when there is none).
    std::int64_t status() const { return message ? message->deliveryState : 0; }
    std::string messageId() const { return message ? message->messageId : std::string(); }

    std::int64_t type = 0;
    bool isSender = false;
    bool isRead = false;
    std::int64_t messageType = 0;
    std::optional<std::string> headImageURL;
    std::string nickName;
    std::string username;
    std::string content;
    gfx::Size size;
    gfx::Size thumbnailSize;
    std::optional<std::string> imageRemoteURL;
    std::optional<std::string> thumbnailRemoteURL;
    gfx::PictureRef image;
    gfx::PictureRef thumbnailImage;
    std::string localPath;
    std::string remotePath;
    std::int64_t time = 0;
    std::optional<kits::ImVoice> chatVoice;
    bool isPlaying = false;
    bool isPlayed = false;
    std::string address;
    double latitude = 0;
    double longitude = 0;
    std::optional<kits::ImMessageBody> messageBody;
    kits::ImMessageRef message;
};

}  // namespace zt
