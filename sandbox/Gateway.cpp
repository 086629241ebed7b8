#include "sandbox/Gateway.h"

#include "sandbox/Database.h"
#include "sandbox/Form.h"
#include "sandbox/InvitePage.h"
#include "sandbox/Passwords.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

namespace sandbox {

namespace {

constexpr const char* kJson = "application/json;charset=UTF-8";
constexpr const char* kHtml = "text/html;charset=UTF-8";
constexpr std::size_t kMaxBody = 8 * 1024 * 1024;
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

// An upload must be signed after AWS Signature Version 4. The sandbox holds no secret to check the
// signature itself; it checks that one is there and, when it knows the access key id, that the
// credential names it.
bool hasAwsSignature(const std::string& authorization, const std::string& accessKeyId) {
    static constexpr std::string_view scheme = "AWS4-HMAC-SHA256 ";
    if (authorization.rfind(scheme, 0) != 0) return false;
    auto credential = authorization.find("Credential=");
    if (credential == std::string::npos || authorization.find("Signature=") == std::string::npos) return false;
    if (accessKeyId.empty()) return true;
    return authorization.compare(credential + 11, accessKeyId.size() + 1, accessKeyId + "/") == 0;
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

}  // namespace

struct Gateway::State {
    explicit State(Options o) : options(std::move(o)) {}

    Options options;
    std::unique_ptr<Database> db;
    std::mutex dataMutex;  // one request at a time touches the data

    httplib::Server gateway;
    httplib::Server invite;
    std::thread gatewayThread;
    std::thread inviteThread;
    int port = -1;
    int invitePort = -1;
    std::atomic<int> listenersEnded{0};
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

    // The gateway endpoint: decode, check, dispatch. Every failure is a JSON refusal.
    void handleGateway(const httplib::Request& request, httplib::Response& response) {
        Received entry;
        entry.what = "POST " + std::string(kGatewayPath);
        auto refuse = [&](std::string_view text) {
            Json reply = refusal(text);
            response.set_content(dumpJson(reply), kJson);
            entry.outcome = "FAIL";
            entry.messageDesc = std::string(text);
            record(std::move(entry));
        };

        const std::string type = toLower(request.get_header_value("Content-Type"));
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return refuse("请求格式不正确");
        auto form = parseForm(request.body);
        if (!form) return refuse("请求格式不正确");
        for (const auto& [name, value] : *form) entry.fieldNames.push_back(printable(name));

        auto serviceField = form->find("d_service");
        if (serviceField == form->end() || serviceField->second.empty()) return refuse("缺少服务名称");
        ServiceRequest call;
        call.service = serviceField->second;
        const ServiceEntry* service = findService(call.service);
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

        if (isSignedService(call.service)) {
            auto signType = call.fields.find(std::string(signatureTypeKey(call.service)));
            if (signType == call.fields.end() || signType->second != "MD5") return refuse("签名类型不正确");
            if (!hasSign || sign.empty()) return refuse("缺少签名");
            const std::string expected = signatureOf(call.fields, options.signingKey);
            if (!equalInConstantTime(toLower(sign), expected)) return refuse("签名错误");
        }

        Json reply;
        try {
            std::lock_guard lock(dataMutex);
            ServiceContext context{*db, options, base(), fnd::now(),
                                   [this](const std::string& phone, const std::string& text) { sendSms(phone, text); }};
            reply = service->handler(context, call);
        } catch (const std::exception& error) {
            fnd::log("sandbox: {} failed: {}", call.service, error.what());
            return refuse("系统繁忙，请稍后再试");
        }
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
        auto bytes = row.blob(1);
        response.set_content(std::string(bytes.begin(), bytes.end()), row.text(0).c_str());
    }

    void handlePut(const httplib::Request& request, httplib::Response& response) {
        const std::string bucket = request.matches[1], key = request.matches[2];
        Received entry{printable("PUT /" + bucket + "/" + key), {}, "", ""};
        auto finish = [&](int status, std::string_view code, std::string_view message) {
            response.status = status;
            if (status != 200) response.set_content(storageError(code, message), "application/xml");
            entry.outcome = std::to_string(status);
            record(std::move(entry));
        };
        if (bucket != options.storageBucket) return finish(404, "NoSuchBucket", "The bucket does not exist");
        if (!validObjectKey(key)) return finish(400, "InvalidObjectName", "The object key is not valid");
        if (!hasAwsSignature(request.get_header_value("Authorization"), options.storageAccessKeyId)) {
            return finish(403, "AccessDenied", "The request is not signed");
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
                .bindBlob(4, std::vector<unsigned char>(request.body.begin(), request.body.end()))
                .run();
        } catch (const std::exception& error) {
            fnd::log("sandbox: storing an object failed: {}", error.what());
            return finish(500, "InternalError", "The object could not be stored");
        }
        response.set_header("ETag", "\"" + md5Hex(request.body) + "\"");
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
        auto bytes = row.blob(1);
        response.set_content(std::string(bytes.begin(), bytes.end()), row.text(0).c_str());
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
        prepareDatabase(*s.db, fnd::now());
    } catch (const std::exception& error) {
        fnd::log("sandbox: the data could not be opened: {}", error.what());
        return false;
    }
    if (s.options.signingKey.empty()) {
        fnd::log("sandbox: no signing key is configured; signed requests are checked against the empty key");
    }

    // Handlers hold the state weakly: a request that outlives the gateway finds nothing to act on.
    std::weak_ptr<State> weak = state_;
    auto route = [weak](void (State::*handler)(const httplib::Request&, httplib::Response&)) {
        return [weak, handler](const httplib::Request& request, httplib::Response& response) {
            if (auto state = weak.lock()) ((*state).*handler)(request, response);
        };
    };
    // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, with which a second sandbox
    // would share the port of a running one instead of being told it is taken.
    auto socketOptions = [](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    };
    s.gateway.set_socket_options(socketOptions);
    s.invite.set_socket_options(socketOptions);
    // Small replies must not wait for the peer's delayed acknowledgement (about 40 ms each).
    s.gateway.set_tcp_nodelay(true);
    s.invite.set_tcp_nodelay(true);
    s.gateway.set_payload_max_length(kMaxBody);
    s.gateway.set_keep_alive_timeout(1);
    s.gateway.Post(kGatewayPath, route(&State::handleGateway));
    s.gateway.Get(R"(/pictures/[A-Za-z0-9_.-]+)", route(&State::handlePicture));
    s.gateway.Put(R"(/([^/]+)/(.+))", route(&State::handlePut));
    s.gateway.Get(R"(/([^/]+)/(.+))", route(&State::handleGetObject));
    s.invite.set_keep_alive_timeout(1);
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

}  // namespace sandbox
