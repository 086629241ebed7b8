/*
 * Builds one message body per kind of content and funnels each into one common step, which
 * addresses the message, flags it and hands it to the kit's asynchronous send. Text goes through
 * emoticon conversion, and a picture gets this helper's compression quality. Voice and video
 * bodies are built by the resolved client; text and location bodies come from static ImClient
 * builders. The group-flag variants only map the flag to a conversation type and call the type
 * variants.
 */
#include "chat/ChatSendHelper.h"

#include "chat/ChatImageOptions.h"
#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "platform/kits/im/ImClient.h"

namespace zt {

namespace {

// A null client means the shared one. The choice is made at each use rather than once per send.
std::shared_ptr<kits::ImClient> clientOr(const std::shared_ptr<kits::ImClient>& client) {
    return client ? client : kits::ImClient::shared();
}

// groupChat for true and chat for false; no other types come from the flag.
std::int64_t typeOf(bool isChatGroup) {
    return isChatGroup ? kits::ImConversationType::groupChat : kits::ImConversationType::chat;
}

}  // namespace

kits::ImMessageRef ChatSendHelper::sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(
    const std::string& str, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    // Emoji found in the emoticon table are turned into their emoticon text before the body is
    // built.
    auto body = kits::ImClient::textBody(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(str));
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, std::move(body), messageType,
                                                                 requireEncryption, ext, client);
}

kits::ImMessageRef ChatSendHelper::sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
    const gfx::PictureRef& image, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    // The quality comes from kImageCompressionQuality. The options are a local object passed by
    // address to imageBody.
    ChatImageOptions options;
    options.compressionQuality = kImageCompressionQuality;
    kits::ImMessageBody body;
    // A null picture still produces a message: an image body with only its type and display name
    // set.
    if (image) {
        body = clientOr(client)->imageBody(*image, "image", &options);
    } else {
        body.type = kits::ImBodyType::image;
        body.displayName = "image";
    }
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, std::move(body), messageType,
                                                                 requireEncryption, ext, client);
}

kits::ImMessageRef ChatSendHelper::sendVoiceToUsernameMessageTypeRequireEncryptionExt(
    const kits::ImVoice& voice, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    // Voice and video bodies need the resolved client, unlike text and location.
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, clientOr(client)->voiceBody(voice),
                                                                 messageType, requireEncryption, ext, client);
}

kits::ImMessageRef ChatSendHelper::sendVideoToUsernameMessageTypeRequireEncryptionExt(
    const kits::ImVideo& video, const std::string& username, std::int64_t messageType, bool requireEncryption,
    const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(username, clientOr(client)->videoBody(video),
                                                                 messageType, requireEncryption, ext, client);
}

kits::ImMessageRef ChatSendHelper::sendLocationLatitudeLongitudeAddressToUsernameMessageTypeRequireEncryptionExt(
    double latitude, double longitude, const std::string& address, const std::string& username,
    std::int64_t messageType, bool requireEncryption, const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    return sendMessageMessageBodyMessageTypeRequireEncryptionExt(
        username, kits::ImClient::locationBody(latitude, longitude, address), messageType, requireEncryption, ext, client);
}

kits::ImMessageRef ChatSendHelper::sendTextMessageWithStringToUsernameIsChatGroupRequireEncryptionExt(
    const std::string& str, const std::string& username, bool isChatGroup, bool requireEncryption, const Ext& ext) {
    // These variants have no client parameter, so the type variant gets its default null and uses
    // the shared client.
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

// Makes a fresh message on each call, with exactly one body moved in. ext is copied only when it
// is present; otherwise the message keeps its default. The result is whatever asyncSendMessage
// returns.
kits::ImMessageRef ChatSendHelper::sendMessageMessageBodyMessageTypeRequireEncryptionExt(
    const std::string& username, kits::ImMessageBody body, std::int64_t messageType, bool requireEncryption,
    const Ext& ext, const std::shared_ptr<kits::ImClient>& client) {
    auto message = std::make_shared<kits::ImMessage>();
    message->to = username;
    message->bodies.push_back(std::move(body));
    message->requireEncryption = requireEncryption;
    // The messageType argument becomes the conversation type, which is how the group flag reaches
    // the message.
    message->conversationType = messageType;
    if (ext) message->ext = *ext;
    return clientOr(client)->asyncSendMessage(message);
}

}  // namespace zt
