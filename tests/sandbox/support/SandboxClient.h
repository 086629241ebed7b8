#pragma once
// Talks to a sandbox gateway the way the program does: fields in the client's field encoding,
// signatures from the client's signer, the form posted by the client's HTTP kit over loopback.

#include "net/ToolOperation.h"
#include "platform/kits/HttpClient.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace sandbox_test {

inline constexpr const char* kSigningKey = "271828";
inline constexpr const char* kBusinessId = "bus_1000000000000000007";

struct Reply {
    long httpStatus = 0;
    std::string mimeType;
    nlohmann::json body;  // null when the body is not JSON

    std::string status() const { return body.is_object() ? body.value("status", "") : ""; }
    std::string desc() const { return body.is_object() ? body.value("message_desc", "") : ""; }
    std::string text(const char* key) const {
        return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
    }
};

enum class Signing { None, Signed };

class SandboxClient {
public:
    explicit SandboxClient(std::string endpoint);

    // A gateway request built as a screen builds it. For a signed service the signature source
    // is the plain fields plus "sign_type" = "MD5", signed with the settings' key.
    Reply call(const std::string& service, zt::Dictionary fields, Signing signing = Signing::None);
    // The same with an explicit "sign" value (tests of refusals).
    Reply callWithSign(const std::string& service, zt::Dictionary fields, const std::string& sign);
    // A body posted as it is.
    Reply postRaw(const std::string& body, const std::string& contentType = "application/x-www-form-urlencoded");
    kits::HttpOutcome send(kits::HttpRequest request);

    // Installs settings with the test's signing key and business id, so that the client's signer
    // and the sandbox agree.
    static void useTestSettings();

private:
    std::string endpoint_;
    std::unique_ptr<kits::HttpClient> http_;
};

}  // namespace sandbox_test
