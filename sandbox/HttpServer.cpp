/*
 * Serves HTTP through libmicrohttpd, with one internal epoll thread pool and no worker thread held
 * by a waiting connection. The URI callback creates an Exchange for each request, and the access
 * callback first reads the headers, picks a route, then collects the body up to the route's cap.
 * Once the body is complete, the connection is suspended and the route's handler runs on the
 * worker pool. A Responder hands the handler's answer back, gzips it when the client accepts that,
 * and resumes the connection, so the next access callback queues the response. A sweeper thread
 * shuts connections whose next request has not arrived within requestArrivalSeconds. stop()
 * refuses new work, drains the work in progress for up to five seconds, then drops what is left.
 */
#include "sandbox/HttpServer.h"

#include "sandbox/Form.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Ascii.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace sandbox {

namespace {

using fnd::Ascii;

// A steady clock, so deadlines do not move with wall-clock changes.
double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An Accept-Encoding value that names gzip without refusing it ("q=0").
bool acceptsGzip(std::string_view accepted) {
    // The first gzip entry decides. For example, "deflate, gzip;q=0" gives the value "0", which
    // has only "0" and ".", so the answer is false; "gzip;q=0.5" gives true.
    std::size_t start = 0;
    while (start <= accepted.size()) {
        const std::size_t end = std::min(accepted.find(',', start), accepted.size());
        const std::string entry = Ascii::lowered(Ascii::trimmed(accepted.substr(start, end - start), Ascii::kBlanks));
        const std::string coding = std::string(Ascii::trimmed(std::string_view(entry).substr(0, entry.find(';')), Ascii::kBlanks));
        if (coding == "gzip" || coding == "x-gzip") {
            const auto q = entry.find("q=");
            if (q == std::string::npos) return true;
            const std::string value = std::string(Ascii::trimmed(std::string_view(entry).substr(q + 2), Ascii::kBlanks));
            return value.find_first_not_of("0.") != std::string::npos;
        }
        start = end + 1;
    }
    return false;
}

bool compressible(std::string_view contentType) {
    const std::string type = Ascii::lowered(contentType);
    // Event streams are never gzipped, even though they are text.
    if (type.starts_with("text/")) return !type.starts_with("text/event-stream");
    for (const char* kind : {"application/json", "application/xml", "application/javascript", "image/svg+xml",
                             "application/xhtml+xml"}) {
        if (type.starts_with(kind)) return true;
    }
    return false;
}

std::optional<std::string> gzipped(std::string_view data) {
    z_stream stream{};
    // A window of 15 + 16 makes zlib write a gzip header and trailer rather than a zlib one.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound is the largest possible output, so one deflate with Z_FINISH is expected to
    // finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Any result other than Z_STREAM_END means the body is sent uncompressed.
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string numericAddress(const sockaddr* address) {
    if (!address) return {};
    char host[NI_MAXHOST];
    // The address length follows the family: IPv6 or, otherwise, IPv4.
    const socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return {};
    return host;
}

}  // namespace

// Names are compared without regard to case, and the first match wins; a missing header gives "".
std::string HttpRequest::header(std::string_view name) const {
    const std::string wanted = Ascii::lowered(name);
    for (const auto& [key, value] : headers) {
        if (Ascii::lowered(key) == wanted) return value;
    }
    return {};
}

// The first pair whose decoded name matches is used. A name without "=" or a value with a bad
// escape gives "": in "?a=1&b=%zz", param("b") is "".
std::string HttpRequest::param(std::string_view name) const {
    const auto question = target.find('?');
    if (question == std::string::npos) return {};
    const std::string_view query = std::string_view(target).substr(question + 1);
    std::size_t start = 0;
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        const auto equals = pair.find('=');
        const auto key = percentDecode(pair.substr(0, equals), true);
        if (key && *key == name) {
            if (equals == std::string_view::npos) return {};
            return percentDecode(pair.substr(equals + 1), true).value_or(std::string());
        }
        start = end + 1;
    }
    return {};
}

bool HttpRequest::fromLoopback() const {
    // A textual prefix test on the numeric peer address, covering IPv4 127.x, IPv6 ::1 and
    // IPv4-mapped 127.x.
    return peerAddress.rfind("127.", 0) == 0 || peerAddress == "::1" || peerAddress.rfind("::ffff:127.", 0) == 0;
}

HttpResponse HttpResponse::of(int status, std::string body, std::string contentType) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

