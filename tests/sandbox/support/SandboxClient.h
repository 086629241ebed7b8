#pragma once
// Talks to a sandbox gateway the way the program does: fields in the client's field encoding,
// signatures from the client's signer, the form posted by the client's HTTP kit over loopback.

#include "net/ToolOperation.h"
#include "sandbox/Options.h"
#include "platform/kits/HttpClient.h"

#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <string>

namespace sandbox_test {

inline constexpr const char* kSigningKey = "271828";
inline constexpr const char* kBusinessId = "bus_1000000000000000007";
inline constexpr const char* kStorageKeyId = "SANDBOXKEY";
inline constexpr const char* kStorageSecret = "sandboxsecret";
inline constexpr const char* kPaymentKitKey = "sandbox-payment-kit-key";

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

// The reply in an outcome; an empty one (status 0) for a transport failure.
Reply replyOf(const kits::HttpOutcome& outcome);

enum class Signing { None, Signed };

class SandboxClient {
public:
    // A request that has no answer after `totalTimeoutSeconds` ends as a transport failure.
    explicit SandboxClient(std::string endpoint, double totalTimeoutSeconds = 20);

    // A gateway request built as a screen builds it. For a signed service the signature source
    // is the plain fields plus "sign_type" = "MD5", signed with the settings' key.
    Reply call(const std::string& service, zt::Dictionary fields, Signing signing = Signing::None);
    // The same with an explicit "sign" value (tests of refusals).
    Reply callWithSign(const std::string& service, zt::Dictionary fields, const std::string& sign);
    // A body posted as it is.
    Reply postRaw(const std::string& body, const std::string& contentType = "application/x-www-form-urlencoded");
    kits::HttpOutcome send(kits::HttpRequest request);
    // The same without waiting: the outcome arrives in the future.
    std::future<kits::HttpOutcome> sendLater(kits::HttpRequest request);
    // The request call() sends, to send it another way.
    kits::HttpRequest requestFor(const std::string& service, zt::Dictionary fields,
                                 Signing signing = Signing::None) const;

    // Installs settings with the test's signing key and business id, so that the client's signer
    // and the sandbox agree.
    static void useTestSettings();
    // Gateway options for a test: free ports, no invitation page, the test's keys.
    static sandbox::Options testOptions();

private:
    std::string endpoint_;
    std::unique_ptr<kits::HttpClient> http_;
};

}  // namespace sandbox_test
