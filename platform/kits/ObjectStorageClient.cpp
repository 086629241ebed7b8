/*
 * Builds the address of an object from the configured endpoint, bucket and key, then sends one
 * signed PUT through a private HttpClient whose replies run on its worker thread. putObject checks
 * the key with isAcceptableKey and builds the address with objectUrl. A refused key or an endpoint
 * that cannot be parsed goes through HttpClient::fail rather than a request. Either way the
 * outcome passes through the same reader and reporter, so the completion gets exactly one error
 * text, or none, the same way on every path.
 */
#include "platform/kits/ObjectStorageClient.h"

#include "platform/foundation/Log.h"

#include <curl/curl.h>

namespace kits {

namespace {

// Deleter for a libcurl URL handle, so every early return in objectUrl releases the parsed
// endpoint.
struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Percent-encodes each slash-separated segment on its own and puts the slashes back unencoded, so
// "photos/a b.jpg" stays two path segments. Empty segments (from "a//b") are kept as empty.
std::string encodeKey(const std::string& key) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const auto slash = key.find('/', start);
        // When no slash is left, slash is npos and the count is huge, so substr takes the rest of
        // the key.
        out += HttpClient::percentEncode(std::string_view(key).substr(start, slash - start));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

}  // namespace

std::shared_ptr<ObjectStorageClient> ObjectStorageClient::create(ObjectStorageConfig config) {
    // The constructor is private, so make_shared cannot reach it. The object must still be owned
    // by a shared_ptr, because putObject calls shared_from_this.
    return std::shared_ptr<ObjectStorageClient>(new ObjectStorageClient(std::move(config)));
}

ObjectStorageClient::ObjectStorageClient(ObjectStorageConfig config) : config_(std::move(config)) {
    HttpClient::Options options;
    options.connectTimeoutSeconds = config_.requestTimeoutSeconds;
    options.stallTimeoutSeconds = config_.requestTimeoutSeconds;
    options.totalTimeoutSeconds = config_.resourceTimeoutSeconds;
    // Runs each reply inline on the HttpClient's own thread instead of posting it anywhere, which
    // is why completions arrive on the worker thread.
    options.deliver = [](std::function<void()> task) { task(); };  // on the worker thread
    http_ = std::make_unique<HttpClient>(std::move(options));
}

// Refuses empty keys, a leading "/" and any "." or ".." segment. Other empty segments pass:
// "a/../b" and "./x" are refused, while "a/b/" and "a//b" are accepted.
bool ObjectStorageClient::isAcceptableKey(std::string_view key) {
    if (key.empty() || key.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const auto slash = key.find('/', start);
        const auto segment = key.substr(start, slash == std::string_view::npos ? key.npos : slash - start);
        if (segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string ObjectStorageClient::objectUrl(const std::string& key) const {
    // libcurl parses the endpoint; the address itself is written here so that the key's escapes
    // keep the upper-case form the signature is computed over.
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    // An empty result tells putObject to refuse the put.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, config_.endpoint.c_str(), 0) != CURLUE_OK) return {};
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string value;
        // curl_url_get leaves text null on failure, and curl_free accepts null, so a missing part
        // reads as an empty string.
        if (curl_url_get(url.get(), which, &text, 0) == CURLUE_OK && text) value = text;
        curl_free(text);
        return value;
    };
    const std::string scheme = part(CURLUPART_SCHEME);
    std::string host = part(CURLUPART_HOST);
    // Empty when the endpoint names no port, so none is written.
    const std::string port = part(CURLUPART_PORT);
    std::string base = part(CURLUPART_PATH);
    if (scheme.empty() || host.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!config_.pathStyle) host = config_.bucket + "." + host;
    std::string out = scheme + "://" + host + (port.empty() ? "" : ":" + port) + base + "/";
    if (config_.pathStyle) out += HttpClient::percentEncode(config_.bucket) + "/";
    return out + encodeKey(key);
}

void ObjectStorageClient::putObject(const std::string& key, std::string data, std::string contentType,
                                    Completion completion) {
    const bool logging = config_.logging;
    // Capturing self keeps the client, and with it the HttpClient, alive until the completion has
    // run. The log line holds only the key and the outcome.
    auto report = [self = shared_from_this(), key, logging,
                   completion = std::move(completion)](std::optional<std::string> error) {
        if (logging) fnd::log("object storage: put {} {}", key, error ? "failed: " + *error : "done");
        if (completion) completion(std::move(error));
    };
    // One reading of every outcome: no text for a 2xx response, else what went wrong.
    auto onOutcome = [report](HttpOutcome outcome) {
        std::optional<std::string> error;
        // A missing response becomes the transport error's message, and a status outside 200..299
        // becomes text such as "status 404".
        if (!outcome.response)
            error = outcome.error ? outcome.error->message : std::string("no response");
        else if (outcome.response->status < 200 || outcome.response->status > 299)
            error = "status " + std::to_string(outcome.response->status);
        report(std::move(error));
    };
    const std::string url = isAcceptableKey(key) ? objectUrl(key) : std::string();
    if (url.empty()) {
        http_->fail(HttpError{HttpError::Kind::Invalid, "refused object key or endpoint"}, onOutcome);
        return;
    }
    auto request = HttpRequest::put(url, std::move(data), std::move(contentType));
    // libcurl's SigV4 provider string: provider, provider, region, service.
    request.awsSigV4 = "aws:amz:" + config_.region + ":s3";
    request.accessKeyId = config_.accessKeyId;
    request.secretKey = config_.secretKey;
    request.maxRetries = config_.maxRetryCount;
    http_->send(std::move(request), onOutcome);
}

}  // namespace kits