HttpResponse HttpResponse::dropped() {
    HttpResponse response;
    response.drop = true;
    return response;
}

namespace {

struct CompiledRoute {
    std::string method;
    std::regex pattern;
    // The cap on body bytes kept for this route.
    std::size_t maxBody = 0;
    HttpLaterHandler handler;
};

// One connection, for the bound on a request's arrival.
struct Tracked {
    int fd = -1;
    double deadline = 0;
    bool busy = false;  // a request is being answered: no bound
    // Set once the socket is shut, so each connection is shut at most once.
    bool cut = false;
};

// An exchange goes from Receiving (body arriving) to Running (handler on a worker) to Ready
// (response waiting to be queued).
enum class Phase { Receiving, Running, Ready };

}  // namespace

struct HttpServer::Impl {
    // One request on one connection, from its first line until MHD is done with it.
    struct Exchange {
        Impl* server = nullptr;
        MHD_Connection* connection = nullptr;
        bool started = false;
        HttpRequest request;
        const CompiledRoute* route = nullptr;
        std::size_t received = 0;
        std::mutex mutex;
        Phase phase = Phase::Receiving;
        HttpResponse response;
        bool answered = false;  // a response was handed to the server, and it has not finished sending
    };
    using ExchangeRef = std::shared_ptr<Exchange>;

    // Handed to each handler. Only the first answer counts, and a Responder destroyed without an
    // answer drops the connection, so the suspended connection is always released.
    class Responder : public HttpResponder {
    public:
        explicit Responder(ExchangeRef exchange) : exchange_(std::move(exchange)) {}
        ~Responder() override {
            finish(HttpResponse::dropped());
        }
        void answer(HttpResponse response) override { finish(std::move(response)); }

    private:
        void finish(HttpResponse response) {
            // exchange(true) lets exactly one call through, whether it comes from answer() or from
            // the destructor.
            if (answered_.exchange(true)) return;
            if (!response.drop) {
                const HttpRequest& request = exchange_->request;
                // Compression applies only to a non-empty compressible body whose client accepts
                // gzip; if zlib fails, the plain body is sent.
                if (!response.body.empty() && compressible(response.contentType) &&
                    acceptsGzip(request.header("Accept-Encoding"))) {
                    if (auto packed = gzipped(response.body)) {
                        response.body = std::move(*packed);
                        response.headers.emplace_back("Content-Encoding", "gzip");
                        response.headers.emplace_back("Vary", "Accept-Encoding");
                    }
                }
            }
            exchange_->server->resume(exchange_, std::move(response));
        }

        ExchangeRef exchange_;
        std::atomic<bool> answered_{false};
    };

    explicit Impl(Config c) : config(std::move(c)) {}

    Config config;
    std::vector<CompiledRoute> routes;
    CompiledRoute notFound;
    MHD_Daemon* daemon = nullptr;
    int boundPort = -1;
    bool used = false;

    std::mutex jobsMutex;
    std::condition_variable jobsReady;
    // Work for the pool: each job runs one handler.
    std::deque<std::function<void()>> jobs;
    bool jobsClosed = false;
    std::vector<std::thread> workers;

    std::mutex trackedMutex;
    std::condition_variable sweepWake;
    std::set<Tracked*> tracked;
    // Cleared by stop() to end the sweeper loop.
    bool sweeping = true;
    std::thread sweeper;

    // Requests handed to a handler and not answered yet; their connections are suspended.
    std::mutex suspendedMutex;
    // Holds a reference to each exchange while its handler is at work; stop() drops whatever is
    // still here.
    std::set<ExchangeRef> suspended;
    bool stopping = false;

    // What a stop waits for: handlers at work, and answers on their way out.
    std::mutex drainMutex;
    std::condition_variable drained;
    int running = 0;
    int answering = 0;

    // Notifies after unlocking, waking stop() on every change of either counter.
    void countChange(int& counter, int change) {
        {
            std::lock_guard lock(drainMutex);
            counter += change;
        }
        drained.notify_all();
    }

    void post(std::function<void()> job) {
        {
            std::lock_guard lock(jobsMutex);
            jobs.push_back(std::move(job));
        }
        jobsReady.notify_one();
    }

