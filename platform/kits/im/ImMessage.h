#pragma once
// A chat message of the instant-messaging kit and what it carries: its bodies (only the first is
// shown), its delivery and read state, and an extension dictionary of the sender's own keys.
//
// Numbers the chat code tests: body types 1 text, 2 picture, 3 video, 4 location, 5 voice (6 a
// command, never stored); delivery states 0 pending, 1 delivering, 2 delivered, 3 failed;
// conversation types 0 one-to-one, anything else a group; download states 0 downloading,
// 1 downloaded, 2 failed, 3 not started. Time stamps are milliseconds since 1970.
//
// Local paths of a body are always made by the kit inside its attachment folder; a remote path is
// the relay's name for a file and is never used as a path on this device.

#include "platform/foundation/JsonDepth.h"
#include "platform/foundation/OptionalJson.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kits {

namespace ImBodyType {
inline constexpr int text = 1;
inline constexpr int image = 2;
inline constexpr int video = 3;
inline constexpr int location = 4;
inline constexpr int voice = 5;
inline constexpr int command = 6;
}  // namespace ImBodyType

namespace ImDeliveryState {
inline constexpr int pending = 0;
inline constexpr int delivering = 1;
inline constexpr int delivered = 2;
inline constexpr int failed = 3;
}  // namespace ImDeliveryState

namespace ImDownloadState {
inline constexpr int downloading = 0;
inline constexpr int downloaded = 1;
inline constexpr int failed = 2;
inline constexpr int notStarted = 3;
}  // namespace ImDownloadState

namespace ImConversationType {
inline constexpr std::int64_t chat = 0;
inline constexpr std::int64_t groupChat = 1;
inline constexpr std::int64_t chatRoom = 2;
}  // namespace ImConversationType

struct ImSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const ImSize&, const ImSize&) = default;
};

struct ImMessageBody {
    int type = ImBodyType::text;
    std::string text;  // a text; the action of a command
    // Attachments (picture, video, voice).
    std::string displayName;
    std::string localPath;           // empty until the file is here
    std::string remotePath;
    std::string thumbnailLocalPath;  // picture and video
    std::string thumbnailRemotePath;
    int attachmentDownloadState = ImDownloadState::notStarted;
    int thumbnailDownloadState = ImDownloadState::notStarted;
    ImSize size;           // picture and video
    ImSize thumbnailSize;  // picture
    int duration = 0;      // voice, whole seconds
    // Location.
    double latitude = 0;
    double longitude = 0;
    std::string address;
};

struct ImMessage {
    std::string messageId;
    std::string conversationChatter;  // the other party, or the group's identifier
    std::string from;
    std::string to;
    std::string groupSenderName;  // who wrote a group message
    std::int64_t timestamp = 0;   // ms since 1970
    std::int64_t conversationType = ImConversationType::chat;
    bool isRead = false;
    bool isReadAcked = false;
    bool requireEncryption = false;
    int deliveryState = ImDeliveryState::pending;
    std::vector<ImMessageBody> bodies;
    fnd::OptionalJson ext;              // an object when present
    std::int64_t sequence = 0;          // the store's order among equal time stamps; 0 until stored

    const ImMessageBody* firstBody() const { return bodies.empty() ? nullptr : &bodies.front(); }
};

using ImMessageRef = std::shared_ptr<ImMessage>;

// How deeply an extension dictionary may nest (the dictionary itself is one level): deep enough for
// any real one, shallow enough that copying and storing it cannot overflow the stack. The kit
// neither keeps, sends nor stores a message whose dictionary is deeper.
inline constexpr std::size_t kImMaxExtDepth = 64;
inline bool imExtFits(const nlohmann::json& ext) { return fnd::jsonDepthWithin(ext, kImMaxExtDepth); }

// Sane bounds of a time stamp from another party: 1970 to the end of the year 9999.
inline constexpr std::int64_t kImMaxTimestamp = 253402300799999;
inline std::int64_t clampImTimestamp(std::int64_t ms) {
    return ms < 0 ? 0 : (ms > kImMaxTimestamp ? kImMaxTimestamp : ms);
}

// The process clock in ms within those bounds, and a fresh message identifier (time and 8 random
// bytes), for the messages the kit makes.
std::int64_t imNowMilliseconds();
std::string newImMessageId();

struct ImReadReceipt {
    std::string chatId;  // the acknowledged message
    std::string from;
};

// A step of a call as the relay passes it on. action: "offer" (with callType 0 voice, 1 video),
// "answer" or "end" (with the ender's reason).
struct ImCallSignal {
    std::string callId;
    std::string action;
    std::string from;
    int callType = 0;
    int reason = 0;
    int mediaPort = 0;  // offer and answer: the loopback UDP port of the sender's media, 0 when none
};

struct ImRobot {
    std::string username;
    std::string nickname;
};

// The content objects the sending side hands to the kit.
struct ImVoice {
    std::string localPath;
    std::string displayName;
    int duration = 0;
};

struct ImVideo {
    std::string localPath;
    std::string displayName;
};

// The compression the kit applies to an outgoing picture.
class ImImageOptions {
public:
    virtual ~ImImageOptions() = default;
    virtual double imageCompressionQuality() const = 0;
};

}  // namespace kits
