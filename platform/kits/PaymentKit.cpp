#include "platform/kits/PaymentKit.h"

#include "platform/foundation/Digest.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/HttpClient.h"

#include <mutex>

namespace kits {

// Shared by the kit and every pending result task. The mutex guards only the delegate pointer,
// which may be set from any thread.
struct PaymentKit::Channel {
    std::mutex mutex;
    std::weak_ptr<PaymentKitDelegate> delegate;
};

namespace {

// Guards the process-wide kit slot for both shared and setShared.
std::mutex sharedMutex;
std::shared_ptr<PaymentKit>& sharedSlot() {
    static std::shared_ptr<PaymentKit> slot;
    return slot;
}

// Used for both the connect timeout and the total time of a notification.
constexpr double kNotifyTimeoutSeconds = 10;

// One client for every notification, for the whole run: a kit that goes while its notification
// travels must not take the request (and with it the person's result) along.
std::shared_ptr<HttpClient> notifyClient() {
    static std::mutex mutex;
    static std::shared_ptr<HttpClient> client;
    std::lock_guard lock(mutex);
    if (!client) {
        HttpClient::Options options;
        options.connectTimeoutSeconds = kNotifyTimeoutSeconds;
        options.totalTimeoutSeconds = kNotifyTimeoutSeconds;
        client = std::make_shared<HttpClient>(options);
    }
    return client;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = lower(c);
    return out;
}

// "127.a.b.c" with every part a decimal byte.
bool isLoopbackIPv4(std::string_view host) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const auto dot = host.find('.', start);
        const auto part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

std::string text(const PaymentDictionary& info, const std::string& key) {
    const auto it = info.find(key);
    return it == info.end() ? std::string() : it->second;
}

PaymentDictionary refusal(std::string_view reason) {
    return {{std::string(PayResult::key), std::string(PayResult::failure)}, {"ret_msg", std::string(reason)}};
}

// Cancel never reaches here in presentQuickPay, which handles it first, but it maps to failure
// like fail.
std::string_view outcomeOf(PaymentSheetChoice choice) {
    switch (choice) {
        case PaymentSheetChoice::succeed:
            return PayResult::success;
        case PaymentSheetChoice::process:
            return PayResult::processing;
        case PaymentSheetChoice::fail:
        case PaymentSheetChoice::cancel:
            break;
    }
    return PayResult::failure;
}

}  // namespace

// --- PaymentKit ---

PaymentKit::PaymentKit() : channel_(std::make_shared<Channel>()) {}
PaymentKit::~PaymentKit() = default;

// Makes a StandInPaymentKit on first use, or again after setShared(nullptr).
std::shared_ptr<PaymentKit> PaymentKit::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<StandInPaymentKit>();
    return slot;
}

void PaymentKit::setShared(std::shared_ptr<PaymentKit> kit) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(kit);
}

void PaymentKit::setDelegate(std::weak_ptr<PaymentKitDelegate> delegate) {
    std::lock_guard lock(channel_->mutex);
    channel_->delegate = std::move(delegate);
}

std::shared_ptr<PaymentKitDelegate> PaymentKit::delegate() const {
    std::lock_guard lock(channel_->mutex);
    return channel_->delegate.lock();
}

void PaymentKit::deliver(int code, PaymentDictionary result) { deliverThrough(channel_, code, std::move(result)); }

// A static taking the channel rather than the kit, so sheet answers can still be delivered after
// the kit is destroyed. A result with no delegate at run time is logged and dropped.
void PaymentKit::deliverThrough(const std::shared_ptr<Channel>& channel, int code, PaymentDictionary result) {
    fnd::RunLoop::main().post([channel, code, result = std::move(result)] {
        std::shared_ptr<PaymentKitDelegate> delegate;
        {
            std::lock_guard lock(channel->mutex);
            delegate = channel->delegate.lock();
        }
        if (!delegate) {
            fnd::log("payment kit: nobody hears the result {}", code);
            return;
        }
        delegate->paymentDidFinish(code, result);
    });
}

