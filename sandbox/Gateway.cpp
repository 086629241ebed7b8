#include "sandbox/Gateway.h"

#include "sandbox/Database.h"
#include "sandbox/Form.h"
#include "sandbox/InvitePage.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/ServiceTable.h"
#include "sandbox/StorageSignature.h"
#include "sandbox/services/IdentityServices.h"
#include "sandbox/services/SupportServices.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <httplib.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <sys/socket.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

namespace sandbox {

namespace {

constexpr const char* kJson = "application/json;charset=UTF-8";
constexpr const char* kHtml = "text/html;charset=UTF-8";
constexpr std::size_t kMaxControlBody = 64u << 10;
// Past its cap a body is still read, and thrown away, for this much more: the peer then gets its
// refusal on a connection that stays in step. A body longer still is cut off.
constexpr std::size_t kDiscardBeyondCap = 16u << 20;
constexpr int kInvitePageWorkers = 16;
constexpr std::size_t kMaxReceived = 10000;  // a long local run keeps the recent requests only

std::string toLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An object key the store accepts: no empty or "." / ".." segments, no control characters.
bool validObjectKey(std::string_view key) {
    if (key.empty() || key.size() > 1024 || key.front() == '/') return false;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string storageError(std::string_view code, std::string_view message) {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>{}</Code><Message>{}</Message></Error>\n", code,
        message);
}

std::string md5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

// A field name as the log shows it: control characters could forge log lines.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

std::string dumpJson(const Json& reply) {
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

double wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

enum class BodyOutcome { Read, TooLarge, Unsupported, Broken };

struct Body {
    BodyOutcome outcome = BodyOutcome::Read;
    std::string bytes;
};

// An Accept-Encoding value without its "br" entries ("gzip, br;q=1, deflate" -> "gzip, deflate").
std::string withoutBrotli(const std::string& accepted) {
    std::string kept;
    for (std::size_t start = 0; start <= accepted.size();) {
        const std::size_t end = std::min(accepted.find(',', start), accepted.size());
        std::string entry = accepted.substr(start, end - start);
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        const std::string coding = toLower(entry.substr(0, entry.find(';')));
        if (!entry.empty() && coding.substr(0, coding.find_last_not_of(" \t") + 1) != "br") {
            kept += (kept.empty() ? "" : ", ") + entry;
        }
        start = end + 1;
    }
    return kept;
}

// Reads a request's body, at most `cap` bytes, whether it comes with a length or chunked. A
// compressed body is refused unread: inflating it could make any size out of a small one.
Body readBody(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader,
              std::size_t cap) {
    Body body;
    std::string encoding = toLower(request.get_header_value("Content-Encoding"));
    encoding.erase(0, encoding.find_first_not_of(" \t"));
    encoding.erase(encoding.find_last_not_of(" \t") + 1);
    // A multipart body would need a reader of parts; nothing here takes one.
    if ((!encoding.empty() && encoding != "identity") || request.is_multipart_form_data()) {
        body.outcome = BodyOutcome::Unsupported;
        return body;
    }
    std::size_t total = 0;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t length) {
        total += length;
        if (total > cap) {
            tooLarge = true;
            std::string().swap(body.bytes);
            return total - cap <= kDiscardBeyondCap;
        }
        body.bytes.append(data, length);
        return true;
    });
    if (tooLarge || response.status == 413) {
        body.outcome = BodyOutcome::TooLarge;
        body.bytes.clear();
    } else if (!complete) {
        body.outcome = BodyOutcome::Broken;
    }
    return body;
}

int statusOf(BodyOutcome outcome) {
    switch (outcome) {
        case BodyOutcome::TooLarge: return 413;
        case BodyOutcome::Unsupported: return 415;
        case BodyOutcome::Broken: return 400;
        case BodyOutcome::Read: break;
    }
    return 200;
}

std::string numericHost(const sockaddr_storage& address, socklen_t length, int& port) {
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return {};
    }
    port = std::atoi(service);
    return host;
}

