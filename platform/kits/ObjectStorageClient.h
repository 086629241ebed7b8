#pragma once
// Puts objects into an S3-style bucket over HTTP, signed with AWS Signature Version 4 by libcurl.
// The bucket is addressed as a sub-domain of the endpoint's host, or in the path for endpoints
// without sub-domains (loopback). Each put is retried by the configured count on a transport
// failure or a server error. Completions run on the client's own worker thread.

#include "platform/kits/HttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kits {

struct ObjectStorageConfig {
    std::string endpoint;  // "https://storage.example.com" or "http://127.0.0.1:7771"
    std::string bucket;
    std::string region = "us-east-1";
    std::string accessKeyId;
    std::string secretKey;  // secret: never logged
    bool pathStyle = false;
    int maxRetryCount = 2;
    double requestTimeoutSeconds = 30;     // to connect, and the longest stall of a transfer
    double resourceTimeoutSeconds = 86400;  // the longest one attempt of a put may take
    bool logging = false;                   // one log line per finished put (key and outcome)
};

class ObjectStorageClient : public std::enable_shared_from_this<ObjectStorageClient> {
public:
    // No text on success; else what went wrong.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static std::shared_ptr<ObjectStorageClient> create(ObjectStorageConfig config);

    // A key that is empty, starts with "/" or holds a "." or ".." segment is refused without a
    // request (the failure still arrives on the worker thread).
    void putObject(const std::string& key, std::string data, std::string contentType, Completion completion);

    static bool isAcceptableKey(std::string_view key);
    // The address of the object; empty when the endpoint cannot be parsed.
    std::string objectUrl(const std::string& key) const;

    const ObjectStorageConfig& config() const { return config_; }

private:
    explicit ObjectStorageClient(ObjectStorageConfig config);
    ObjectStorageConfig config_;
    std::unique_ptr<HttpClient> http_;
};

}  // namespace kits
