/*
 * Runs gateway calls synchronously against the fixture's sandbox for the invitation tests and
 * builds the sample data they need. `call` is the base for everything else: it sends one request,
 * polls the fixture until an answer or a transport error arrives, and throws on either a timeout
 * or an error. `projectInStatus`, `befriend` and `askedOf` chain such calls into lookups and setup
 * steps. `received` reads the sandbox's own log of incoming requests instead.
 */
#include "tests/friends/support/InviteHarness.h"
#include "net/FirmSettings.h"

#include "net/Services.h"

#include <optional>
#include <stdexcept>

namespace invite_test {

namespace svc = zt::services;

// The success and refusal callbacks both keep the reply, so refusals are returned to the caller as
// data. Only a transport error or no answer throws.
nlohmann::json call(fixture::ScreenFixture& f, const zt::GatewayCall& request) {
    std::optional<nlohmann::json> reply;
    bool failed = false;
    auto raw = zt::rawReply;
    auto ticket = request.send(
        raw, [&](const nlohmann::json& r) { reply = r; }, [&](const nlohmann::json& r, const std::string&) { reply = r; },
        [&](const zt::GatewayError&) { failed = true; });
    if (!f.waitUntil([&] { return reply.has_value() || failed; }) || !reply) {
        throw std::runtime_error("the gateway did not answer " + std::string(request.service().name));
    }
    return *reply;
}

// Looks through at most five pages of 30 projects and returns the first project whose status
// matches.
zt::CrowdDetailInfoModel projectInStatus(fixture::ScreenFixture& f, std::string_view status) {
    for (int page = 1; page <= 5; ++page) {
        const auto list = call(f, zt::GatewayCall(svc::chiphome)
                                      .value("businessId", zt::FirmSettings::current().businessId)
                                      .value("pageStart", std::to_string(page))
                                      .value("pageSize", "30"));
        for (const auto& project : list["result"]) {
            if (project.value("status", "") != status) continue;
            zt::CrowdDetailInfoModel model;
            // Copies the reply's fields into the model by key, which includes its id and name.
            zt::fillByKey(model, project);
            return model;
        }
    }
    throw std::runtime_error("no project in that status");
}

// The request is sent from the first user and confirmed by the second, using the requestid found
// in the second user's pending list. Throws unless a confirmation answers SUCCESS.
void befriend(fixture::ScreenFixture& f, const std::string& from, const std::string& to) {
    auto asked = call(f, zt::GatewayCall(svc::friendrequest).value("userid", from).value("friend_userid", to));
    if (asked.value("status", "") != "SUCCESS") throw std::runtime_error("no friend request");
    const auto requests = call(f, zt::GatewayCall(svc::queryfriendreqlist).value("userid", to).value("pageStart", "1"));
    for (const auto& request : requests["requestList"]) {
        if (request.value("friend_userid", "") != from) continue;
        const auto agreed = call(f, zt::GatewayCall(svc::confirmaddfriend)
                                        .value("userid", to)
                                        .value("req_userid", from)
                                        .value("requestid", request.value("requestid", "")));
        if (agreed.value("status", "") == "SUCCESS") return;
    }
    throw std::runtime_error("the friend request was not agreed");
}

nlohmann::json askedOf(fixture::ScreenFixture& f, const std::string& userId) {
    // Reads one page of up to 100 entries, enough for the sample data.
    return call(f, zt::GatewayCall(svc::guaranteereqlist)
                       .value("business_id", zt::FirmSettings::current().businessId)
                       .value("user_id", userId)
                       .value("pageStart", "1")
                       .value("pageSize", "100"))["guaranteeReqList"];
}

int received(fixture::ScreenFixture& f, std::string_view service) {
    int n = 0;
    // Each request to this service adds one to the count.
    for (const auto& r : f.gateway().received()) n += r.what == service;
    return n;
}

}  // namespace invite_test