// Closes the request's connection at once, without an answer. The server library does not hand
// out its sockets, so the socket is found among the process's descriptors by its two ends.
bool dropConnection(const httplib::Request& request) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int fd = std::stoi(name);
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            continue;
        }
        int localPort = -1, peerPort = -1;
        if (numericHost(local, localLength, localPort) == request.local_addr && localPort == request.local_port &&
            numericHost(peer, peerLength, peerPort) == request.remote_addr && peerPort == request.remote_port) {
            shutdown(fd, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

bool isLoopbackPeer(const httplib::Request& request) {
    return request.remote_addr.rfind("127.", 0) == 0 || request.remote_addr == "::1" ||
           request.remote_addr == "::ffff:127.0.0.1";
}

// Every list in a reply emptied, as a service with nothing to list answers.
void emptyLists(Json& reply) {
    for (auto& [key, value] : reply.items()) {
        if (value.is_array()) value = Json::array();
    }
    if (reply.contains("hasMore")) reply["hasMore"] = false;
}

}  // namespace

struct Gateway::State {
    explicit State(Options o) : options(std::move(o)) {}

    Options options;
    std::unique_ptr<Database> db;
    std::mutex dataMutex;  // one request at a time touches the data
    const ServiceTable& services = ServiceTable::standard();
    SwitchBoard switches;

    httplib::Server gateway;
    httplib::Server invite;
    std::thread gatewayThread;
    std::thread inviteThread;
    int port = -1;
    int invitePort = -1;
    std::atomic<int> listenersEnded{0};
    std::atomic<bool> stopping{false};
    bool started = false;
    bool used = false;

    mutable std::mutex logMutex;
    std::vector<Received> log;

    std::string base() const { return fmt::format("http://{}:{}", options.host, port); }

    void record(Received entry) {
        fnd::log("sandbox: {} [{}] -> {}{}", entry.what, fmt::join(entry.fieldNames, ","), entry.outcome,
                 entry.messageDesc.empty() ? std::string() : " " + entry.messageDesc);
        std::lock_guard lock(logMutex);
        if (log.size() >= kMaxReceived) log.erase(log.begin(), log.begin() + kMaxReceived / 2);
        log.push_back(std::move(entry));
    }

    void sendSms(const std::string& phone, const std::string& text) {
        if (options.smsSink) {
            options.smsSink(phone, text);
        } else {
            std::cout << "[短信] " << phone << ": " << text << std::endl;
        }
    }

    // Waits on the process clock, so that a test with a manual clock releases the reply by
    // advancing it; a stopping gateway waits no more.
    void waitOnClock(double since, int ms) {
        const double until = since + ms / 1000.0;
        while (!stopping && fnd::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The gateway endpoint: decode, check, dispatch. Every refusal is a JSON reply.
    void handleGateway(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader) {
        const double arrivedAt = fnd::now();
        Received entry;
        entry.what = "POST " + std::string(kGatewayPath);
        auto refuse = [&](std::string_view text, int status = 200,
                          const std::optional<std::string>& description = std::nullopt) {
            Json reply = refusal(text);
            if (description) reply["message_desc"] = *description;
            response.status = status;
            response.set_content(dumpJson(reply), kJson);
            entry.outcome = status == 200 ? "FAIL" : std::to_string(status);
            entry.messageDesc = std::string(text);
            record(std::move(entry));
        };

        const std::string type = toLower(request.get_header_value("Content-Type"));
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
            // Left unread: the peer is told to open a new connection for its next request.
            response.set_header("Connection", "close");
            return refuse("请求格式不正确");
        }
        const Body body = readBody(request, response, reader, kMaxFormBody);
        if (body.outcome != BodyOutcome::Read) {
            response.set_header("Connection", "close");
            return refuse(body.outcome == BodyOutcome::TooLarge ? "请求内容过大" : "请求格式不正确",
                          statusOf(body.outcome));
        }
        auto form = parseForm(body.bytes);
        if (!form) return refuse("请求格式不正确");
        for (const auto& [name, value] : *form) entry.fieldNames.push_back(printable(name));

        auto serviceField = form->find("d_service");
        if (serviceField == form->end() || serviceField->second.empty()) return refuse("缺少服务名称");
        ServiceRequest call;
        call.service = serviceField->second;
        const ServiceEntry* service = services.find(call.service);
        if (!service) return refuse("服务不存在");
        entry.what = call.service;

        std::string sign;
        bool hasSign = false;
        for (const auto& [name, value] : *form) {
            if (name == "d_service" || name == "d_type") continue;
            if (name == "sign") {
                auto plain = percentDecode(value, false);
                if (!plain) return refuse("参数编码不正确");
                sign = *plain;
                hasSign = true;
                continue;
            }
            auto plain = decodeFieldValue(value);
            if (!plain) return refuse("参数编码不正确");
            call.fields.emplace(name, std::move(*plain));
        }

        for (const char* key : {"businessid", "businessId", "business_id"}) {
            auto it = call.fields.find(key);
            if (it != call.fields.end() && it->second != options.businessId) return refuse("商户号不正确");
        }

        if (services.isSigned(call.service)) {
            auto signType = call.fields.find(std::string(services.signatureTypeKey(call.service)));
            if (signType == call.fields.end() || signType->second != "MD5") return refuse("签名类型不正确");
            if (!hasSign || sign.empty()) return refuse("缺少签名");
            const std::string expected = signatureOf(call.fields, options.signingKey);
            if (!equalInConstantTime(toLower(sign), expected)) return refuse("签名错误");
        }

        const std::optional<TestSwitch> testSwitch = switches.take(call.service);
        if (testSwitch) {
            if (testSwitch->delayMs > 0) waitOnClock(arrivedAt, testSwitch->delayMs);
            if (testSwitch->action == TestSwitch::Action::Drop) {
                // Recorded first: the peer may look at the record as soon as its connection ends.
                entry.outcome = "dropped";
                record(std::move(entry));
                if (!dropConnection(request)) fnd::log("sandbox: the connection to drop was not found");
                return;
            }
            if (testSwitch->action == TestSwitch::Action::Refuse) return refuse(testSwitch->message, 200, testSwitch->messageDesc);
        }

        Json reply;
        try {
            std::unique_lock lock(dataMutex);
            ServiceContext context{*db,
                                   options,
                                   base(),
                                   fnd::now(),
                                   [this](const std::string& phone, const std::string& text) { sendSms(phone, text); },
                                   &lock};
            reply = service->handler(context, call);
        } catch (const std::exception& error) {
            fnd::log("sandbox: {} failed: {}", call.service, error.what());
            return refuse("系统繁忙，请稍后再试");
        }
        if (testSwitch && testSwitch->action == TestSwitch::Action::EmptyList) emptyLists(reply);
        response.set_content(dumpJson(reply), service->replyType == ReplyType::Html ? kHtml : kJson);
        entry.outcome = reply.value("status", "");
        if (entry.outcome != "SUCCESS") entry.messageDesc = reply.value("message_desc", "");
        record(std::move(entry));
    }

    void handlePicture(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(dataMutex);
        auto row = db->prepare("SELECT content_type, data FROM pictures WHERE path = ?1");
        row.bind(1, request.path);
        if (!row.step()) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        auto bytes = row.blob("data");
        response.set_content(std::string(bytes.begin(), bytes.end()), row.text("content_type").c_str());
    }

    void handlePut(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& reader) {
        const std::string bucket = request.matches[1], key = request.matches[2];
        Received entry{printable("PUT /" + bucket + "/" + key), {}, "", ""};
        auto finish = [&](int status, std::string_view code, std::string_view message) {
            response.status = status;
            if (status != 200) response.set_content(storageError(code, message), "application/xml");
            entry.outcome = std::to_string(status);
            record(std::move(entry));
        };
        const Body body = readBody(request, response, reader, kMaxObjectBody);
        switch (body.outcome) {
            case BodyOutcome::Read: break;
            case BodyOutcome::TooLarge:
                response.set_header("Connection", "close");
                return finish(413, "EntityTooLarge", "The object is larger than the sandbox keeps");
            case BodyOutcome::Unsupported:
                response.set_header("Connection", "close");
                return finish(415, "InvalidRequest", "Compressed or multipart bodies are not accepted");
            case BodyOutcome::Broken:
                response.set_header("Connection", "close");
                return finish(400, "IncompleteBody", "The body did not arrive whole");
        }
        if (bucket != options.storageBucket) return finish(404, "NoSuchBucket", "The bucket does not exist");
        if (!validObjectKey(key)) return finish(400, "InvalidObjectName", "The object key is not valid");

        StorageRequest signedRequest{request.method, request.target, {}, body.bytes};
        for (const auto& [name, value] : request.headers) signedRequest.headers.emplace_back(name, value);
        const StorageCredentials credentials{options.storageAccessKeyId, options.storageSecretKey,
                                             options.storageRegion};
        const SignatureVerdict verdict = verifyStorageSignature(signedRequest, credentials, wallClock());
        if (!verdict.valid) {
            entry.messageDesc = verdict.reason;
            return finish(403, verdict.code, "The request signature is not valid");
        }

        std::string type = request.get_header_value("Content-Type");
        if (type.empty()) type = "application/octet-stream";
        try {
            std::lock_guard lock(dataMutex);
            db->prepare(
                  "INSERT INTO objects (bucket, object_key, content_type, data) VALUES (?1, ?2, ?3, ?4) "
                  "ON CONFLICT (bucket, object_key) DO UPDATE SET content_type = excluded.content_type, "
                  "data = excluded.data")
                .bind(1, bucket)
                .bind(2, key)
                .bind(3, type)
                .bindBlob(4, std::vector<unsigned char>(body.bytes.begin(), body.bytes.end()))
                .run();
        } catch (const std::exception& error) {
            fnd::log("sandbox: storing an object failed: {}", error.what());
            return finish(500, "InternalError", "The object could not be stored");
        }
        response.set_header("ETag", "\"" + md5Hex(body.bytes) + "\"");
        finish(200, "", "");
    }

    void handleGetObject(const httplib::Request& request, httplib::Response& response) {
        const std::string bucket = request.matches[1], key = request.matches[2];
        std::lock_guard lock(dataMutex);
        auto row = db->prepare("SELECT content_type, data FROM objects WHERE bucket = ?1 AND object_key = ?2");
        row.bind(1, bucket).bind(2, key);
        if (bucket != options.storageBucket || !row.step()) {
            response.status = 404;
            response.set_content(storageError("NoSuchKey", "The object does not exist"), "application/xml");
            return;
        }
        auto bytes = row.blob("data");
        response.set_content(std::string(bytes.begin(), bytes.end()), row.text("content_type").c_str());
    }

    // The payment processor's notification: a plain form, answered with the processor's JSON.
    void handlePayNotify(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& reader) {
        Received entry{"POST " + std::string(kPayNotifyPath), {}, "", ""};
        const Body body = readBody(request, response, reader, kMaxFormBody);
        const auto form = body.outcome == BodyOutcome::Read ? parseForm(body.bytes) : std::nullopt;
        if (!form) {
            response.status = body.outcome == BodyOutcome::Read ? 400 : statusOf(body.outcome);
            response.set_header("Connection", "close");
            entry.outcome = std::to_string(response.status);
            return record(std::move(entry));
        }
        for (const auto& [name, value] : *form) entry.fieldNames.push_back(printable(name));
        try {
            std::lock_guard lock(dataMutex);
            response.set_content(payNotification(*db, *form, fnd::now()), kJson);
            entry.outcome = "200";
        } catch (const std::exception& error) {
            fnd::log("sandbox: a payment notification failed: {}", error.what());
            response.status = 500;
            entry.outcome = "500";
        }
        record(std::move(entry));
    }

    void handleInvite(const httplib::Request& request, httplib::Response& response) {
        Page page;
        try {
            std::lock_guard lock(dataMutex);
            page = renderInvitePage(*db, options, base(), request.get_param_value("businessid"),
                                    request.get_param_value("invitation_code"), request.get_param_value("projectId"),
                                    fnd::now());
        } catch (const std::exception& error) {
            fnd::log("sandbox: invitation page failed: {}", error.what());
            page = Page{500, "<!DOCTYPE html><html><body>系统繁忙</body></html>\n"};
        }
        response.status = page.status;
        response.set_content(page.html, kHtml);
        record(Received{"GET /invite/index.jsp", {}, std::to_string(page.status), ""});
    }

    // The control path of the test switches.
    void controlReply(httplib::Response& response, int status, const nlohmann::json& body) {
        response.status = status;
        response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                             "application/json");
    }

    nlohmann::json switchList() const {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [service, s] : switches.all()) out[service] = s.toJson();
        return out;
    }

    bool controlAllowed(const httplib::Request& request, httplib::Response& response) {
        if (isLoopbackPeer(request)) return true;
        controlReply(response, 403, {{"error", "the switches answer loopback peers only"}});
        return false;
    }

    void handleSwitchList(const httplib::Request& request, httplib::Response& response) {
        if (controlAllowed(request, response)) controlReply(response, 200, switchList());
    }

    void handleSwitchSet(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& reader) {
        const Body body = readBody(request, response, reader, kMaxControlBody);
        if (body.outcome != BodyOutcome::Read) {
            response.set_header("Connection", "close");
            return controlReply(response, statusOf(body.outcome), {{"error", "the body was not read"}});
        }
        if (!controlAllowed(request, response)) return;
        const std::string service = request.matches[1];
        if (!services.find(service)) return controlReply(response, 404, {{"error", "no such service"}});
        const auto parsed = nlohmann::json::parse(body.bytes, nullptr, false);
        const auto s = TestSwitch::fromJson(parsed);
        if (!s) {
            return controlReply(response, 400,
                                {{"error", "expected {\"action\": \"answer|refuse|empty|drop\", \"message\": text, "
                                           "\"delayMs\": n, \"times\": n}; refuse needs a message"}});
        }
        switches.set(service, *s);
        fnd::log("sandbox: switch for {} set", service);
        controlReply(response, 200, switchList());
    }

    void handleSwitchClear(const httplib::Request& request, httplib::Response& response) {
        if (!controlAllowed(request, response)) return;
        if (request.matches.size() > 1) {
            switches.clear(request.matches[1]);
        } else {
            switches.clearAll();
        }
        controlReply(response, 200, switchList());
    }
};

