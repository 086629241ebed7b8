#pragma once
// The gateway's services, by area: each file in services/ defines one ServiceModule (its entries,
// its tables and its numbered sample-data steps), and ServiceTable joins the modules.

#include "sandbox/Database.h"
#include "sandbox/HttpServer.h"
#include "sandbox/Options.h"
#include "sandbox/Passwords.h"

#include "net/Services.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

using Json = nlohmann::ordered_json;

// A request after both escaping layers and the Base64 of every business field are undone.
struct ServiceRequest {
    std::string service;
    std::map<std::string, std::string> fields;
    bool olderForm = false;  // the entry's olderForm told it apart: its values came as sent

    std::optional<std::string> field(const std::string& name) const;
    std::string value(const std::string& name) const;  // empty when absent
};

// What a handler may use. A handler runs holding the data lock, so handlers never touch the data
// side by side; slow work that needs no data (password hashing) runs without it.
struct ServiceContext {
    Database& db;
    const Options& options;
    std::string pictureBase;  // "http://127.0.0.1:<port>", prefixed to stored picture paths
    double now = 0;           // seconds since 1970, from the process clock
    std::function<void(const std::string& phone, const std::string& text)> sendSms;
    std::unique_lock<std::mutex>* dataLock = nullptr;  // the lock the handler runs under, if any

    std::string pictureUrl(const std::string& path) const;
    std::string pictureList(const std::string& paths) const;  // ";"-joined paths -> ";"-joined URLs

    // Password hashing and checking, with the data lock released meanwhile: they take tens of
    // milliseconds each and must not stall every other request. What was read before may have
    // changed when they return; no statement or transaction may be open across them.
    PasswordHash hashPassword(std::string_view password);
    bool checkPassword(std::string_view password, const PasswordHash& stored);
};

// Gateways of this kind answer their list services as "text/html" and the rest as JSON.
enum class ReplyType { Json, Html };

using ServiceHandler = Json (*)(ServiceContext&, const ServiceRequest&);

struct ServiceEntry {
    // What the client sends and this gateway expects (signed or not, GET or POST, values as sent),
    // from the one table in net/Services.h.
    const zt::GatewayService* service = nullptr;
    ServiceHandler handler = nullptr;
    ReplyType replyType = ReplyType::Json;
    // For a service that an older screen calls in a POST of its own whose values go as sent: tells
    // that form apart by the request's fields (form-decoded, nothing else undone). An older form
    // that is a GET is told apart by the method.
    bool (*olderForm)(const std::map<std::string, std::string>& form) = nullptr;

    std::string_view name() const { return service ? service->name : std::string_view(); }
    // A GET is answered when one of the service's forms is a GET.
    bool answersGet() const;
    // Whether the values of a request came as sent, not field-encoded.
    bool valuesAsSent(bool isGet, bool olderPost) const;
};

// One numbered step of a module's sample data. A step runs once per database, in a transaction of
// its own; a later version adds steps with higher numbers and never changes or renumbers one that
// has shipped, so that a database keeps what its users changed and gains only what is new.
struct SeedStep {
    int number = 0;  // from 1
    const char* what = "";
    void (*run)(Database& db, double now) = nullptr;
    // Databases seeded before steps were numbered hold this step's data already.
    bool inUnnumberedDatabases = false;
};

// A path of its own that a module serves on the gateway's port beside the gateway endpoint (a page,
// a notification from a payment processor). The handler runs holding the data lock, with a body
// that arrived whole within maxBody: others are refused before it runs (413 or 415). A recorded
// route's requests join Gateway::received(), with the field names of a form body.
using RouteHandler = HttpResponse (*)(ServiceContext&, const HttpRequest&);

struct ModuleRoute {
    std::string_view method;   // "GET", "POST" ...
    std::string_view pattern;  // the whole path, an ECMAScript expression
    RouteHandler handler = nullptr;
    std::size_t maxBody = 64u << 10;
    bool recorded = false;
};

struct ServiceModule {
    std::string_view name;  // names the module's seed steps in the database: never renamed
    const char* schema = "";  // CREATE ... IF NOT EXISTS: run at every start
    std::vector<ServiceEntry> services;
    std::vector<SeedStep> seedSteps;
    std::vector<ModuleRoute> routes;
};

// Reply envelopes: "status", "message", "message_desc" first, the payload after them.
Json success(std::string_view description = "操作成功");
Json refusal(std::string_view description);

}  // namespace sandbox
