#include "chat/ChatSendHelper.h"

#include "chat/ChatImageOptions.h"
#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "platform/kits/im/ImClient.h"

namespace zt {

namespace {

std::int64_t typeOf(bool isChatGroup) {
    return isChatGroup ? kits::ImConversationType::groupChat : kits::ImConversationType::chat;
}

}  // namespace

kits::ImMessageRef ChatSendHelper::sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(
    const std::string& str, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext) {
    auto body = kits::ImClient::textBody(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(str));
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, std::move(body), messageType,
                                                                 requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
    const gfx::PictureRef& image, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext) {
    ChatImageOptions options;
    options.compressionQuality = kImageCompressionQuality;
    kits::ImMessageBody body;
    if (image) {
        body = kits::ImClient::shared()->imageBody(*image, "image", &options);
    } else {
        body.type = kits::ImBodyType::image;
        body.displayName = "image";
    }
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, std::move(body), messageType,
                                                                 requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendVoiceToUsernameMessageTypeRequireEncryptionExt(
    const kits::ImVoice& voice, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext) {
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, kits::ImClient::shared()->voiceBody(voice),
                                                                 messageType, requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendVideoToUsernameMessageTypeRequireEncryptionExt(
    const kits::ImVideo& video, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext) {
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, kits::ImClient::shared()->videoBody(video),
                                                                 messageType, requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendLocationLatitudeLongitudeAddressToUsernameMessageTypeRequireEncryptionExt(
    double latitude, double longitude, const std::string& address, const std::string& username,
    std::int64_t messageType, bool requireEncryption, const Ext& ext) {
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(
        username, kits::ImClient::locationBody(latitude, longitude, address), messageType, requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendTextMessageWithStringToUsernameIsChatGroupRequireEncryptionExt(
    const std::string& str, const std::string& username, bool isChatGroup, bool requireEncryption, const Ext& ext) {
    return sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(str, username, typeOf(isChatGroup),
                                                                              requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendImageMessageWithImageToUsernameIsChatGroupRequireEncryptionExt(
    const gfx::PictureRef& image, const std::string& username, bool isChatGroup, bool requireEncryption,
    const Ext& ext) {
    return sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(image, username, typeOf(isChatGroup),
                                                                              requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendVoiceToUsernameIsChatGroupRequireEncryptionExt(
    const kits::ImVoice& voice, const std::string& username, bool isChatGroup, bool requireEncryption,
    const Ext& ext) {
    return sendVoiceToUsernameMessageTypeRequireEncryptionExt(voice, username, typeOf(isChatGroup), requireEncryption,
                                                              ext);
}

kits::ImMessageRef ChatSendHelper::sendVideoToUsernameIsChatGroupRequireEncryptionExt(
    const kits::ImVideo& video, const std::string& username, bool isChatGroup, bool requireEncryption,
    const Ext& ext) {
    return sendVideoToUsernameMessageTypeRequireEncryptionExt(video, username, typeOf(isChatGroup), requireEncryption,
                                                              ext);
}

kits::ImMessageRef ChatSendHelper::sendLocationLatitudeLongitudeAddressToUsernameIsChatGroupRequireEncryptionExt(
    double latitude, double longitude, const std::string& address, const std::string& username, bool isChatGroup,
    bool requireEncryption, const Ext& ext) {
    return sendLocationLatitudeLongitudeAddressToUsernameMessageTypeRequireEncryptionExt(
        latitude, longitude, address, username, typeOf(isChatGroup), requireEncryption, ext);
}

kits::ImMessageRef ChatSendHelper::sendMessageMessageBodyMessageTypeRequireEncryptionExt(
    const std::string& username, kits::ImMessageBody body, std::int64_t messageType, bool requireEncryption,
    const Ext& ext) {
    auto message = std::make_shared<kits::ImMessage>();
    message->to = username;
    message->bodies.push_back(std::move(body));
    message->requireEncryption = requireEncryption;
    message->conversationType = messageType;
    message->ext = ext;
    return kits::ImClient::shared()->asyncSendMessage(message);
}

}  // namespace zt
