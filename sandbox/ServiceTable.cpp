#include "sandbox/Service.h"

#include <algorithm>
#include <array>

namespace sandbox {

namespace {
constexpr std::string_view kCashPay = "morve.app.cashpay";

// Every service that changes an account, its money or its projects is signed, whether or not the
// sandbox serves it yet, so that a later handler cannot forget the check.
constexpr std::array<std::string_view, 9> kSigned = {
    "morve.app.api.login",
    "morve.app.api.regest",
    "morve.app.api.modifypassword",
    "morve.app.api.forgectpassword",
    "morve.app.api.fillfullinfo",
    "morve.app.api.chipadd",
    "morve.app.api.pay",
    "morve.app.api.cancelorder",
    kCashPay,
};

Json statusReply(std::string_view status, std::string_view description) {
    Json reply;
    reply["status"] = status;
    reply["message"] = description;
    reply["message_desc"] = description;
    return reply;
}

}  // namespace

const std::vector<ServiceEntry>& serviceTable() {
    static const std::vector<ServiceEntry> table = {
        {"morve.app.api.login", login, ReplyType::Json},
        {"morve.app.api.usertoken", userToken, ReplyType::Json},
        {"morve.app.api.getverifymessage", getVerifyMessage, ReplyType::Json},
        {"morve.app.api.regest", registerUser, ReplyType::Json},
        {"morve.app.api.forgectpassword", forgetPassword, ReplyType::Json},
        {"morve.app.api.querybanklist", queryBankList, ReplyType::Html},
        {"morve.app.api.fillfullinfo", fillFullInfo, ReplyType::Json},
        {"morve.app.api.getmainlogo", mainLogo, ReplyType::Html},
        {"morve.app.api.chiphome", chipHome, ReplyType::Html},
        {"morve.app.api.chipdetail", chipDetail, ReplyType::Json},
        {"morve.app.api.chiprecords", chipRecords, ReplyType::Html},
    };
    return table;
}

const ServiceEntry* findService(std::string_view name) {
    const auto& table = serviceTable();
    auto it = std::find_if(table.begin(), table.end(), [&](const ServiceEntry& e) { return e.name == name; });
    return it == table.end() ? nullptr : &*it;
}

bool isSignedService(std::string_view name) {
    return std::find(kSigned.begin(), kSigned.end(), name) != kSigned.end();
}

std::string_view signatureTypeKey(std::string_view name) {
    return name == kCashPay ? "signType" : "sign_type";
}

Json success(std::string_view description) { return statusReply("SUCCESS", description); }

Json refusal(std::string_view description) { return statusReply("FAIL", description); }

std::optional<std::string> ServiceRequest::field(const std::string& name) const {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

std::string ServiceRequest::value(const std::string& name) const {
    return field(name).value_or(std::string());
}

std::string ServiceContext::pictureUrl(const std::string& path) const {
    if (path.empty()) return {};
    return pictureBase + path;
}

std::string ServiceContext::pictureList(const std::string& paths) const {
    std::string out;
    std::size_t start = 0;
    while (start <= paths.size()) {
        std::size_t end = paths.find(';', start);
        if (end == std::string::npos) end = paths.size();
        std::string one = paths.substr(start, end - start);
        if (!one.empty()) {
            if (!out.empty()) out += ';';
            out += pictureUrl(one);
        }
        start = end + 1;
    }
    return out;
}

}  // namespace sandbox
