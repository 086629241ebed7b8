/*
 * Runs the sandbox gateway as one State object behind a shared pointer. start() opens the
 * database, wires the routes and starts the gateway listener, the optional invitation listener and
 * the optional Relay, in that order, and undoes the earlier listeners when a later one fails.
 * handleGateway takes each request through form parsing, service lookup, field decoding, business
 * id and signature checks and test switches, then to the service handler. Every database access,
 * whether from handlers, pictures, module routes, the invitation page, the object store or the
 * relay's password check, holds dataMutex. Each outcome is appended to a bounded log through
 * record().
 */
#include "sandbox/Gateway.h"

#include "sandbox/Database.h"
#include "sandbox/Form.h"
#include "sandbox/HttpServer.h"
#include "sandbox/InvitePage.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/ServiceTable.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Ascii.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

namespace sandbox {

namespace {

constexpr const char* kJson = "application/json;charset=UTF-8";
constexpr const char* kHtml = "text/html;charset=UTF-8";
constexpr int kInvitePageWorkers = 4;
// When the log is full, its oldest half is dropped: at 10000 entries the first 5000 go before the
// new one is added.
constexpr std::size_t kMaxReceived = 10000;  // a long local run keeps the recent requests only


// A field name as the log shows it: control characters could forge log lines.
std::string printable(std::string text) {
    for (char& c : text) {
        // Only bytes below 0x20 and DEL become "?", so UTF-8 names with bytes of 0x80 and above
        // are kept.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

std::string dumpJson(const Json& reply) {
    // Compact output, non-ASCII kept as is, and invalid UTF-8 in a string replaced instead of
    // making dump throw.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A body that was read gives 200; the refusals map to 413 and 415.
int statusOf(BodyOutcome outcome) {
    switch (outcome) {
        case BodyOutcome::TooLarge: return 413;
        case BodyOutcome::Unsupported: return 415;
        case BodyOutcome::Read: break;
    }
    return 200;
}

// Every list in a reply emptied, as a service with nothing to list answers.
void emptyLists(Json& reply) {
    // Only top-level arrays are emptied; arrays nested inside objects stay as the handler built
    // them.
    for (auto& [key, value] : reply.items()) {
        if (value.is_array()) value = Json::array();
    }
    // "hasMore" is set only when the reply already has it.
    if (reply.contains("hasMore")) reply["hasMore"] = false;
}

}  // namespace

struct Gateway::State {
    // A negative invitePagePort means no invitation page, so the port is clamped to 0 here; that
    // listener is still built, but start() starts it only for a port of 0 or more.
    explicit State(Options o)
        : options(std::move(o)),
          gateway({options.host, options.gatewayPort, 32, options.requestArrivalSeconds, 2}),
          invite({options.host, std::max(options.invitePagePort, 0), kInvitePageWorkers,
                  options.requestArrivalSeconds, 2}) {}

    Options options;
    std::unique_ptr<Database> db;
    // Serializes all database work, which runs one request at a time across the 32 gateway
    // workers, the invitation workers, the object store and the relay callbacks.
    std::mutex dataMutex;  // one request at a time touches the data
    const ServiceTable& services = ServiceTable::standard();
    SwitchBoard switches;
    std::unique_ptr<ObjectStore> objects;

    HttpServer gateway;
    HttpServer invite;
    std::unique_ptr<Relay> relay;
    // Both ports stay -1 until their listener has started.
    int port = -1;
    int invitePort = -1;
    std::atomic<bool> stopping{false};
    bool started = false;
    // Set by the first start() and never cleared, so a gateway that was started and stopped
    // refuses to start again.
    bool used = false;

    mutable std::mutex logMutex;
    std::vector<Received> log;

    // Uses the bound port, so it is only meaningful after start().
    std::string base() const { return fmt::format("http://{}:{}", options.host, port); }

    void record(Received entry) {
        // The log line is written before logMutex is taken; only the stored list is guarded.
        fnd::log("sandbox: {} [{}] -> {}{}", entry.what, fmt::join(entry.fieldNames, ","), entry.outcome,
                 entry.messageDesc.empty() ? std::string() : " " + entry.messageDesc);
        std::lock_guard lock(logMutex);
        // For example, with 10000 entries the first 5000 are erased, leaving 5001 once the new
        // entry is pushed.
        if (log.size() >= kMaxReceived) log.erase(log.begin(), log.begin() + kMaxReceived / 2);
        log.push_back(std::move(entry));
    }

    void sendSms(const std::string& phone, const std::string& text) {
        if (options.smsSink) {
            // A configured sink replaces the console output entirely.
            options.smsSink(phone, text);
        } else {
            std::cout << "[短信] " << phone << ": " << text << std::endl;
        }
    }

    // The caller must already hold dataMutex through lock. The context carries the database,
    // options, base URL, the current time, the SMS callback and the lock's address, and must not
    // outlive that lock.
    ServiceContext contextFor(std::unique_lock<std::mutex>& lock) {
        return ServiceContext{*db,
                              options,
                              base(),
                              fnd::now(),
                              [this](const std::string& phone, const std::string& text) { sendSms(phone, text); },
                              &lock};
    }

    // The gateway endpoint: decode, check, dispatch. Every refusal is a JSON reply.
    HttpResponse handleGateway(const HttpRequest& request) {
        // Taken before any parsing so that a switch's delay counts from arrival.
        const double arrivedAt = fnd::now();
        Received entry;
        entry.what = "POST " + std::string(kGatewayPath);
        HttpResponse response;
        // Each refusal ends the request: it fills the response, records the entry with outcome
        // "FAIL" for status 200 or the status number otherwise, and moves the entry out. It is
        // therefore called at most once.
        auto refuse = [&](std::string_view text, int status = 200,
                          const std::optional<std::string>& description = std::nullopt) {
            Json reply = refusal(text);
            if (description) reply["message_desc"] = *description;
            response.status = status;
            response.body = dumpJson(reply);
            response.contentType = kJson;
            entry.outcome = status == 200 ? "FAIL" : std::to_string(status);
            entry.messageDesc = std::string(text);
            record(std::move(entry));
            return response;
        };

        const bool isGet = request.method == "GET";
        if (isGet) entry.what = "GET " + std::string(kGatewayPath);
        const std::string type = fnd::Ascii::lowered(request.header("Content-Type"));
        // The prefix test after lowering lets "application/x-www-form-urlencoded; charset=UTF-8"
        // through. GET skips it because its fields come from the query.
        if (!isGet && type.rfind("application/x-www-form-urlencoded", 0) != 0) {
            response.closeConnection = true;
            return refuse("请求格式不正确");
        }
        // A body over the route's cap answers 413, and a compressed or multipart body 415.
        if (request.bodyOutcome != BodyOutcome::Read) {
            response.closeConnection = true;
            return refuse(request.bodyOutcome == BodyOutcome::TooLarge ? "请求内容过大" : "请求格式不正确",
                          statusOf(request.bodyOutcome));
        }
        const auto query = request.target.find('?');
        // A GET without "?" parses an empty form, which then fails the service-name check.
        auto form = parseForm(isGet ? (query == std::string::npos ? std::string() : request.target.substr(query + 1))
                                    : request.body);
        if (!form) return refuse("请求格式不正确");
        // Names are collected before any further check, so refused requests still show what was
        // sent.
        for (const auto& [name, value] : *form) entry.fieldNames.push_back(printable(name));

        auto serviceField = form->find("d_service");
        if (serviceField == form->end() || serviceField->second.empty()) return refuse("缺少服务名称");
        ServiceRequest call;
        call.service = serviceField->second;
        const ServiceEntry* service = services.find(call.service);
        if (!service) return refuse("服务不存在");
        entry.what = call.service;
        if (isGet && !service->answersGet()) return refuse("请求方式不正确");
        // True only when the service supplies the predicate and the predicate accepts this form.
        call.olderForm = service->olderForm && service->olderForm(*form);
        // Decides between the two decodings: field-encoded (percent escapes, then Base64) or
        // percent escapes only.
        const bool asSent = service->valuesAsSent(isGet, call.olderForm);

        std::string sign;
        bool hasSign = false;
        for (const auto& [name, value] : *form) {
            // These two are left out of call.fields and so out of the signature.
            if (name == "d_service" || name == "d_type") continue;
            if (name == "sign") {
                // The signature is only percent-decoded, never Base64-decoded.
                auto plain = percentDecode(value, false);
                if (!plain) return refuse("参数编码不正确");
                sign = *plain;
                hasSign = true;
                continue;
            }
            // The signature type of a service whose values go as sent may still come field-encoded.
            auto plain = !asSent ? decodeFieldValue(value) : percentDecode(value, false);
            // Under asSent, the signature-type field is also tried as field-encoded; only a
            // decoded value of exactly "MD5" replaces the plain one.
            if (asSent && plain && name == services.signatureTypeKey(call.service)) {
                if (auto encoded = decodeFieldValue(value); encoded && *encoded == "MD5") plain = encoded;
            }
            if (!plain) return refuse("参数编码不正确");
            call.fields.emplace(name, std::move(*plain));
        }

        // Each of the three spellings that is present must equal the configured id; absent ones
        // are not required.
        for (const char* key : {"businessid", "businessId", "business_id"}) {
            auto it = call.fields.find(key);
            if (it != call.fields.end() && it->second != options.businessId) return refuse("商户号不正确");
        }

        // For signed services the type must be "MD5", the sign must be present and non-empty, and
        // the signature is computed over the decoded fields without sign, d_service and d_type.
        if (services.isSigned(call.service)) {
            auto signType = call.fields.find(std::string(services.signatureTypeKey(call.service)));
            if (signType == call.fields.end() || signType->second != "MD5") return refuse("签名类型不正确");
            if (!hasSign || sign.empty()) return refuse("缺少签名");
            const std::string expected = signatureOf(call.fields, options.signingKey);
            // The received sign is lowered before the comparison.
            if (!equalInConstantTime(fnd::Ascii::lowered(sign), expected)) return refuse("签名错误");
        }
        // The hook sees only calls that passed every check above.
        if (options.heard) options.heard(call);

        // May wait for a delayed switch; passing stopping lets stop() end that wait.
        const std::optional<TestSwitch> testSwitch = switches.takeAfterDelay(call.service, arrivedAt, stopping);
        if (testSwitch) {
            if (testSwitch->action == TestSwitch::Action::Drop) {
                // Recorded first: the peer may look at the record as soon as its connection ends.
                entry.outcome = "dropped";
                // The dropped response closes the connection without any reply.
                record(std::move(entry));
                return HttpResponse::dropped();
            }
            if (testSwitch->action == TestSwitch::Action::Refuse) return refuse(testSwitch->message, 200, testSwitch->messageDesc);
        }

        Json reply;
        try {
            // The lock is held for the whole handler. Any std::exception is logged and becomes the
            // generic refusal, with the lock already released.
            std::unique_lock lock(dataMutex);
            ServiceContext context = contextFor(lock);
            reply = service->handler(context, call);
        } catch (const std::exception& error) {
            fnd::log("sandbox: {} failed: {}", call.service, error.what());
            return refuse("系统繁忙，请稍后再试");
        }
        // Applied after the handler has run, so its data changes still happen; only the reply's
        // lists are emptied.
        if (testSwitch && testSwitch->action == TestSwitch::Action::EmptyList) emptyLists(reply);
        response.body = dumpJson(reply);
        response.contentType = service->replyType == ReplyType::Html ? kHtml : kJson;
        // The outcome is the reply's "status"; message_desc is kept only when that is not
        // "SUCCESS".
        entry.outcome = reply.value("status", "");
        if (entry.outcome != "SUCCESS") entry.messageDesc = reply.value("message_desc", "");
        record(std::move(entry));
        return response;
    }

    HttpResponse handlePicture(const HttpRequest& request) {
        std::lock_guard lock(dataMutex);
        // The full request path is the lookup key; an unknown path answers 404.
        auto row = db->prepare("SELECT content_type, data FROM pictures WHERE path = :path");
        row.bind(":path", request.path);
        if (!row.step()) return HttpResponse::of(404, "not found\n", "text/plain");
        const auto bytes = row.blob("data");
        return HttpResponse::of(200, std::string(bytes.begin(), bytes.end()), row.text("content_type"));
    }

    // A path a module serves itself.
    HttpResponse handleModuleRoute(const ModuleRoute& route, const HttpRequest& request) {
        Received entry{printable(request.method + " " + request.path), {}, "", ""};
        HttpResponse response;
        // An unread body never reaches the handler: the reply is the bare 413 or 415 status with
        // an empty body.
        if (request.bodyOutcome != BodyOutcome::Read) {
            response.status = statusOf(request.bodyOutcome);
            response.closeConnection = true;
        } else {
            // Parsed only to log field names; a body that fails to parse is still handed to the
            // handler.
            if (const auto form = parseForm(request.body); form && !request.body.empty()) {
                for (const auto& [name, value] : *form) entry.fieldNames.push_back(printable(name));
            }
            try {
                std::unique_lock lock(dataMutex);
                ServiceContext context = contextFor(lock);
                response = route.handler(context, request);
            } catch (const std::exception& error) {
                fnd::log("sandbox: {} {} failed: {}", request.method, printable(request.path), error.what());
                response = HttpResponse::of(500, "", "text/plain");
            }
        }
        entry.outcome = std::to_string(response.status);
        // Routes not marked recorded leave no entry in the log.
        if (route.recorded) record(std::move(entry));
        return response;
    }

    HttpResponse handleInvite(const HttpRequest& request) {
        Page page;
        try {
            std::lock_guard lock(dataMutex);
            // Missing query parameters come through as empty strings.
            page = renderInvitePage(*db, options, base(), request.param("businessid"),
                                    request.param("invitation_code"), request.param("projectId"), fnd::now());
        } catch (const std::exception& error) {
            fnd::log("sandbox: invitation page failed: {}", error.what());
            page = Page{500, "<!DOCTYPE html><html><body>系统繁忙</body></html>\n"};
        }
        // Every invitation request is recorded, including a 500.
        record(Received{"GET /invite/index.jsp", {}, std::to_string(page.status), ""});
        return HttpResponse::of(page.status, std::move(page.html), kHtml);
    }

    void addRoutes() {
        // The control path comes first: the object routes would take its paths as a bucket's.
        SwitchControl::addRoutes(gateway, switches, services);
        // Only POST bodies are capped at kMaxFormBody; the GET route takes the server's default
        // cap.
        gateway.route("POST", kGatewayPath, [this](const HttpRequest& r) { return handleGateway(r); }, kMaxFormBody);
        gateway.route("GET", kGatewayPath, [this](const HttpRequest& r) { return handleGateway(r); });
        // Each pattern allows one final segment of letters, digits, "_", "." and "-".
        for (const char* pictures : {R"(/pictures/[A-Za-z0-9_.-]+)", R"(/test/logo/[A-Za-z0-9_.-]+)"}) {
            gateway.route("GET", pictures, [this](const HttpRequest& r) { return handlePicture(r); });
        }
        for (const ServiceModule* module : services.modules()) {
            for (const ModuleRoute& route : module->routes) {
                gateway.route(
                    std::string(route.method), std::string(route.pattern),
                    [this, &route](const HttpRequest& r) { return handleModuleRoute(route, r); }, route.maxBody);
            }
        }
        // The server tries routes in the order they were added, so every route above takes
        // precedence over the object routes.
        objects->addRoutes(gateway);
        invite.route("GET", "/invite/index.jsp", [this](const HttpRequest& r) { return handleInvite(r); });
    }
};

Gateway::Gateway(Options options) : state_(std::make_shared<State>(std::move(options))) {}

Gateway::~Gateway() {
    // stop() returns at once for a gateway that never started.
    stop();
}

bool Gateway::start() {
    State& s = *state_;
    if (s.started) return true;
    if (s.used) return false;  // a stopped gateway stays stopped: make a new one
    s.used = true;
    // used is already set, so a gateway refused here cannot be started again.
    if (const auto problems = s.services.problems(); !problems.empty()) {
        for (const auto& problem : problems) fnd::log("sandbox: {}", problem);
        return false;
    }
    try {
        // ":memory:" gets neither a folder nor file permissions.
        if (s.options.database != ":memory:") {
            auto folder = std::filesystem::path(s.options.database).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder);
        }
        s.db = std::make_unique<Database>(s.options.database);
        if (s.options.database != ":memory:") {
            // It holds password hashes: for its owner only.
            std::filesystem::permissions(s.options.database,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
        // Creates the tables and the sample data, including each module's.
        prepareDatabase(*s.db, fnd::now(), s.services.modules());
    } catch (const std::exception& error) {
        fnd::log("sandbox: the data could not be opened: {}", error.what());
        return false;
    }
    // These three are warnings only: start goes on.
    if (s.options.signingKey.empty()) {
        fnd::log("sandbox: no signing key is configured; signed requests are checked against the empty key");
    }
    if (s.options.storageAccessKeyId.empty() || s.options.storageSecretKey.empty()) {
        fnd::log("sandbox: no storage key id and secret are configured; every upload is refused");
    }
    if (s.options.paymentKitKey.empty()) {
        fnd::log("sandbox: no payment kit key is configured; every payment notification is refused");
    }
    // The object store shares the database and dataMutex, and logs through record().
    s.objects = std::make_unique<ObjectStore>(*s.db, s.dataMutex, s.options,
                                              [&s](Received entry) { s.record(std::move(entry)); });
    // Routes are added before any listener starts.
    s.addRoutes();

    if (!s.gateway.start()) return false;
    s.port = s.gateway.port();
    // A failing invitation listener also stops the gateway listener, so start() leaves nothing
    // running.
    if (s.options.invitePagePort >= 0) {
        if (!s.invite.start()) {
            s.gateway.stop();
            return false;
        }
        s.invitePort = s.invite.port();
    }
    if (s.options.relayPort >= 0) {
        Relay::Options relayOptions;
        relayOptions.host = s.options.host;
        relayOptions.port = s.options.relayPort;
        relayOptions.requestArrivalSeconds = s.options.requestArrivalSeconds;
        relayOptions.limits = s.options.relayLimits;
        if (s.options.database != ":memory:") {
            // Beside the sandbox's data: "<name>-relay.sqlite" and the folder "<name>-relay-files".
            const std::filesystem::path data(s.options.database);
            // For example, "data/sandbox.sqlite" gives "data/sandbox-relay.sqlite" and the folder
            // "data/sandbox-relay-files".
            const auto stem = data.parent_path() / data.stem();
            relayOptions.database = stem.string() + "-relay.sqlite";
            relayOptions.filesFolder = stem.string() + "-relay-files";
        }
        relayOptions.checkPassword = [state = &s](const std::string& phone, const std::string& password) {
            // An unknown phone is checked against a made-up hash of the same cost, so that the time
            // taken does not tell who has an account.
            static const PasswordHash nobody = hashPassword(randomFrom("0123456789abcdef", 32));
            std::optional<PasswordHash> stored;
            {
                std::lock_guard lock(state->dataMutex);
                auto row = state->db->prepare("SELECT * FROM users WHERE phone = :phone");
                row.bind(":phone", phone);
                if (row.step()) {
                    stored = PasswordHash{row.text("password_salt"), row.text("password_hash"),
                                          static_cast<int>(row.integer("password_iterations"))};
                }
            }
            // The hook runs after dataMutex is released, so other requests can proceed during the
            // password work.
            if (state->options.duringPasswordWork) state->options.duringPasswordWork();
            const bool matches = verifyPassword(password, stored ? *stored : nobody);
            // verifyPassword runs before stored is tested, so an unknown phone still pays for a
            // full verification.
            return stored && matches;
        };
        relayOptions.userExists = [state = &s](const std::string& phone) {
            std::lock_guard lock(state->dataMutex);
            auto row = state->db->prepare("SELECT 1 FROM users WHERE phone = :phone");
            row.bind(":phone", phone);
            return row.step();
        };
        s.relay = std::make_unique<Relay>(std::move(relayOptions));
        // Stopping the invitation server when it was never started only joins no threads.
        if (!s.relay->start()) {
            s.gateway.stop();
            s.invite.stop();
            return false;
        }
    }
    s.started = true;
    fnd::log("sandbox: gateway on {}{}", s.base(), kGatewayPath);
    if (s.invitePort > 0) {
        fnd::log("sandbox: invitation page on http://{}:{}/invite/index.jsp", s.options.host, s.invitePort);
    }
    return true;
}

void Gateway::stop() {
    State& s = *state_;
    if (!s.started) return;
    // Set first so that switch delays end before the listeners wait for their requests.
    s.stopping = true;
    if (s.relay) s.relay->stop();
    s.gateway.stop();
    s.invite.stop();
    // used stays set, so a later start() returns false.
    s.started = false;
}

int Gateway::port() const {
    return state_->port;
}
int Gateway::invitePagePort() const {
    return state_->invitePort;
}
Relay* Gateway::relay() const {
    return state_->relay.get();
}
std::string Gateway::baseUrl() const {
    return state_->base();
}
std::string Gateway::endpoint() const {
    return baseUrl() + kGatewayPath;
}

std::vector<Received> Gateway::received() const {
    std::lock_guard lock(state_->logMutex);
    // Returns a copy taken under the lock.
    return state_->log;
}

bool Gateway::setSwitch(std::string_view service, TestSwitch s) {
    // Only services in the table can get a switch.
    if (!state_->services.find(service)) return false;
    state_->switches.set(std::string(service), std::move(s));
    return true;
}

void Gateway::clearSwitch(std::string_view service) {
    state_->switches.clear(std::string(service));
}

void Gateway::clearSwitches() {
    state_->switches.clearAll();
}

std::map<std::string, TestSwitch> Gateway::switches() const {
    return state_->switches.all();
}

}  // namespace sandbox
