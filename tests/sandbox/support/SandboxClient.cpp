#include "tests/sandbox/support/SandboxClient.h"

#include "platform/foundation/Settings.h"

#include <future>

namespace sandbox_test {

SandboxClient::SandboxClient(std::string endpoint) : endpoint_(std::move(endpoint)) {
    kits::HttpClient::Options options;
    options.connectTimeoutSeconds = 5;
    options.totalTimeoutSeconds = 20;
    options.deliver = [](std::function<void()> task) { task(); };  // on the client's worker; the test waits
    http_ = std::make_unique<kits::HttpClient>(options);
}

void SandboxClient::useTestSettings() {
    fnd::Settings settings;
    settings.signingKey = kSigningKey;
    settings.businessId = kBusinessId;
    fnd::Settings::setCurrent(settings);
}

kits::HttpOutcome SandboxClient::send(kits::HttpRequest request) {
    auto promise = std::make_shared<std::promise<kits::HttpOutcome>>();
    auto future = promise->get_future();
    http_->send(std::move(request), [promise](kits::HttpOutcome outcome) { promise->set_value(std::move(outcome)); });
    return future.get();
}

namespace {
Reply replyOf(const kits::HttpOutcome& outcome) {
    Reply reply;
    if (!outcome.response) return reply;
    reply.httpStatus = outcome.response->status;
    reply.mimeType = outcome.response->mimeType();
    reply.body = nlohmann::json::parse(outcome.response->body, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    return reply;
}
}  // namespace

Reply SandboxClient::postRaw(const std::string& body, const std::string& contentType) {
    kits::HttpRequest request;
    request.method = kits::HttpRequest::Method::Post;
    request.url = endpoint_;
    request.body = body;
    request.headers = {{"Content-Type", contentType}};
    return replyOf(send(std::move(request)));
}

Reply SandboxClient::callWithSign(const std::string& service, zt::Dictionary fields, const std::string& sign) {
    kits::HttpFields form;
    form.emplace_back("d_service", service);
    form.emplace_back("d_type", "ios");
    for (const auto& [name, value] : fields) form.emplace_back(name, zt::encodeField(value));
    if (!sign.empty()) form.emplace_back("sign", sign);
    return replyOf(send(kits::HttpRequest::formPost(endpoint_, form)));
}

Reply SandboxClient::call(const std::string& service, zt::Dictionary fields, Signing signing) {
    if (signing == Signing::None) return callWithSign(service, std::move(fields), "");
    fields["sign_type"] = "MD5";
    const std::string sign = zt::ToolOperation::shareTool().stringWithMD5(fields);
    return callWithSign(service, std::move(fields), sign);
}

}  // namespace sandbox_test
