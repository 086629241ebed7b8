// The harness's helpers that read the sandbox's log and call the gateway, compiled once for every
// identity test rather than in each.

#include "tests/signin/support/IdentityHarness.h"

#include "net/FirmSettings.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"

#include <regex>

namespace identity_test {

// Scans every log line with the same pattern and keeps the last match, so the newest message to
// the number wins. The lazy gap before the six digits means the capture is the first run of six
// digits after the prefix. For example, "…: code 1234567" yields "123456".
std::optional<std::string> IdentityHarness::smsCodeFor(const std::string& phone) const {
    std::optional<std::string> code;
    const std::regex pattern("sandbox sms to " + phone + ": .*?([0-9]{6})");
    for (const auto& line : f->logLines()) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) code = m[1];
    }
    return code;
}

std::string IdentityHarness::waitForSmsCode(const std::string& phone) {
    std::optional<std::string> code;
    // The predicate stores each lookup in `code`, so the value that ended the wait is the one
    // returned. If the wait ends with no match, the result is "".
    f->waitUntil([&] { return (code = smsCodeFor(phone)).has_value(); });
    return code.value_or("");
}

std::size_t IdentityHarness::received(std::string_view service) {
    std::size_t n = 0;
    // The comparison adds 0 or 1, which counts only the requests whose service matches.
    for (const auto& r : f->gateway().received()) n += r.what == service;
    return n;
}

std::optional<zt::LoginModel> IdentityHarness::loginReply(const std::string& phone, const std::string& password) {
    std::optional<zt::LoginModel> user;
    bool done = false;
    // The success, refusal and error callbacks all set `done`, so the wait below ends on any
    // reply. Only a success fills `user`, so a refusal or gateway error returns nullopt.
    auto ticket = zt::GatewayCall(zt::services::login)
                      .value("phone", phone)
                      .value("password", password)
                      .value("businessid", zt::FirmSettings::current().businessId)
                      .value("type", "1")
                      .send(
                          &zt::URLDeal::getLoginWithJsonInfo,
                          [&](const zt::LoginModel& m) {
                              user = m;
                              done = true;
                          },
                          [&](const zt::LoginModel&, const std::string&) { done = true; },
                          [&](const zt::GatewayError&) { done = true; });
    f->waitUntil([&] { return done; });
    return user;
}

}  // namespace identity_test
