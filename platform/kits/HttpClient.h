#pragma once
// HTTP over libcurl. One worker thread drives every transfer of a client through one multi handle,
// so connections are reused; each outcome is handed to the client's delivery (the main run loop
// unless the client was made with another), exactly once per request and never inside send().
//
// Only http and https are spoken, TLS peers and host names are always verified, and proxies are
// bypassed for loopback. Connect and total time-outs are on by default (15 s and 60 s), so a dead
// peer ends in a time-out failure instead of a request that never finishes.
//
// Shutdown: destroying a client stops its worker and joins it; requests still in flight then are
// dropped without a callback (whatever they would report to may be gone by then).
//
// Heavy work on a response (parsing a large body, say) belongs on the worker, not on the main loop:
// a request's onWorker hook runs there once the outcome is known and may leave its product in the
// outcome's `prepared` slot for the completion.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kits {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpFilePart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

struct HttpOutcome;

struct HttpRequest {
    enum class Method { Get, Post, Put };
    Method method = Method::Get;
    std::string url;
    HttpFields headers;
    std::string body;  // Post and Put
    // A multipart form (Post): the fields as parts, then the files.
    bool multipart = false;
    HttpFields parts;
    std::vector<HttpFilePart> files;
    // AWS Signature Version 4, signed by libcurl: provider string such as "aws:amz:us-east-1:s3",
    // with the access key id and the secret.
    std::string awsSigV4;
    std::string accessKeyId;
    std::string secretKey;
    // Further attempts after a transport failure or a 5xx status.
    int maxRetries = 0;
    // For a request that changes data on the server (a payment, a withdrawal): sent on a connection
    // of its own. libcurl silently sends a request again when a kept connection turns out to have
    // died before an answer, and the server may have acted on the first one.
    bool freshConnection = false;
    // Redirects are followed only to the request's own scheme, host and port; a redirect anywhere
    // else ends the request as a transport failure (Kind::Invalid), nothing sent there. For a request
    // that carries a signed form or a password. Whatever this says, a request that began on https
    // never follows a redirect to http.
    bool sameOriginRedirectsOnly = false;
    // A limit to the body below the client's own (Options::maxBodyBytes); 0 = the client's.
    std::size_t maxBodyBytes = 0;
    // Runs on the client's worker thread with the final outcome (after any retries), before it is
    // handed to the delivery. It may change the outcome, and should not touch the main loop's state.
    std::function<void(HttpOutcome&)> onWorker;

    // application/x-www-form-urlencoded POST of the fields, in the given order.
    static HttpRequest formPost(std::string url, const HttpFields& fields);
    // GET with the fields as the query ("?" or "&" after what the address already holds).
    static HttpRequest get(std::string url, const HttpFields& query);
    static HttpRequest multipartPost(std::string url, HttpFields fields, std::vector<HttpFilePart> files);
    static HttpRequest put(std::string url, std::string bytes, std::string contentType);
};

struct HttpResponse {
    long status = 0;
    std::string contentType;  // as sent, parameters included; empty when none was sent
    HttpFields headers;       // of the final response, in arrival order
    std::string body;

    // The content type without parameters, lower-case ("text/html; charset=UTF-8" -> "text/html").
    std::string mimeType() const;
    std::optional<std::string> header(std::string_view name) const;  // case-insensitive
};

struct HttpError {
    enum class Kind { Connection, Timeout, TooLarge, Invalid, Other };
    Kind kind = Kind::Other;
    std::string message;
};

// A response (any status) or a transport failure.
struct HttpOutcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    // Whatever the request's onWorker hook made of the outcome; empty without a hook.
    std::any prepared;
};

using HttpCompletion = std::function<void(HttpOutcome)>;

class HttpClient {
public:
    struct Options {
        double connectTimeoutSeconds = 15;
        double totalTimeoutSeconds = 60;
        double stallTimeoutSeconds = 0;  // fail when no byte moves this long; 0 = off
        std::size_t maxBodyBytes = 64u << 20;
        // Runs each completion; empty = post it to the main run loop.
        std::function<void(std::function<void()>)> deliver;
    };

    HttpClient();
    explicit HttpClient(Options options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client used by the gateway; tests may replace it.
    static std::shared_ptr<HttpClient> shared();
    static void setShared(std::shared_ptr<HttpClient> client);

    // Thread-safe. The completion is always called later, through the delivery.
    void send(HttpRequest request, HttpCompletion completion);
    // A request is about to be sent (it is being signed, say): wakes a sleeping worker now, so that
    // it is ready when send() comes. The worker waits a little for it, then sleeps again.
    void expectRequest();
    // Reports a failure for a request that was refused before it was sent, through the same
    // delivery and at the same point in time as any other outcome.
    void fail(HttpError error, HttpCompletion completion);

    // Percent-escapes all but ASCII letters, digits and "-._~" (upper-case hexadecimal).
    static std::string percentEncode(std::string_view text);
    static std::string formEncode(const HttpFields& fields);
    // Escapes what may not stand in a URL (blanks, controls, non-ASCII, a "%" that starts no
    // escape ...) and leaves the URL's own reserved characters alone.
    static std::string escapeUrl(std::string_view url);

private:
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

}  // namespace kits
