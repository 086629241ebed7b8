#pragma once
// Turns one piece of content into a kit message with one body and hands it to the kit for
// asynchronous sending; returns the message the kit sends. Checks nothing: the outcome comes back
// through the message's delivery state and the kit's events. The kit client is the shared one
// unless the caller names its own (a chat screen of a client of its own). Main thread.

#include "platform/gfx/Picture.h"
#include "platform/kits/im/ImMessage.h"

#include <memory>

#include <cstdint>
#include <optional>
#include <string>

namespace kits {
class ImClient;
}

namespace zt {

class ChatSendHelper {
public:
    using Ext = std::optional<nlohmann::json>;

    static constexpr double kImageCompressionQuality = 0.6;

    static kits::ImMessageRef sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(
        const std::string& str, const std::string& username, std::int64_t messageType, bool requireEncryption,
        const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);
    static kits::ImMessageRef sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
        const gfx::PictureRef& image, const std::string& username, std::int64_t messageType, bool requireEncryption,
        const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);
    static kits::ImMessageRef sendVoiceToUsernameMessageTypeRequireEncryptionExt(
        const kits::ImVoice& voice, const std::string& username, std::int64_t messageType, bool requireEncryption,
        const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);
    static kits::ImMessageRef sendVideoToUsernameMessageTypeRequireEncryptionExt(
        const kits::ImVideo& video, const std::string& username, std::int64_t messageType, bool requireEncryption,
        const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);
    static kits::ImMessageRef sendLocationLatitudeLongitudeAddressToUsernameMessageTypeRequireEncryptionExt(
        double latitude, double longitude, const std::string& address, const std::string& username,
        std::int64_t messageType, bool requireEncryption, const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);

    // The same with a group flag in place of the type: true gives type 1, false type 0.
    static kits::ImMessageRef sendTextMessageWithStringToUsernameIsChatGroupRequireEncryptionExt(
        const std::string& str, const std::string& username, bool isChatGroup, bool requireEncryption, const Ext& ext);
    static kits::ImMessageRef sendImageMessageWithImageToUsernameIsChatGroupRequireEncryptionExt(
        const gfx::PictureRef& image, const std::string& username, bool isChatGroup, bool requireEncryption,
        const Ext& ext);
    static kits::ImMessageRef sendVoiceToUsernameIsChatGroupRequireEncryptionExt(
        const kits::ImVoice& voice, const std::string& username, bool isChatGroup, bool requireEncryption,
        const Ext& ext);
    static kits::ImMessageRef sendVideoToUsernameIsChatGroupRequireEncryptionExt(
        const kits::ImVideo& video, const std::string& username, bool isChatGroup, bool requireEncryption,
        const Ext& ext);
    static kits::ImMessageRef sendLocationLatitudeLongitudeAddressToUsernameIsChatGroupRequireEncryptionExt(
        double latitude, double longitude, const std::string& address, const std::string& username, bool isChatGroup,
        bool requireEncryption, const Ext& ext);

    // The common step: a message to the receiver with only the body, handed to the kit.
    static kits::ImMessageRef sendMessageMessageBodyMessageTypeRequireEncryptionExt(
        const std::string& username, kits::ImMessageBody body, std::int64_t messageType, bool requireEncryption,
        const Ext& ext, const std::shared_ptr<kits::ImClient>& client = nullptr);
};

}  // namespace zt