    void work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(jobsMutex);
                jobsReady.wait(lock, [&] { return jobsClosed || !jobs.empty(); });
                // Once jobsClosed is set, jobs still queued are run; a worker exits only on an
                // empty queue.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    void sweep() {
        std::unique_lock lock(trackedMutex);
        while (sweeping) {
            // Wakes every 100 ms, so a deadline may be passed by up to about that long before the
            // socket is shut.
            sweepWake.wait_for(lock, std::chrono::milliseconds(100));
            const double now = steadyNow();
            for (Tracked* t : tracked) {
                if (!t->busy && !t->cut && now > t->deadline) {
                    // The server then reads the end of the stream and closes the connection itself.
                    shutdown(t->fd, SHUT_RDWR);
                    t->cut = true;
                }
            }
        }
    }

    void setBusy(MHD_Connection* connection, bool busy) {
        // The socket context is the Tracked created in onConnection.
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (!info || !info->socket_context) return;
        std::lock_guard lock(trackedMutex);
        auto* t = static_cast<Tracked*>(info->socket_context);
        t->busy = busy;
        // The deadline restarts when a request ends, so the next request on a kept-alive
        // connection gets a full bound.
        if (!busy) t->deadline = steadyNow() + config.requestArrivalSeconds;
    }

    void resume(const ExchangeRef& exchange, HttpResponse response) {
        std::lock_guard lock(suspendedMutex);
        // The erase fails when stop() has already resumed and dropped this exchange; the answer is
        // then discarded.
        if (!suspended.erase(exchange)) return;  // stopped meanwhile: already closed
        {
            std::lock_guard exchangeLock(exchange->mutex);
            // Only a real answer counts in answering, until onCompleted sees the exchange finish.
            exchange->answered = !response.drop;
            exchange->response = std::move(response);
            exchange->phase = Phase::Ready;
            if (exchange->answered) countChange(answering, 1);
        }
        // The daemon calls the access handler again, which now finds Phase::Ready.
        MHD_resume_connection(exchange->connection);
    }

    void begin(Exchange& exchange, MHD_Connection* connection, const char* method) {
        HttpRequest& request = exchange.request;
        request.method = method ? method : "";
        // The path is the target before "?", with percent escapes undone but "+" kept; a bad
        // escape leaves the raw text.
        const std::string rawPath = request.target.substr(0, request.target.find('?'));
        request.path = percentDecode(rawPath, false).value_or(rawPath);
        MHD_get_connection_values(
            connection, MHD_HEADER_KIND,
            [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
                static_cast<HttpHeaders*>(cls)->emplace_back(key ? key : "", value ? value : "");
                return MHD_YES;
            },
            &request.headers);
        const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        request.peerAddress = numericAddress(peer ? peer->client_addr : nullptr);

        // notFound is the fallback: it answers 404 and caps the body at 64 KiB.
        exchange.route = &notFound;
        // Routes are tried in the order they were added, with regex_match over the whole path.
        // Every group, the whole match at index 0 included, goes into request.matches.
        for (const CompiledRoute& route : routes) {
            std::smatch match;
            if (route.method == request.method && std::regex_match(request.path, match, route.pattern)) {
                for (const auto& group : match) request.matches.push_back(group.str());
                exchange.route = &route;
                break;
            }
        }
        const std::string encoding = Ascii::lowered(Ascii::trimmed(request.header("Content-Encoding"), Ascii::kBlanks));
        const bool multipart = Ascii::lowered(request.header("Content-Type")).starts_with("multipart/form-data");
        // Flagged before any body arrives; such a body is then counted against the cap but not
        // stored.
        if ((!encoding.empty() && encoding != "identity") || multipart) request.bodyOutcome = BodyOutcome::Unsupported;
    }

    MHD_Result onRequest(MHD_Connection* connection, const char* method, const char* upload, size_t* uploadSize,
                         void** context) {
        // A request with no exchange is refused, which closes its connection.
        if (!*context) return MHD_NO;  // every request gets its exchange when its first line arrives
        const ExchangeRef& exchange = *static_cast<ExchangeRef*>(*context);
        Exchange& ex = *exchange;
        // The first call only sets the request up. Later calls bring body chunks, and a final call
        // with *uploadSize == 0 marks the body as complete.
        if (!ex.started) {
            ex.started = true;
            begin(ex, connection, method);
            return MHD_YES;
        }
        Phase phase;
        {
            std::lock_guard lock(ex.mutex);
            phase = ex.phase;
        }
        if (phase == Phase::Receiving) {
            if (*uploadSize > 0) {
                // Once the total passes the route's cap, the body is freed and the outcome becomes
                // TooLarge. Later bytes are counted and thrown away until they exceed the cap by
                // more than kDiscardBeyondCap, at which point the connection is closed.
                const std::size_t cap = ex.route->maxBody;
                ex.received += *uploadSize;
                if (ex.received > cap) {
                    // An earlier Unsupported is kept; it is not overwritten by TooLarge.
                    if (ex.request.bodyOutcome == BodyOutcome::Read) ex.request.bodyOutcome = BodyOutcome::TooLarge;
                    std::string().swap(ex.request.body);
                    if (ex.received - cap > kDiscardBeyondCap) return MHD_NO;
                } else if (ex.request.bodyOutcome == BodyOutcome::Read) {
                    ex.request.body.append(upload, *uploadSize);
                }
                *uploadSize = 0;
                return MHD_YES;
            }
            // The whole request is here: a worker answers it while the connection waits.
            std::lock_guard lock(suspendedMutex);
            if (stopping) return MHD_NO;
            // Busy exempts the connection from the sweeper while its handler works.
            setBusy(connection, true);
            {
                std::lock_guard exchangeLock(ex.mutex);
                ex.phase = Phase::Running;
            }
            suspended.insert(exchange);
            MHD_suspend_connection(connection);
            countChange(running, 1);
            post([this, exchange] {
                {
                    // The responder lives in this inner block: if no handler kept it, it is
                    // destroyed (dropping an unanswered connection) before running is lowered.
                    auto responder = std::make_shared<Responder>(exchange);
                    try {
                        exchange->route->handler(exchange->request, responder);
                    } catch (const std::exception& error) {
                        fnd::log("sandbox: {} {} failed: {}", exchange->request.method, exchange->request.path,
                                 error.what());
                        // If the handler answered before throwing, this 500 is ignored.
                        responder->answer(HttpResponse::of(500, "", "text/plain"));
                    }
                }
                countChange(running, -1);
            });
            return MHD_YES;
        }
        // The daemon may call again while the connection is suspended; there is nothing to do
        // until the exchange is Ready.
        if (phase == Phase::Running) return MHD_YES;

        HttpResponse reply;
        {
            std::lock_guard lock(ex.mutex);
            reply = std::move(ex.response);
        }
        // Returning MHD_NO closes the connection without a response.
        if (reply.drop) return MHD_NO;
        MHD_Response* response =
            MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        if (!reply.contentType.empty()) MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
        if (reply.closeConnection) MHD_add_response_header(response, "Connection", "close");
        const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        // The queued response keeps its own reference, so the local handle is released here.
        MHD_destroy_response(response);
        return queued;
    }

    static MHD_Result accessHandler(void* cls, MHD_Connection* connection, const char*, const char* method,
                                    const char*, const char* upload, size_t* uploadSize, void** context) {
        return static_cast<Impl*>(cls)->onRequest(connection, method, upload, uploadSize, context);
    }

    // Called with the request's first line: the target as it was sent, before any unescaping.
    static void* onUri(void* cls, const char* uri, MHD_Connection* connection) {
        // The returned pointer becomes *context in the access handler and is deleted in
        // onCompleted.
        auto exchange = std::make_shared<Exchange>();
        exchange->server = static_cast<Impl*>(cls);
        exchange->connection = connection;
        exchange->request.target = uri ? uri : "";
        return new ExchangeRef(std::move(exchange));
    }

    static void onCompleted(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto* self = static_cast<Impl*>(cls);
        if (auto* exchange = static_cast<ExchangeRef*>(*context)) {
            // Ends the answering count that stop() waits on, once the daemon is done with an
            // answered exchange.
            if ((*exchange)->answered) self->countChange(self->answering, -1);
            delete exchange;
        }
        *context = nullptr;
        // Clears busy and restarts the arrival deadline for the next request on this connection.
        self->setBusy(connection, false);
    }

    static void onConnection(void* cls, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code) {
        auto* self = static_cast<Impl*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            // Each new connection starts with a full arrival bound and is freed when the daemon
            // reports it closed.
            auto* t = new Tracked{info ? info->connect_fd : -1, steadyNow() + self->config.requestArrivalSeconds};
            std::lock_guard lock(self->trackedMutex);
            self->tracked.insert(t);
            *socketContext = t;
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED && *socketContext) {
            auto* t = static_cast<Tracked*>(*socketContext);
            {
                std::lock_guard lock(self->trackedMutex);
                self->tracked.erase(t);
            }
            delete t;
            *socketContext = nullptr;
        }
    }
};

