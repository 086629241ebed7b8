#pragma once
// The check of an object upload's AWS Signature Version 4 (the form libcurl signs with
// CURLOPT_AWS_SIGV4 and the provider "aws:amz:<region>:s3"): canonical request, string to sign,
// signing key from the secret, and a constant-time comparison of the signatures.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

struct StorageCredentials {
    std::string accessKeyId;
    std::string secretKey;
    std::string region;
};

// A request as it arrived: its headers with the names as sent, in any case.
struct StorageRequest {
    std::string method;  // "PUT"
    std::string target;  // path and query, as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string_view body;
};

struct SignatureVerdict {
    bool valid = false;
    std::string code;    // the storage error code when not valid ("SignatureDoesNotMatch" ...)
    std::string reason;  // what did not hold, for the log: never a secret or a signature
};

// How far the signing time may lie from the checker's clock, either way.
inline constexpr double kSignatureSkewSeconds = 15 * 60;

// `now` is the wall clock (seconds since 1970): the signer stamps the request with its machine's
// time, so the check compares against the machine's time too.
SignatureVerdict verifyStorageSignature(const StorageRequest& request, const StorageCredentials& credentials,
                                        double now);

// The Authorization value for a request signed at `amzDate` ("yyyyMMdd'T'HHmmss'Z'") over the
// named headers (lower-case, ascending); the request must carry those headers already. The
// counterpart of the check, for signing by hand.
std::string storageAuthorization(const StorageRequest& request, const std::vector<std::string>& signedHeaders,
                                 const StorageCredentials& credentials, std::string_view amzDate);

}  // namespace sandbox
