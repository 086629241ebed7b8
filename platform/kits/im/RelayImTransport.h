#pragma once
// The kit's live link to the messaging relay (JSON over HTTP, libcurl through HttpClient, whose worker
// thread carries every request; answers come back on the main loop).
//
// connect() logs in with the username (the user's phone) and the password it was given, then polls:
// one long poll at a time, each naming the cursor the relay's last answer named (past every event it
// gave, and past those it passed over), never moving back. A poll that fails, or whose answer names
// no cursor to follow, is asked again with the same cursor (at once, then after a growing pause), so
// a dropped poll loses nothing, and events numbered at or below what was seen are skipped, so
// nothing is shown twice. What waited for
// the user comes in pages; the kit has caught up once the last one is in.
//
// A relay that no longer knows the session (a 401 that does not say a newer log-in ended it, on a
// poll or a send) is logged in to again with the same credentials, at once and then after a growing
// pause while the relay is away or busy; sends handed over meanwhile wait for the attempt under way
// (and fail with it, to be sent again), and what waited on the relay comes as the offline batch. A relay that comes back with the session still
// known is simply polled again.
//
// Messages go one at a time, in the order given. Sending uploads the message's files first (each at most Config::maxAttachmentBytes, refused before
// anything is sent when larger), names them by the relay's ids, then posts the message; the relay's
// answer gives its time stamp of the message, which the kit keeps. Fetching
// asks only for names of the relay's own form: a name from a message is never used as a path.

#include "platform/kits/HttpClient.h"
#include "platform/kits/im/ImTransport.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {

class RelayImTransport : public ImTransport, public std::enable_shared_from_this<RelayImTransport> {
public:
    struct Config {
        std::string baseUrl;   // "http://127.0.0.1:7772"
        std::string password;  // of the user that connect() names
        double pollWaitSeconds = 25;
        std::size_t maxAttachmentBytes = 10u << 20;
    };

    static std::shared_ptr<RelayImTransport> create(Config config);
    ~RelayImTransport() override;

    void setListener(std::weak_ptr<ImTransportListener> listener) override { listener_ = std::move(listener); }
    void connect(const std::string& username) override;
    void disconnect() override;
    void send(const ImMessage& message, const std::vector<std::string>& attachmentPaths) override;
    void sendReadAck(const ImMessage& message) override;
    void fetch(const std::string& remotePath, FetchCompletion completion) override;

    // Call signalling through the relay.
    void offerCall(const std::string& callee, int callType, int mediaPort, CallCompletion completion) override;
    void answerCall(const std::string& callId, int mediaPort, CallCompletion completion) override;
    void endCall(const std::string& callId, int reason, CallCompletion completion) override;

    bool isConnected() const { return !token_.empty(); }
    bool isLoggingIn() const { return loggingIn_; }
    // The session's first poll was answered: what waited for the user (the offline batch) is in.
    bool hasCaughtUp() const { return caughtUp_; }
    // The cursor the next poll names.
    std::int64_t cursor() const { return cursor_; }

private:
    explicit RelayImTransport(Config config);

    void logIn(std::uint64_t session, bool again);
    void recover();
    void poll();
    void pollFailed();
    struct PollPage {
        bool more = false;            // the relay has more waiting than this answer held
        bool followedCursor = false;  // the answer named a cursor, not behind the one asked with
    };
    // Nothing for an answer that is not a poll's reply.
    std::optional<PollPage> handleEvents(const std::string& body);
    void handleEventList(const nlohmann::json& events);
    // Tells the listener the relay's time in the reply's field, read in answer to a request sent at
    // `sentAt` (the steady clock's ms, ImRelayClock::steadyMilliseconds).
    void readRelayClock(const nlohmann::json& reply, const char* key, std::int64_t sentAt);
    void sendNext();
    void finishSend(std::uint64_t session, const std::string& messageId, std::optional<MessagingError> error,
                    std::optional<std::int64_t> timestamp = std::nullopt);
    void upload(std::shared_ptr<ImMessage> message, std::size_t slot);
    void post(const ImMessage& message);
    void failSend(const std::string& messageId, int code, std::string description);
    void callStep(const std::string& callId, nlohmann::json step, CallCompletion completion);
    HttpRequest authorized(HttpRequest request) const;

    Config config_;
    std::unique_ptr<HttpClient> http_;
    std::weak_ptr<ImTransportListener> listener_;
    std::string username_;
    std::string token_;
    std::int64_t cursor_ = 0;
    std::uint64_t session_ = 0;  // a new number per connect and disconnect: late answers of an old one are ignored
    int pollFailures_ = 0;
    int loginFailures_ = 0;
    bool loggingIn_ = false;
    bool caughtUp_ = false;
    // Sends handed over before the log-in was answered.
    std::vector<ImMessage> waiting_;
    // Sends under way, the front one sending.
    std::deque<std::shared_ptr<ImMessage>> outbox_;
    bool sending_ = false;
};

}  // namespace kits
