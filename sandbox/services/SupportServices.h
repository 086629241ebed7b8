#pragma once
// What the support module serves besides gateway services: the payment processor's notification
// of an order's outcome, a plain form (not field-encoded) posted to kPayNotifyPath on the gateway's
// port, the address the pay reply's trader information names as "notify_url". And the sample
// data's fixed figures, which tests rely on.

#include "sandbox/Database.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace sandbox {

inline constexpr const char* kPayNotifyPath = "/pay/notify";

// The credit one share may take from friends' guarantees, in cents (500.00, below the smallest
// share price of the sample projects).
inline constexpr std::int64_t kGuaranteeCentsPerShare = 50000;
// The verified sample user's guarantees from friends add up to this (enough for 5 shares).
inline constexpr std::int64_t kSampleGuaranteeCents = 250000;

// How an order whose payment is "PROCESSING" settles as it is queried: by default it is paid at the
// kProcessingQueries-th query. The open project at kProcessingFailsOpenRow of the home list (open
// projects, newest first, from 0) fails at that query instead, the one at kProcessingNeverOpenRow
// never settles.
inline constexpr int kProcessingQueries = 2;
inline constexpr int kProcessingFailsOpenRow = 5;
inline constexpr int kProcessingNeverOpenRow = 6;

// Handles one notification: fields "no_order", "money_order", "result_pay" and "sign", the
// processor's signature with the payment kit key (kits::PaymentKit::notificationSignature, the kit's own); without
// a valid one nothing changes. An order waiting for its payment is paid (a support record, more
// shares sold, its credit spent; a payment that would sell more than the project has, or spend
// credit that other orders hold, fails), fails, or goes on processing; any other order is left as
// it is. Answers the processor's JSON reply text.
std::string payNotification(Database& db, const std::map<std::string, std::string>& form, double now,
                            std::string_view paymentKey);

}  // namespace sandbox
