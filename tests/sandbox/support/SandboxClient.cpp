/*
 * Builds gateway requests as the program's screens do and sends them through the kit's HTTP
 * client, blocking on a future that the client's callback fulfils. requestFor makes the form;
 * call, callWithSign and postRaw send one and reduce the outcome to a Reply. useTestSettings
 * installs process-wide settings whose key matches testOptions, so it has to run before signed
 * calls if their signatures are to match the gateway's.
 */
#include "tests/sandbox/support/SandboxClient.h"
#include "net/FirmSettings.h"

#include "platform/foundation/Settings.h"

#include <future>

namespace sandbox_test {

SandboxClient::SandboxClient(std::string endpoint, double totalTimeoutSeconds) : endpoint_(std::move(endpoint)) {
    kits::HttpClient::Options options;
    options.connectTimeoutSeconds = 5;
    options.totalTimeoutSeconds = totalTimeoutSeconds;
    // The callback runs on the client's worker, so fulfilling the promise needs nothing from the
    // test thread, which is blocked in get().
    options.deliver = [](std::function<void()> task) { task(); };  // on the client's worker; the test waits
    http_ = std::make_unique<kits::HttpClient>(options);
}

void SandboxClient::useTestSettings() {
    zt::FirmSettings firm;
    firm.signingKey = kSigningKey;
    firm.businessId = kBusinessId;
    zt::FirmSettings::setCurrent(firm);
    fnd::Settings settings;
    settings.paymentKitKey = kPaymentKitKey;
    fnd::Settings::setCurrent(settings);
}

sandbox::Options SandboxClient::testOptions() {
    sandbox::Options options;
    // Port 0 takes a free port; -1 leaves the invitation page out.
    options.gatewayPort = 0;
    options.invitePagePort = -1;
    options.signingKey = kSigningKey;
    options.businessId = kBusinessId;
    options.storageAccessKeyId = kStorageKeyId;
    options.storageSecretKey = kStorageSecret;
    options.paymentKitKey = kPaymentKitKey;
    return options;
}

kits::HttpOutcome SandboxClient::send(kits::HttpRequest request) {
    return sendLater(std::move(request)).get();
}

std::future<kits::HttpOutcome> SandboxClient::sendLater(kits::HttpRequest request) {
    // Held by a shared pointer because the callback is copied into the client. It is set once,
    // when the outcome arrives.
    auto promise = std::make_shared<std::promise<kits::HttpOutcome>>();
    auto future = promise->get_future();
    http_->send(std::move(request), [promise](kits::HttpOutcome outcome) { promise->set_value(std::move(outcome)); });
    return future;
}

Reply replyOf(const kits::HttpOutcome& outcome) {
    Reply reply;
    // A transport failure keeps the defaults: httpStatus 0, an empty mime type and a null body.
    if (!outcome.response) return reply;
    reply.httpStatus = outcome.response->status;
    reply.mimeType = outcome.response->mimeType();
    // Parses without throwing. A non-JSON body comes back discarded and is stored as null.
    reply.body = nlohmann::json::parse(outcome.response->body, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    return reply;
}

Reply SandboxClient::postRaw(const std::string& body, const std::string& contentType) {
    kits::HttpRequest request;
    request.method = kits::HttpRequest::Method::Post;
    request.url = endpoint_;
    request.body = body;
    request.headers = {{"Content-Type", contentType}};
    return replyOf(send(std::move(request)));
}

kits::HttpRequest SandboxClient::requestFor(const std::string& service, zt::Dictionary fields, Signing signing) const {
    std::string sign;
    if (signing == Signing::Signed) {
        // sign_type is added before signing, so it is both part of the signature source and sent
        // as a field. d_service and d_type stay outside the signature.
        fields["sign_type"] = "MD5";
        sign = zt::ToolOperation::shareTool().stringWithMD5(fields);
    }
    kits::HttpFields form;
    form.emplace_back("d_service", service);
    form.emplace_back("d_type", "ios");
    for (const auto& [name, value] : fields) form.emplace_back(name, zt::encodeField(value));
    // An unsigned request carries no sign field at all.
    if (!sign.empty()) form.emplace_back("sign", sign);
    return kits::HttpRequest::formPost(endpoint_, form);
}

Reply SandboxClient::callWithSign(const std::string& service, zt::Dictionary fields, const std::string& sign) {
    // Built unsigned, so there is no sign_type. A non-empty sign is appended as one more form
    // field; an empty one sends none.
    kits::HttpRequest request = requestFor(service, std::move(fields));
    if (!sign.empty()) request.body += "&" + kits::HttpClient::formEncode({{"sign", sign}});
    return replyOf(send(std::move(request)));
}

Reply SandboxClient::call(const std::string& service, zt::Dictionary fields, Signing signing) {
    return replyOf(send(requestFor(service, std::move(fields), signing)));
}

}  // namespace sandbox_test
