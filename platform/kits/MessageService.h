#pragma once
// The phone's text-message service behind the SMS composer (kitviews' MessageComposeViewController):
// whether a composer exists at all, whether this device can send text messages, and the sending.
//
// There is no phone network here. The stand-in exists and can send; sending appends the message to
// an outbox in the user's data folder (outboxFileName, mode 0600), one JSON object per line:
//   {"time": <seconds since 1970>, "recipients": ["..."], "body": "..."}
// and writes a log line that names neither the body nor the recipients.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

struct TextMessage {
    std::vector<std::string> recipients;
    std::string body;
    friend bool operator==(const TextMessage&, const TextMessage&) = default;
};

// How a composer ended.
enum class MessageComposeResult { cancelled, sent, failed };

class MessageService {
public:
    virtual ~MessageService() = default;

    // The service the composer uses: a StandInMessageService made on first use. Tests may replace
    // it; null goes back to a fresh stand-in on the next call.
    static std::shared_ptr<MessageService> shared();
    static void setShared(std::shared_ptr<MessageService> service);

    // Whether the composer is there at all (absent on devices that have none).
    virtual bool composerExists() const = 0;
    virtual bool canSendText() const = 0;
    // True when the message went out.
    virtual bool send(const TextMessage& message) = 0;
};

class StandInMessageService : public MessageService {
public:
    static constexpr std::string_view outboxFileName = "sms-outbox.jsonl";

    bool composerExists() const override { return true; }
    bool canSendText() const override { return true; }
    bool send(const TextMessage& message) override;
};

// For tests: switches for each answer, and every message sent.
class ScriptedMessageService : public MessageService {
public:
    bool composerExists() const override { return exists; }
    bool canSendText() const override { return canSend; }
    // Records the message unless failSending is on.
    bool send(const TextMessage& message) override;

    bool exists = true;
    bool canSend = true;
    bool failSending = false;
    std::vector<TextMessage> sent;
};

}  // namespace kits
