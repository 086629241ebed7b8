/*
 * Registers the switch-control routes on the gateway's server. Every handler refuses non-loopback
 * peers with 403. A successful call answers with a JSON object of all current switches, keyed by
 * service. The handlers capture the board and the table by reference, so both must outlive the
 * server.
 */
#include "sandbox/SwitchControl.h"

#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

namespace sandbox {

namespace {

HttpResponse reply(int status, const nlohmann::json& body) {
    // The replace error handler keeps invalid UTF-8 in a message from throwing during dump. A
    // newline ends the body.
    return HttpResponse::of(status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                            "application/json");
}

nlohmann::json listOf(const SwitchBoard& switches) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [service, s] : switches.all()) out[service] = s.toJson();
    return out;
}

std::optional<HttpResponse> refusedPeer(const HttpRequest& request) {
    if (request.fromLoopback()) return std::nullopt;
    return reply(403, {{"error", "the switches answer loopback peers only"}});
}

}  // namespace

void SwitchControl::addRoutes(HttpServer& server, SwitchBoard& switches, const ServiceTable& services) {
    const std::string control = kControlPath;
    // The first capture group is the service name, read as matches[1].
    const std::string one = control + R"(/([A-Za-z0-9_.]+))";
    // A 64 KiB body limit, applied to the PUT route only.
    constexpr std::size_t kMaxControlBody = 64u << 10;

    server.route("GET", control, [&switches](const HttpRequest& request) {
        return refusedPeer(request).value_or(reply(200, listOf(switches)));
    });
    server.route("DELETE", control, [&switches](const HttpRequest& request) {
        if (auto refused = refusedPeer(request)) return *refused;
        switches.clearAll();
        return reply(200, listOf(switches));
    });
    server.route("DELETE", one, [&switches](const HttpRequest& request) {
        if (auto refused = refusedPeer(request)) return *refused;
        switches.clear(request.matches[1]);
        return reply(200, listOf(switches));
    });
    server.route(
        "PUT", one,
        [&switches, &services](const HttpRequest& request) {
            // The body outcome is checked before the peer: 413 when the body was too large, 415
            // otherwise. The connection is closed rather than reused.
            if (request.bodyOutcome != BodyOutcome::Read) {
                HttpResponse refused = reply(request.bodyOutcome == BodyOutcome::TooLarge ? 413 : 415,
                                             {{"error", "the body was not read"}});
                refused.closeConnection = true;
                return refused;
            }
            if (auto refused = refusedPeer(request)) return *refused;
            const std::string& service = request.matches[1];
            // Only services that some module serves can be switched.
            if (!services.find(service)) return reply(404, {{"error", "no such service"}});
            std::string why;
            // Parsing without exceptions gives a discarded value for bad JSON. That value is not
            // an object, so fromJson returns nothing, `why` stays empty and the generic 400
            // follows.
            const auto s = TestSwitch::fromJson(nlohmann::json::parse(request.body, nullptr, false), &why);
            // Only a delay out of range fills `why` with a specific message.
            if (!s && !why.empty()) return reply(400, {{"error", why}});
            if (!s) {
                return reply(400, {{"error", "expected {\"action\": \"answer|refuse|empty|drop\", \"message\": text, "
                                             "\"delayMs\": n, \"times\": n}; refuse needs a message"}});
            }
            switches.set(service, *s);
            fnd::log("sandbox: switch for {} set", service);
            return reply(200, listOf(switches));
        },
        kMaxControlBody);
}

}  // namespace sandbox