HttpServer::HttpServer(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {
    // A request matching no route may still send up to 64 KiB before the 404.
    impl_->notFound.maxBody = 64u << 10;
    impl_->notFound.handler = [](const HttpRequest&, std::shared_ptr<HttpResponder> responder) {
        responder->answer(HttpResponse::of(404, "", "text/plain"));
    };
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::route(std::string method, std::string pattern, HttpHandler handler, std::size_t maxBody) {
    routeLater({std::move(method), std::move(pattern), maxBody,
                [handler = std::move(handler)](const HttpRequest& request, std::shared_ptr<HttpResponder> responder) {
                    // Wraps a synchronous handler so that it answers on the worker thread that
                    // called it.
                    responder->answer(handler(request));
                }});
}

void HttpServer::routeLater(HttpRoute route) {
    // The pattern is compiled once, here. begin() reads routes without a lock, so routes are added
    // before start().
    impl_->routes.push_back(
        {std::move(route.method), std::regex(route.pattern), route.maxBody, std::move(route.handler)});
}

bool HttpServer::start() {
    Impl& s = *impl_;
    if (s.daemon) return true;
    // Each server starts at most once; a stopped server stays stopped.
    if (s.used) return false;
    s.used = true;

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(s.config.port));
    // The host must be a literal IPv4 address; names are not resolved.
    if (inet_pton(AF_INET, s.config.host.c_str(), &address.sin_addr) != 1) {
        fnd::log("sandbox: {} is no IPv4 address", s.config.host);
        return false;
    }
    // Workers and sweeper start before the daemon; if the daemon fails, stop() joins them.
    for (int i = 0; i < s.config.workers; ++i) s.workers.emplace_back([&s] { s.work(); });
    s.sweeper = std::thread([&s] { s.sweep(); });
    // The daemon uses two epoll threads with suspend and resume allowed, closes connections idle
    // for idleSeconds and holds at most 4000 connections.
    s.daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, static_cast<uint16_t>(s.config.port), nullptr,
        nullptr, &Impl::accessHandler, &s, MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_THREAD_POOL_SIZE, 2u, MHD_OPTION_CONNECTION_TIMEOUT, s.config.idleSeconds,
        MHD_OPTION_CONNECTION_LIMIT, 4000u, MHD_OPTION_URI_LOG_CALLBACK, &Impl::onUri, &s,
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, &s, MHD_OPTION_NOTIFY_CONNECTION, &Impl::onConnection, &s,
        MHD_OPTION_END);
    if (!s.daemon) {
        fnd::log("sandbox: port {} on {} cannot be used", s.config.port, s.config.host);
        stop();
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(s.daemon, MHD_DAEMON_INFO_BIND_PORT);
    // Read back so that a configured port of 0 reports the port the system chose.
    s.boundPort = info ? info->port : -1;
    return true;
}

void HttpServer::stop() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.suspendedMutex);
        s.stopping = true;  // no request is taken on from here
    }
    {
        // Requests under way are answered first, within a bound.
        std::unique_lock lock(s.drainMutex);
        // Waits at most five seconds for handlers at work and for answers being sent.
        s.drained.wait_for(lock, std::chrono::seconds(5), [&s] { return s.running == 0 && s.answering == 0; });
    }
    {
        // Held-open requests close unanswered: a daemon must not stop with suspended connections.
        std::lock_guard lock(s.suspendedMutex);
        for (const auto& exchange : s.suspended) {
            {
                std::lock_guard exchangeLock(exchange->mutex);
                // Each remaining exchange becomes a drop, which the daemon turns into a closed
                // connection when resumed.
                exchange->response = HttpResponse();
                exchange->response.drop = true;
                exchange->phase = Phase::Ready;
            }
            MHD_resume_connection(exchange->connection);
        }
        s.suspended.clear();
    }
    if (s.daemon) {
        // Stopped only after every suspended connection has been resumed.
        MHD_stop_daemon(s.daemon);
        s.daemon = nullptr;
    }
    {
        std::lock_guard lock(s.trackedMutex);
        s.sweeping = false;
    }
    s.sweepWake.notify_all();
    if (s.sweeper.joinable()) s.sweeper.join();
    {
        std::lock_guard lock(s.jobsMutex);
        // Workers finish the jobs still queued, then exit and are joined.
        s.jobsClosed = true;
    }
    s.jobsReady.notify_all();
    for (auto& worker : s.workers) worker.join();
    s.workers.clear();
}

int HttpServer::port() const { return impl_->boundPort; }

}  // namespace sandbox
