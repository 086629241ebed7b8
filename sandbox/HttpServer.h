#pragma once
// The sandbox's HTTP server (libmicrohttpd underneath): routes by method and path pattern, one
// request and one response struct, and an answer that may come later (a request held open, for
// long polling). Connections are served by a few polling threads, not a thread each, so peers
// that send slowly cost no worker; handlers run on a pool of workers once their request has
// arrived whole.
//
// Bounds: a request (head and body) must arrive within Config::requestArrivalSeconds of its
// connection opening or of the previous answer on it, else the connection is cut; a connection
// idle for Config::idleSeconds is closed. A body beyond its route's cap is read and thrown away
// (the handler sees BodyOutcome::TooLarge), and beyond that by kDiscardBeyondCap more, cut off.
// Compressed or multipart bodies are never inflated or parsed: the handler sees Unsupported.
// Text replies go out gzipped to a peer that accepts gzip.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Past its cap a body is still read, and thrown away, for this much more: the peer then gets its
// refusal on a connection that stays in step. A body longer still is cut off.
inline constexpr std::size_t kDiscardBeyondCap = 16u << 20;

enum class BodyOutcome { Read, TooLarge, Unsupported };

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: the path with its escapes, and the query
    std::string path;    // decoded, without the query
    HttpHeaders headers;
    std::vector<std::string> matches;  // the path, then the route pattern's groups
    std::string body;
    BodyOutcome bodyOutcome = BodyOutcome::Read;
    std::string peerAddress;  // numeric

    // Case-insensitive; empty when absent.
    std::string header(std::string_view name) const;
    // A query parameter, decoded; empty when absent.
    std::string param(std::string_view name) const;
    bool fromLoopback() const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    HttpHeaders headers;
    bool closeConnection = false;  // "Connection: close", for a request whose body was left unread
    bool drop = false;             // the connection closes with no answer at all

    static HttpResponse of(int status, std::string body, std::string contentType);
    static HttpResponse dropped();  // no answer: the connection closes
};

// The answer to one request, given once, from any thread. A responder dropped without an answer
// closes its connection unanswered.
class HttpResponder {
public:
    virtual ~HttpResponder() = default;
    virtual void answer(HttpResponse response) = 0;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
using HttpLaterHandler = std::function<void(const HttpRequest&, std::shared_ptr<HttpResponder>)>;

struct HttpRoute {
    std::string method;   // "GET", "POST", "PUT", "DELETE"
    std::string pattern;  // an ECMAScript expression for the whole decoded path
    std::size_t maxBody = 64u << 10;
    HttpLaterHandler handler;
};

class HttpServer {
public:
    struct Config {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        int workers = 32;
        double requestArrivalSeconds = 10;
        unsigned idleSeconds = 2;
    };

    explicit HttpServer(Config config);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Routes are tried in the order they were added; add them before start().
    void route(std::string method, std::string pattern, HttpHandler handler, std::size_t maxBody = 64u << 10);
    void routeLater(HttpRoute route);

    // Binds and serves. False when the port cannot be bound (logged).
    bool start();
    // Takes no more requests, lets those under way be answered (for at most 5 seconds), then ends every
    // connection: requests still held open close unanswered.
    void stop();
    int port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
