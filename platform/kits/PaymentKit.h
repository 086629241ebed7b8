#pragma once
// The payment kit: a quick bank-card payment sheet presented over a screen from the trader
// information, and one result per presentation for the kit's delegate.
//
// The trader information is a dictionary of texts, as the gateway's pay reply gives it (the caller
// turns a numeric "money_order" into its text). The stand-in reads:
//   "name_goods"   goods name          "money_order"  amount, a positive decimal with at most two
//   "no_order"     order number                       places ("0.01")
//   "acct_name"    account name        "id_no"        identity number (shown masked, never logged)
//   "notify_url"   where the gateway wants to hear of the outcome (below)
//
// Results. Exactly one per presentation, always on the main loop after the sheet has closed (never
// inside presentQuickPay): a code and a dictionary. The dictionary always holds "result_pay";
// for code 0 it is the outcome ("SUCCESS", "PROCESSING", "FAILURE", "REFUND"), for the other codes
// "FAILURE", with the reason in "ret_msg".
//   0  finished; read "result_pay"        3  the kit could not start (no key, no sheet)
//   1  the payment failed                  4  the order's parameters were refused
//   2  cancelled by the person
// A result goes to the delegate set at the moment it arrives; with none it is logged and dropped.
//
// The stand-in takes no money. It answers 3 when the "paymentKitKey" setting is empty (checked
// first) or when no sheet can be shown, 4 when the amount is not a positive amount or the order
// number is missing, and otherwise shows its sheet: "取消" answers 2; "支付" lets the person choose
// the outcome (成功, 处理中, 失败), which is answered as code 0 with "SUCCESS", "PROCESSING" or
// "FAILURE". A presentation while its sheet is still open answers 3.
//
// Telling the gateway. After a chosen outcome, the stand-in does what a payment processor does for
// its merchant: it posts a form (application/x-www-form-urlencoded) to the trader information's
// "notify_url" with these fields, in this order:
//   "no_order"     the order number, as the trader information gave it
//   "money_order"  the amount, as given
//   "result_pay"   "SUCCESS", "PROCESSING" or "FAILURE"
//   "sign"         notificationSignature() of the three, with the "paymentKitKey" setting, which
//                  the merchant shares: a notification anyone could post would settle any order
// Only an http address on a loopback host (127.0.0.0/8, "localhost", "[::1]") is told; any other
// address, or none, is logged and skipped. Whatever the gateway answers, or a transport failure,
// ends the notification; the result reaches the delegate after it, so that an order query made on
// the result finds the gateway already told. The notification gives up after 10 seconds.

#include "platform/kits/KitSheets.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

using PaymentDictionary = std::map<std::string, std::string>;

namespace PaymentResultCode {
inline constexpr int finished = 0;
inline constexpr int failed = 1;
inline constexpr int cancelled = 2;
inline constexpr int initialisationError = 3;
inline constexpr int badParameters = 4;
}  // namespace PaymentResultCode

// The key of the outcome in the result dictionary, and its values.
namespace PayResult {
inline constexpr std::string_view key = "result_pay";
inline constexpr std::string_view success = "SUCCESS";
inline constexpr std::string_view processing = "PROCESSING";
inline constexpr std::string_view failure = "FAILURE";
inline constexpr std::string_view refund = "REFUND";
}  // namespace PayResult

class PaymentKitDelegate {
public:
    virtual ~PaymentKitDelegate() = default;
    virtual void paymentDidFinish(int resultCode, const PaymentDictionary& result) {
        (void)resultCode;
        (void)result;
    }
};

class PaymentKit {
public:
    PaymentKit();
    virtual ~PaymentKit();
    PaymentKit(const PaymentKit&) = delete;
    PaymentKit& operator=(const PaymentKit&) = delete;

    // The kit the program uses: a StandInPaymentKit made on first use. Tests may replace it; null
    // goes back to a fresh stand-in on the next call.
    static std::shared_ptr<PaymentKit> shared();
    static void setShared(std::shared_ptr<PaymentKit> kit);

    // The delegate is not kept alive by the kit.
    void setDelegate(std::weak_ptr<PaymentKitDelegate> delegate);
    std::shared_ptr<PaymentKitDelegate> delegate() const;

    virtual void presentQuickPay(const PresentingScreen& screen, const PaymentDictionary& traderInfo) = 0;

    // The identity number as the sheet shows it: the first three and last four characters kept,
    // each other one a "*"; a shorter number, or one that is not plain ASCII, wholly masked.
    static std::string maskedIdNumber(std::string_view idNumber);
    // Digits, optionally a point and one or two digits, and more than zero.
    static bool isPositiveAmount(std::string_view amount);
    // An http address whose host is a loopback one (see the top of this file).
    static bool isLoopbackHttpAddress(std::string_view url);
    // The signature of a notification: HMAC-SHA256 with the key over "name=value" pairs of every
    // field but "sign", sorted by name and joined with "&", the values as sent; lower-case hex.
    static std::string notificationSignature(const std::map<std::string, std::string>& fields,
                                             std::string_view key);

protected:
    // Shared with posted deliveries, which may outlive the kit.
    struct Channel;

    // Hands a result to the delegate on a later pass of the main loop.
    void deliver(int code, PaymentDictionary result);
    static void deliverThrough(const std::shared_ptr<Channel>& channel, int code, PaymentDictionary result);

    std::shared_ptr<Channel> channel_;
};

class StandInPaymentKit : public PaymentKit {
public:
    StandInPaymentKit();
    ~StandInPaymentKit() override;

    void presentQuickPay(const PresentingScreen& screen, const PaymentDictionary& traderInfo) override;

    bool sheetOpen() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// For tests of the callers: records every presentation and answers what the test sets.
class ScriptedPaymentKit : public PaymentKit {
public:
    struct Answer {
        int code = PaymentResultCode::finished;
        PaymentDictionary result{{std::string(PayResult::key), std::string(PayResult::success)}};
    };
    // atOnce: the answer comes on the next pass of the main loop. onTap: the sheet stays open until
    // tap().
    enum class Timing { atOnce, onTap };

    void presentQuickPay(const PresentingScreen& screen, const PaymentDictionary& traderInfo) override;

    // The person's tap that closes the open sheet; then the answer comes. False when none is open.
    bool tap();
    bool sheetOpen() const { return open_; }
    // An answer that nothing asked for, delivered as any other: to prove that callers ignore it.
    void answerLate(Answer answer);

    Answer answer;
    Timing timing = Timing::atOnce;
    // The same answer a second time, right after the first.
    bool answerTwice = false;

    std::vector<PaymentDictionary> presented;
    std::vector<std::weak_ptr<ui::ViewController>> screens;

private:
    void answerNow();
    bool open_ = false;
};

}  // namespace kits
