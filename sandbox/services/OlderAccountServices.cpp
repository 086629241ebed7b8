// The older account screen's "morve.app.api.phone.myaccount": the four figures of the account for
// "user_id", from the same balances as "morve.app.api.myaccount" (the wallet module's), so the two
// never disagree. It has no sample data of its own: both sample users have balances there.

#include "sandbox/Checks.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Money.h"
#include "net/Services.h"

namespace sandbox {

namespace {

std::string amountText(std::int64_t cents) { return zt::Money::fromCents(cents).format(); }

Json phoneMyAccount(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    auto row = ctx.db.prepare(
        "SELECT crowd_cents, credit_cents, withdrawable_cents, income_cents FROM wallet_balances "
        "WHERE user_id = :user_id");
    row.bind(":user_id", userId);
    Json reply = success("查询成功");
    const bool found = row.step();
    reply["crowd_amt"] = amountText(found ? row.integer("crowd_cents") : 0);
    reply["credit_amt"] = amountText(found ? row.integer("credit_cents") : 0);
    reply["withdrow_amt"] = amountText(found ? row.integer("withdrawable_cents") : 0);
    if (found && !row.isNull("income_cents")) reply["income_amt"] = amountText(row.integer("income_cents"));
    return reply;
}

}  // namespace

const ServiceModule& olderAccountServices() {
    static const ServiceModule module{
        .name = "older account",
        .services = {{.service = &zt::services::phoneMyaccount, .handler = phoneMyAccount}},
    };
    return module;
}

}  // namespace sandbox
