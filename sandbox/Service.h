#pragma once
// The gateway's services: one handler function per service name, listed in one table
// (ServiceTable.cpp). Adding a service is a handler plus a table entry.

#include "sandbox/Database.h"
#include "sandbox/Options.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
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

    std::optional<std::string> field(const std::string& name) const;
    std::string value(const std::string& name) const;  // empty when absent
};

// What a handler may use. Calls are serialised: a handler never runs beside another.
struct ServiceContext {
    Database& db;
    const Options& options;
    std::string pictureBase;  // "http://127.0.0.1:<port>", prefixed to stored picture paths
    double now = 0;           // seconds since 1970, from the process clock
    std::function<void(const std::string& phone, const std::string& text)> sendSms;

    std::string pictureUrl(const std::string& path) const;
    std::string pictureList(const std::string& paths) const;  // ";"-joined paths -> ";"-joined URLs
};

// Gateways of this kind answer their list services as "text/html" and the rest as JSON.
enum class ReplyType { Json, Html };

using ServiceHandler = Json (*)(ServiceContext&, const ServiceRequest&);

struct ServiceEntry {
    std::string_view name;  // the full "d_service" value
    ServiceHandler handler;
    ReplyType replyType;
};

const std::vector<ServiceEntry>& serviceTable();
const ServiceEntry* findService(std::string_view name);

// Services whose requests must carry a valid signature, and the name of their signature-type field.
bool isSignedService(std::string_view name);
std::string_view signatureTypeKey(std::string_view name);

// Reply envelopes: "status", "message", "message_desc" first, the payload after them.
Json success(std::string_view description = "操作成功");
Json refusal(std::string_view description);

// Handlers, by area.
Json login(ServiceContext&, const ServiceRequest&);
Json userToken(ServiceContext&, const ServiceRequest&);
Json getVerifyMessage(ServiceContext&, const ServiceRequest&);
Json registerUser(ServiceContext&, const ServiceRequest&);
Json forgetPassword(ServiceContext&, const ServiceRequest&);
Json queryBankList(ServiceContext&, const ServiceRequest&);
Json fillFullInfo(ServiceContext&, const ServiceRequest&);
Json mainLogo(ServiceContext&, const ServiceRequest&);
Json chipHome(ServiceContext&, const ServiceRequest&);
Json chipDetail(ServiceContext&, const ServiceRequest&);
Json chipRecords(ServiceContext&, const ServiceRequest&);

}  // namespace sandbox