// Any non-ASCII byte gives exactly eight stars, so the length of a multibyte number is not shown.
// Shorter than eight gives all stars of the same length. Otherwise the first three and last four
// characters are kept: "ABCDEFGHIJ" becomes "ABC***GHIJ".
std::string PaymentKit::maskedIdNumber(std::string_view idNumber) {
    bool ascii = true;
    for (unsigned char c : idNumber) ascii = ascii && c < 0x80;
    if (!ascii) return std::string(8, '*');
    std::string masked(idNumber.size(), '*');
    if (idNumber.size() >= 8) {
        for (std::size_t i = 0; i < 3; ++i) masked[i] = idNumber[i];
        for (std::size_t i = idNumber.size() - 4; i < idNumber.size(); ++i) masked[i] = idNumber[i];
    }
    return masked;
}

// Plain decimal with an optional fraction of one or two digits, not all zeros. "0.50" and "12"
// pass, while "1.", ".5", "0.00", "1.234" and "-1" fail.
bool PaymentKit::isPositiveAmount(std::string_view amount) {
    const auto point = amount.find('.');
    const auto whole = amount.substr(0, point);
    const auto fraction = point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
    if (whole.empty()) return false;
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2)) return false;
    bool nonZero = false;
    for (char c : whole) {
        if (!isDigit(c)) return false;
        nonZero = nonZero || c != '0';
    }
    for (char c : fraction) {
        if (!isDigit(c)) return false;
        nonZero = nonZero || c != '0';
    }
    return nonZero;
}

bool PaymentKit::isLoopbackHttpAddress(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() < scheme.size() || lowered(url.substr(0, scheme.size())) != scheme) return false;
    auto authority = url.substr(scheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;

    // host, then ":port" when there is one; an IPv6 host stands in brackets.
    const auto hostEnd = authority.starts_with('[') ? authority.find(']') : authority.find(':');
    if (authority.starts_with('[') && hostEnd == std::string_view::npos) return false;
    // Skips past the closing bracket so the port check starts after an IPv6 host. Without a ':'
    // hostEnd is npos and the whole authority is the host.
    const auto portStart = authority.starts_with('[') ? hostEnd + 1 : hostEnd;
    const std::string_view host = authority.substr(0, portStart);
    if (portStart < authority.size()) {
        if (authority[portStart] != ':') return false;
        const auto port = authority.substr(portStart + 1);
        if (port.empty() || port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    const std::string name = lowered(host);
    return name == "localhost" || name == "[::1]" || isLoopbackIPv4(name);
}

// Joins the fields in the map's key order as name=value pairs with "&", leaving out "sign" and
// without encoding the values. For example "money_order=..&no_order=..&result_pay=..", keyed
// HMAC-SHA256 in hex.
std::string PaymentKit::notificationSignature(const std::map<std::string, std::string>& fields,
                                              std::string_view key) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (name == "sign") continue;
        text += (text.empty() ? "" : "&") + name + "=" + value;
    }
    return fnd::Digest::hmacSha256Hex(key, text);
}

// --- StandInPaymentKit ---

struct StandInPaymentKit::State {
    // True from just before a sheet is shown until its first answer, which keeps a second
    // presentation out.
    bool open = false;
};

StandInPaymentKit::StandInPaymentKit() : state_(std::make_shared<State>()) {}
StandInPaymentKit::~StandInPaymentKit() = default;

bool StandInPaymentKit::sheetOpen() const { return state_->open; }

