#pragma once
// The chat manager of the instant-messaging kit: the login of one messaging user, that user's store
// (one SQLite file, 0600) and attachment folder (0700) under the kit's root, the conversations, the
// sending and resending of messages, read acks, attachment fetches and the robots list. It talks to
// the relay through an ImTransport and reports the chat events to its delegates on the main thread.
//
// Everything runs on the main thread, except what the chat screen does on its own queue: loading a
// conversation's messages, marking them read and sending read acks (the transport is then called
// from the main thread).
//
// A message made here is stamped with the relay's clock as this device can tell it (ImRelayClock:
// the relay's time as its answers last told it, carried forward by the steady clock) until the relay
// takes it; then it takes the relay's own time stamp, in memory and in the store, the one its
// receiver sees, so that a conversation is in the relay's order on both sides. So every date the
// chat compares is on the relay's clock, whatever this device's clock says. Time stamps of other parties are clamped to 1970 to 9999. Paths in a
// message from the relay are dropped: every local file is named by the kit. A message from the
// relay whose extension dictionary nests deeper than kImMaxExtDepth is refused (logged, neither
// stored nor reported).

#include "platform/gfx/Picture.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/kits/im/ImMessage.h"
#include "platform/kits/im/ImRelayClock.h"
#include "platform/kits/im/ImStore.h"
#include "platform/kits/im/ImTransport.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class ImClient : public ChatManager,
                 public ImTransportListener,
                 public std::enable_shared_from_this<ImClient> {
public:
    using FetchCompletion = std::function<void(const ImMessageRef& message, const std::optional<MessagingError>& error)>;

    // `root`: the folder that holds one folder per messaging user.
    static std::shared_ptr<ImClient> create(std::shared_ptr<ImTransport> transport, std::filesystem::path root);
    // The client the program uses: not logged in, without a relay (DetachedImTransport), rooted in
    // the user's data folder. Tests may replace it; null goes back to a fresh one on the next call.
    static std::shared_ptr<ImClient> shared();
    static void setShared(std::shared_ptr<ImClient> client);

    ~ImClient() override;

    // --- Login ---
    // Opens the user's store and connects the transport; an error when the store cannot be opened.
    // A second login first logs the present user off. Messages the store still holds as pending or
    // delivering (a session ended or killed mid-send) become failed, as no answer can come for them.
    std::optional<MessagingError> loginWithUsername(const std::string& username);
    // The logged-in user ("username"), or nothing.
    std::optional<MessagingLoginInfo> loginInfo() const;
    bool isLoggedIn() const { return loginInfo().has_value(); }
    LogoffOutcome logoffWithUnbindDeviceToken(bool unbindDeviceToken) override;

    // --- Delegates (not kept alive; adding one twice keeps it once) ---
    void addDelegate(std::weak_ptr<ChatManagerDelegate> delegate) override;
    void removeDelegate(const ChatManagerDelegate* delegate) override;

    // --- Conversations ---
    // The conversation with the chatter, created when it does not exist yet; nothing when no one is
    // logged in.
    std::shared_ptr<ImConversation> conversationForChatter(const std::string& chatter, std::int64_t type);
    // Every conversation, each with the time stamp of its newest message as it is now.
    std::vector<std::shared_ptr<ImConversation>> conversations();
    // deleteMessages false keeps the messages in the store.
    bool removeConversationByChatter(const std::string& chatter, bool deleteMessages);

    // --- Bodies of outgoing messages (their files are copied into the attachment folder) ---
    // A picture and a video get a thumbnail that fits 200 points: a video its poster (its first
    // picture), and its size; a video file that does not decode goes without them.
    static ImMessageBody textBody(std::string text);
    ImMessageBody imageBody(const gfx::Picture& image, std::string displayName, const ImImageOptions* options);
    ImMessageBody voiceBody(const ImVoice& voice);
    ImMessageBody videoBody(const ImVideo& video);
    static ImMessageBody locationBody(double latitude, double longitude, std::string address);

    // --- Sending ---
    // Gives the message its identifier (when it has none), sender, conversation and time stamp,
    // stores it in the delivering state and hands it to the relay. The answer comes as
    // didSendMessage, the message then delivered with the relay's time stamp, or failed. Without a
    // login, or with an extension dictionary nested deeper than kImMaxExtDepth, the message fails at
    // once (reported on the next pass).
    ImMessageRef asyncSendMessage(const ImMessageRef& message);
    // Sends a pending or failed message again, in the delivering state; taken, it has the time stamp
    // of the relay's answer.
    ImMessageRef asyncResendMessage(const ImMessageRef& message);
    // Tells the sender that the message was read; marks it read-acked.
    void sendReadAck(const ImMessageRef& message);

    // --- Attachments ---
    // An answer that comes after the session that asked has ended changes nothing; the completion
    // then gets notLoggedIn.
    void asyncFetchMessage(const ImMessageRef& message, FetchCompletion completion);
    void asyncFetchMessageThumbnail(const ImMessageRef& message, FetchCompletion completion);

    // --- Store ---
    // Writes the message's extension dictionary to the store; nothing else of the stored row.
    bool updateMessageExt(const ImMessage& message);

    std::vector<ImRobot> robotList() const { return robots_; }

    // --- Calls ---
    // The transport the call service signals through, and who hears the other party's steps.
    const std::shared_ptr<ImTransport>& transport() const { return transport_; }
    void setCallSignalListener(std::weak_ptr<ImCallSignalListener> listener) { callListener_ = std::move(listener); }

    // The logged-in user's store; null without a login.
    std::shared_ptr<ImStore> store() const;
    const std::filesystem::path& root() const { return root_; }

    // --- ImTransportListener ---
    void transportDidSend(const std::string& messageId, const std::optional<MessagingError>& error,
                          std::optional<std::int64_t> timestamp) override;
    void transportDidReceive(ImMessage message) override;
    void transportDidReceiveOffline(std::vector<ImMessage> messages) override;
    void transportDidReceiveReadAck(const ImReadReceipt& receipt) override;
    void transportDidUpdateRobots(std::vector<ImRobot> robots) override;
    void transportDidReceiveCallSignal(const ImCallSignal& signal) override;
    void transportDidReadRelayClock(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt) override;

    // The relay's clock, as learned from its answers: the "now" of every date the chat compares.
    const ImRelayClock& relayClock() const { return *relayClock_; }
    // The same, for those that may outlive the client (a chat screen's queue).
    std::shared_ptr<const ImRelayClock> sharedRelayClock() const { return relayClock_; }

private:
    ImClient(std::shared_ptr<ImTransport> transport, std::filesystem::path root);

    ImMessageRef adopt(ImMessage message) const;
    void send(const ImMessageRef& message);
    void fetch(const ImMessageRef& message, bool thumbnail, FetchCompletion completion);
    void failLater(const ImMessageRef& message, MessagingError error);
    std::vector<std::shared_ptr<ChatManagerDelegate>> liveDelegates();

    std::shared_ptr<ImTransport> transport_;
    std::filesystem::path root_;
    // Guards the login and the store for readers on other threads; only the main thread writes them.
    mutable std::mutex stateMutex_;
    std::optional<MessagingLoginInfo> loginInfo_;
    std::shared_ptr<ImStore> store_;
    // One more at each log-in and log-off: a fetch's answer acts only in the session that asked.
    std::uint64_t session_ = 0;
    std::vector<std::weak_ptr<ChatManagerDelegate>> delegates_;
    std::map<std::string, ImMessageRef> inFlight_;
    std::vector<ImRobot> robots_;
    std::weak_ptr<ImCallSignalListener> callListener_;
    std::shared_ptr<ImRelayClock> relayClock_ = std::make_shared<ImRelayClock>();
};

}  // namespace kits