Gateway::Gateway(Options options) : state_(std::make_shared<State>(std::move(options))) {}

Gateway::~Gateway() {
    stop();
}

bool Gateway::start() {
    State& s = *state_;
    if (s.started) return true;
    if (s.used) return false;  // a stopped gateway stays stopped: make a new one
    s.used = true;
    if (const auto problems = s.services.problems(); !problems.empty()) {
        for (const auto& problem : problems) fnd::log("sandbox: {}", problem);
        return false;
    }
    try {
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
        prepareDatabase(*s.db, fnd::now(), s.services.modules());
    } catch (const std::exception& error) {
        fnd::log("sandbox: the data could not be opened: {}", error.what());
        return false;
    }
    if (s.options.signingKey.empty()) {
        fnd::log("sandbox: no signing key is configured; signed requests are checked against the empty key");
    }
    if (s.options.storageAccessKeyId.empty() || s.options.storageSecretKey.empty()) {
        fnd::log("sandbox: no storage key id and secret are configured; every upload is refused");
    }

    // Handlers hold the state weakly: a request that outlives the gateway finds nothing to act on.
    std::weak_ptr<State> weak = state_;
    auto route = [weak](void (State::*handler)(const httplib::Request&, httplib::Response&)) {
        return [weak, handler](const httplib::Request& request, httplib::Response& response) {
            if (auto state = weak.lock()) ((*state).*handler)(request, response);
        };
    };
    auto routeWithBody = [weak](void (State::*handler)(const httplib::Request&, httplib::Response&,
                                                       const httplib::ContentReader&)) {
        return [weak, handler](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) {
            if (auto state = weak.lock()) ((*state).*handler)(request, response, reader);
        };
    };
    // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, with which a second sandbox
    // would share the port of a running one instead of being told it is taken.
    auto socketOptions = [](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    };
    for (httplib::Server* server : {&s.gateway, &s.invite}) {
        server->set_socket_options(socketOptions);
        // Small replies must not wait for the peer's delayed acknowledgement (about 40 ms each).
        server->set_tcp_nodelay(true);
        server->set_keep_alive_timeout(1);
        server->set_read_timeout(kReadTimeoutSeconds);
    }
    // The library compresses text replies with brotli at its slowest setting when the client
    // accepts it: about 20 ms for one page of the home list, where a gateway answers with gzip in
    // a fraction of a millisecond. So "br" is taken out of what a request accepts before it is
    // routed; the request object is the server's own and not const, so the cast is sound.
    s.gateway.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        auto& headers = const_cast<httplib::Headers&>(request.headers);
        for (auto& [name, value] : headers) {
            if (toLower(name) == "accept-encoding") value = withoutBrotli(value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.gateway.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    s.invite.new_task_queue = [] { return new httplib::ThreadPool(kInvitePageWorkers); };
    // A body with a length above this is skipped by the library; the handlers cap the others.
    s.gateway.set_payload_max_length(kMaxObjectBody + kDiscardBeyondCap);

    // The control path comes first: the object routes would take its paths as a bucket's.
    const std::string control = kControlPath;
    s.gateway.Get(control, route(&State::handleSwitchList));
    s.gateway.Delete(control, route(&State::handleSwitchClear));
    s.gateway.Put(control + R"(/([A-Za-z0-9_.]+))", routeWithBody(&State::handleSwitchSet));
    s.gateway.Delete(control + R"(/([A-Za-z0-9_.]+))", route(&State::handleSwitchClear));
    s.gateway.Post(kGatewayPath, routeWithBody(&State::handleGateway));
    s.gateway.Get(R"(/pictures/[A-Za-z0-9_.-]+)", route(&State::handlePicture));
    s.gateway.Get(R"(/test/logo/[A-Za-z0-9_.-]+)", route(&State::handlePicture));
    s.gateway.Post(kPayNotifyPath, routeWithBody(&State::handlePayNotify));
    s.gateway.Get(kAgreementPath, [](const httplib::Request&, httplib::Response& r) {
        r.set_content(agreementPage(), kHtml);
    });
    s.gateway.Put(R"(/([^/]+)/(.+))", routeWithBody(&State::handlePut));
    s.gateway.Get(R"(/([^/]+)/(.+))", route(&State::handleGetObject));
    s.invite.Get("/invite/index.jsp", route(&State::handleInvite));

    auto bind = [&](httplib::Server& server, int wanted) {
        if (wanted == 0) return server.bind_to_any_port(s.options.host);
        return server.bind_to_port(s.options.host, wanted) ? wanted : -1;
    };
    s.port = bind(s.gateway, s.options.gatewayPort);
    if (s.port <= 0) {
        fnd::log("sandbox: port {} on {} cannot be used", s.options.gatewayPort, s.options.host);
        return false;
    }
    if (s.options.invitePagePort >= 0) {
        s.invitePort = bind(s.invite, s.options.invitePagePort);
        if (s.invitePort <= 0) {
            fnd::log("sandbox: port {} on {} cannot be used", s.options.invitePagePort, s.options.host);
            s.gateway.stop();
            return false;
        }
        s.inviteThread = std::thread([state = state_] {
            state->invite.listen_after_bind();
            state->listenersEnded++;
        });
    }
    s.gatewayThread = std::thread([state = state_] {
        state->gateway.listen_after_bind();
        state->listenersEnded++;
    });
    // stop() only works on a server that has entered its accept loop.
    while ((!s.gateway.is_running() || (s.inviteThread.joinable() && !s.invite.is_running())) &&
           s.listenersEnded == 0) {
        std::this_thread::yield();
    }
    if (s.listenersEnded > 0) {
        fnd::log("sandbox: a listener ended at once");
        s.started = true;
        stop();
        return false;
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
    s.stopping = true;
    s.gateway.stop();
    s.invite.stop();
    if (s.gatewayThread.joinable()) s.gatewayThread.join();
    if (s.inviteThread.joinable()) s.inviteThread.join();
    s.started = false;
}

int Gateway::port() const {
    return state_->port;
}
int Gateway::invitePagePort() const {
    return state_->invitePort;
}
std::string Gateway::baseUrl() const {
    return state_->base();
}
std::string Gateway::endpoint() const {
    return baseUrl() + kGatewayPath;
}

std::vector<Received> Gateway::received() const {
    std::lock_guard lock(state_->logMutex);
    return state_->log;
}

bool Gateway::setSwitch(std::string_view service, TestSwitch s) {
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