void StandInPaymentKit::presentQuickPay(const PresentingScreen& screen, const PaymentDictionary& traderInfo) {
    const std::string orderNumber = text(traderInfo, "no_order");
    const std::string amount = text(traderInfo, "money_order");
    // The checks run in this order: key, order parameters, open sheet, installed sheets. Each
    // refusal is still delivered later on the main loop.
    if (fnd::Settings::current().paymentKitKey.empty()) {
        fnd::log("payment kit: no payment kit key is configured");
        deliver(PaymentResultCode::initialisationError, refusal("支付初始化错误"));
        return;
    }
    if (!isPositiveAmount(amount) || orderNumber.empty()) {
        fnd::log("payment kit: order \"{}\" refused: the amount or the order number is not usable", orderNumber);
        deliver(PaymentResultCode::badParameters, refusal("支付订单参数有误"));
        return;
    }
    if (state_->open) {
        fnd::log("payment kit: order \"{}\" refused: a payment sheet is already open", orderNumber);
        deliver(PaymentResultCode::initialisationError, refusal("支付页面已打开"));
        return;
    }
    auto sheets = KitSheets::installed();
    if (!sheets) {
        fnd::log("payment kit: there is no sheet to show the payment on");
        deliver(PaymentResultCode::initialisationError, refusal("支付初始化错误"));
        return;
    }

    PaymentSheetContent content{text(traderInfo, "name_goods"), amount, orderNumber, text(traderInfo, "acct_name"),
                                maskedIdNumber(text(traderInfo, "id_no"))};
    // Set before showing, so a sheet that answers during showPaymentSheet clears the flag after it
    // was set and does not leave it stuck open.
    state_->open = true;
    // Shared by the copies of the answer callback so that only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    const bool shown = sheets->showPaymentSheet(
        screen, content,
        [state = state_, channel = channel_, answered, orderNumber, amount,
         notifyUrl = text(traderInfo, "notify_url")](PaymentSheetChoice choice) {
            // One answer per presentation, whatever the sheet reports afterwards.
            if (*answered) {
                fnd::log("payment kit: order \"{}\": a second answer of the sheet is ignored", orderNumber);
                return;
            }
            *answered = true;
            state->open = false;

            // The kit may be gone by now: the channel carries the delegate on.
            auto send = [channel](int code, PaymentDictionary result) {
                deliverThrough(channel, code, std::move(result));
            };
            if (choice == PaymentSheetChoice::cancel) {
                fnd::log("payment kit: order \"{}\" cancelled", orderNumber);
                send(PaymentResultCode::cancelled, refusal("用户取消支付"));
                return;
            }
            const std::string outcome(outcomeOf(choice));
            PaymentDictionary result{{std::string(PayResult::key), outcome}};
            fnd::log("payment kit: order \"{}\" ends in {}", orderNumber, outcome);
            if (!isLoopbackHttpAddress(notifyUrl)) {
                fnd::log("payment kit: the notify address is not a loopback http address; the gateway is not told");
                send(PaymentResultCode::finished, std::move(result));
                return;
            }
            // Signs the same three fields that are posted; the signature then travels as the
            // fourth field.
            const std::map<std::string, std::string> fields{
                {"no_order", orderNumber}, {"money_order", amount}, {"result_pay", outcome}};
            const std::string sign = notificationSignature(fields, fnd::Settings::current().paymentKitKey);
            notifyClient()->send(
                HttpRequest::formPost(notifyUrl, {{"no_order", orderNumber},
                                                  {"money_order", amount},
                                                  {"result_pay", outcome},
                                                  {"sign", sign}}),
                [send, result, orderNumber](HttpOutcome notified) {
                    if (notified.error) {
                        fnd::log("payment kit: telling the gateway of order \"{}\" failed: {}", orderNumber,
                                 notified.error->message);
                    } else if (notified.response->status < 200 || notified.response->status >= 300) {
                        fnd::log("payment kit: the gateway answered the notification of order \"{}\" with {}",
                                 orderNumber, notified.response->status);
                    }
                    // The person's result is reported as finished whether or not the gateway
                    // accepted the notification; failures are only logged.
                    send(PaymentResultCode::finished, result);
                });
        });
    // A sheet that refuses to show frees the slot again and reports an initialisation error.
    if (!shown) {
        state_->open = false;
        fnd::log("payment kit: the payment sheet could not be shown");
        deliver(PaymentResultCode::initialisationError, refusal("支付初始化错误"));
    }
}

// --- ScriptedPaymentKit ---

void ScriptedPaymentKit::presentQuickPay(const PresentingScreen& screen, const PaymentDictionary& traderInfo) {
    // Records every presentation and its screen for the test to inspect. The sheet answers at once
    // only when timing is atOnce, otherwise it waits for tap.
    presented.push_back(traderInfo);
    screens.push_back(screen);
    open_ = true;
    if (timing == Timing::atOnce) answerNow();
}

// Returns false and delivers nothing when no sheet is open.
bool ScriptedPaymentKit::tap() {
    if (!open_) return false;
    answerNow();
    return true;
}

void ScriptedPaymentKit::answerNow() {
    open_ = false;
    deliver(answer.code, answer.result);
    // With answerTwice the same result is posted twice, to exercise the delegate's handling of a
    // repeat.
    if (answerTwice) deliver(answer.code, answer.result);
}

// Delivers regardless of whether a sheet is open and leaves open_ unchanged.
void ScriptedPaymentKit::answerLate(Answer late) { deliver(late.code, std::move(late.result)); }

}  // namespace kits
