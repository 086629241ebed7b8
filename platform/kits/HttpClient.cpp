/*
 * Runs HTTP requests on a background worker thread that drives one libcurl multi handle, and hands
 * each outcome to a delivery function, which by default posts to the main run loop. send() and
 * fail() queue Jobs under the worker's mutex. run() swaps that queue out, turns each job into a
 * Transfer with a configured easy handle, and drives libcurl. For each finished handle it either
 * retries or concludes: the request's onWorker hook runs, then the completion is delivered. The
 * flags shared with caller threads are guarded by the mutex; the request builders and encoders are
 * plain string helpers used before anything is queued.
 */
#include "platform/kits/HttpClient.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/OpenSslSetup.h"
#include "platform/foundation/Ascii.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace kits {

namespace {

// Indexed by a byte's high and low nibble, so a space (0x20) becomes "%20".
constexpr char kHex[] = "0123456789ABCDEF";

using fnd::Ascii;

// The first Worker does the process-wide setup: OpenSSL first, then libcurl's global init.
// call_once makes any concurrent first clients wait for it to finish.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        setUpOpenSsl();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

}  // namespace

// --- requests and responses -------------------------------------------------------------------

HttpRequest HttpRequest::formPost(std::string url, const HttpFields& fields) {
    // The body is the form-encoded fields, so {{"a","1"},{"b","x y"}} gives "a=1&b=x%20y"; a space
    // becomes %20, not '+'.
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = HttpClient::formEncode(fields);
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

HttpRequest HttpRequest::get(std::string url, const HttpFields& query) {
    HttpRequest request;
    request.method = Method::Get;
    request.url = std::move(url);
    if (!query.empty()) {
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += HttpClient::formEncode(query);
    }
    return request;
}

HttpRequest HttpRequest::multipartPost(std::string url, HttpFields fields, std::vector<HttpFilePart> files) {
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    // The body stays empty; prepare() builds the libcurl form from the parts and files.
    request.multipart = true;
    request.parts = std::move(fields);
    request.files = std::move(files);
    return request;
}

HttpRequest HttpRequest::put(std::string url, std::string bytes, std::string contentType) {
    HttpRequest request;
    request.method = Method::Put;
    request.url = std::move(url);
    request.body = std::move(bytes);
    // With an empty content type no Content-Type header is sent at all.
    if (!contentType.empty()) request.headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

std::string HttpResponse::mimeType() const {
    // Takes the part before any ';', trimmed and lowered, so "Text/HTML; charset=utf-8" gives
    // "text/html". With no ';', find() yields npos and the whole string is used.
    return Ascii::lowered(Ascii::trimmed(std::string_view(contentType).substr(0, contentType.find(';'))));
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // Names are compared without regard to case, and the first matching header wins over any later
    // duplicates.
    const auto wanted = Ascii::lowered(name);
    for (const auto& [key, value] : headers)
        if (Ascii::lowered(key) == wanted) return value;
    return std::nullopt;
}

std::string HttpClient::percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2 + 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // ASCII alone, whatever the C locale says is a letter.
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Only the unreserved characters pass through. Every other byte is escaped on its own in
        // upper-case hex, so the UTF-8 bytes of "é" give "%C3%A9".
        if (letterOrDigit || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string HttpClient::formEncode(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Pairs are joined by '&' in the order given, and both name and value are percent-encoded.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

// Escapes only the bytes that may not appear raw in a URL. Reserved characters such as '/', '?'
// and '&' are kept, so the URL's structure is unchanged.
std::string HttpClient::escapeUrl(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        bool escape = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                      c == '`' || c == '{' || c == '|' || c == '}';
        // A '%' is kept only when two hex digits follow it, so "a%2Fb" stays as it is while "100%"
        // becomes "100%25". An already escaped URL is therefore not escaped twice.
        if (c == '%') {
            const bool isEscape = i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
                                  std::isxdigit(static_cast<unsigned char>(url[i + 2]));
            escape = !isEscape;
        }
        if (escape) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// --- the worker -------------------------------------------------------------------------------

struct HttpClient::Worker : std::enable_shared_from_this<Worker> {
    // fail() queues a job with a preset error and an empty request; begin() concludes such a job
    // without touching libcurl.
    struct Job {
        HttpRequest request;
        HttpCompletion completion;
        std::optional<HttpError> preset;  // refused before sending
    };

    // Holds one job's easy handle, header list and form across all its retries. Its address is the
    // user data of the body and header callbacks, so it must not move; active therefore holds it
    // by unique_ptr.
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        curl_mime* mime = nullptr;
        HttpResponse response;
        int attempt = 0;
        bool tooLarge = false;
        bool redirecting = false;       // the response under way is a redirect
        bool redirectRefused = false;   // it pointed away from the request's origin
        std::size_t maxBody = 0;
        char errorText[CURL_ERROR_SIZE] = {};

        // The form and header list are freed before the handle. recycle() takes the handle out
        // first so that it survives for reuse.
        ~Transfer() {
            if (mime) curl_mime_free(mime);
            if (headerList) curl_slist_free_all(headerList);
            if (easy) curl_easy_cleanup(easy);
        }
    };

    // Easy handles of finished transfers, reset, for the next ones: a handle costs more to make than
    // the options it is given, and one that was used already has its buffers.
    static constexpr std::size_t kSpareHandles = 4;
    // How long a worker woken by expect() waits awake for the request before it sleeps again.
    static constexpr std::chrono::microseconds kExpectedWithin{100};

    Options options;
    CURLM* multi = nullptr;
    std::vector<CURL*> spare;
    std::mutex mutex;
    std::deque<Job> pending;
    bool stopping = false;
    // With nothing in flight the worker waits on `jobsArrived`, not inside libcurl: waking it there
    // is quicker than libcurl's own wake-up, and every request of a quiet client starts that way.
    std::condition_variable jobsArrived;
    // enqueue() reads this under the lock to choose between libcurl's wake-up and the condition
    // variable.
    bool polling = false;  // inside curl_multi_poll, or about to be: only libcurl's wake-up reaches it
    bool parked = false;     // waiting on jobsArrived
    bool expecting = false;  // woken by expect(): a request is on its way
    std::vector<std::unique_ptr<Transfer>> active;
    std::thread thread;

    // Without a delivery function, completions are posted to the main run loop through a poster
    // taken here.
    explicit Worker(Options opts) : options(std::move(opts)) {
        initCurlOnce();
        if (!options.deliver) {
            auto poster = fnd::RunLoop::main().poster();
            options.deliver = [poster](std::function<void()> task) { poster(std::move(task)); };
        }
        multi = curl_multi_init();
    }

    ~Worker() {
        for (CURL* easy : spare) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }

    // The thread keeps its worker alive, so a client may be dropped by one of its own completions.
    void start() {
        // The thread holds a shared_ptr to the worker, so the worker lives until run() returns
        // even if the client is gone.
        thread = std::thread([self = shared_from_this()] { self->run(); });
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        jobsArrived.notify_one();
        curl_multi_wakeup(multi);
        // When stop() runs on the worker thread itself, from inside a completion or hook, that
        // thread cannot join itself. It is detached instead, and run() sees stopping on its next
        // pass.
        if (std::this_thread::get_id() == thread.get_id())
            thread.detach();  // dropped from inside a completion: the loop ends when it returns
        else if (thread.joinable())
            thread.join();
    }

    // Transfers still running are abandoned: no completion runs after shutdown.
    void abandonAll() {
        // Handles are removed from the multi handle before their Transfers destroy them, and their
        // completions never run.
        for (auto& transfer : active) curl_multi_remove_handle(multi, transfer->easy);
        active.clear();
        std::lock_guard lock(mutex);
        pending.clear();
    }

    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // A job queued once stopping is set is dropped, and its completion is never called. polling is
    // read under the same lock the worker takes before setting it, so the wake-up chosen reaches
    // the worker wherever it waits.
    void enqueue(Job job) {
        bool inCurl = false;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            pending.push_back(std::move(job));
            inCurl = polling;
        }
        if (inCurl) {
            curl_multi_wakeup(multi);
        } else {
            jobsArrived.notify_one();
        }
    }

    // Acts only while the worker is parked. It sets expecting so that run() spins briefly for the
    // coming job instead of going back to sleep; otherwise it does nothing.
    void expect() {
        {
            std::lock_guard lock(mutex);
            if (!parked || stopping) return;
            expecting = true;
        }
        jobsArrived.notify_one();
    }

    void deliver(HttpCompletion completion, HttpOutcome outcome) {
        // Nothing is posted for an empty completion, or once stopping is set. The outcome moves
        // into the task that options.deliver runs.
        if (!completion || isStopping()) return;
        options.deliver([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            completion(std::move(outcome));
        });
    }

    // Returning fewer bytes than were handed over makes libcurl fail the transfer, and tooLarge
    // lets errorFor() report it. With maxBody 1000, 900 bytes held and 200 arriving, the chunk is
    // refused. A maxBody of 0 refuses any non-empty body.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (transfer->response.body.size() + bytes > transfer->maxBody) {
            transfer->tooLarge = true;
            return 0;  // makes libcurl stop with a write error
        }
        transfer->response.body.append(data, bytes);
        return bytes;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        // A status line starts a new response, so only the final response's headers are kept. The
        // code is read from the three characters after the first space: "HTTP/1.1 302 Found" gives
        // 302, which marks a redirect.
        if (line.rfind("HTTP/", 0) == 0) {
            transfer->response.headers.clear();  // a new response (redirect, 100 Continue)
            const auto space = line.find(' ');
            const int code =
                space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            transfer->redirecting = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            const std::string name(Ascii::trimmed(line.substr(0, colon))), value(Ascii::trimmed(line.substr(colon + 1)));
            // Checked only on redirect responses of requests that allow same-origin redirects
            // alone. Returning a count other than the line's length aborts the transfer.
            if (transfer->redirecting && transfer->job.request.sameOriginRedirectsOnly &&
                Ascii::lowered(name) == "location" && !leadsToSameOrigin(transfer->easy, value)) {
                transfer->redirectRefused = true;
                return 0;  // makes libcurl stop before it follows
            }
            transfer->response.headers.emplace_back(name, value);
        }
        return size * count;
    }

    // The scheme, host and port of a URL; empty when it does not parse.
    static std::string originOf(CURLU* url) {
        std::string origin;
        for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
            char* text = nullptr;
            if (curl_url_get(url, part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return {};
            origin += Ascii::lowered(text) + "|";
            curl_free(text);
        }
        return origin;
    }

    // Whether a redirect's Location, taken relative to the address being answered, stays on the
    // scheme, host and port of that address.
    static bool leadsToSameOrigin(CURL* easy, const std::string& location) {
        char* current = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) return false;
        std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> from(curl_url(), &curl_url_cleanup);
        std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> to(curl_url(), &curl_url_cleanup);
        // `to` is first set to the current URL, so a relative Location such as "/next" resolves
        // against it. Any parse failure counts as leaving the origin.
        if (!from || !to || curl_url_set(from.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
            curl_url_set(to.get(), CURLUPART_URL, current, 0) != CURLUE_OK ||
            curl_url_set(to.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
            return false;
        }
        const std::string origin = originOf(from.get());
        return !origin.empty() && origin == originOf(to.get());
    }

    std::unique_ptr<Transfer> prepare(Job job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        transfer->maxBody = options.maxBodyBytes;
        // A request's own limit can only lower the client's: client 10 MB with request 1 MB gives
        // 1 MB. A request limit of 0 keeps the client's.
        if (transfer->job.request.maxBodyBytes > 0)
            transfer->maxBody = std::min(transfer->maxBody, transfer->job.request.maxBodyBytes);
        CURL* easy = nullptr;
        if (spare.empty()) {
            easy = curl_easy_init();
        } else {
            easy = spare.back();
            spare.pop_back();
        }
        transfer->easy = easy;
        // The transfer comes back without a handle, and begin() turns that into an error.
        if (!easy) return transfer;
        const HttpRequest& request = transfer->job.request;

        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Nothing that began on https goes on over http.
        const bool secure = Ascii::schemeOf(request.url) == "https";
        // A request that began on https may only be redirected to https; one on http may go to
        // either.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        // Keeps libcurl from using signals for its timeouts, which is required when it runs on a
        // worker thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (request.freshConnection) curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        // The empty string asks libcurl to offer and decode every encoding it was built with.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // Seconds become whole milliseconds, truncated, so 2.5 s gives 2500 ms.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutSeconds * 1000));
        // The transfer is aborted once it stays below 1 byte per second for stallTimeoutSeconds.
        if (options.stallTimeoutSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeoutSeconds));
        }
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

        const bool signed_ = !request.awsSigV4.empty();
        // A signed request must not be replayed elsewhere.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, signed_ ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);

        switch (request.method) {
        case HttpRequest::Method::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
        case HttpRequest::Method::Post:
        case HttpRequest::Method::Put:
            if (request.multipart) {
                transfer->mime = curl_mime_init(easy);
                for (const auto& [name, value] : request.parts) {
                    curl_mimepart* part = curl_mime_addpart(transfer->mime);
                    curl_mime_name(part, name.c_str());
                    curl_mime_data(part, value.data(), value.size());
                }
                for (const auto& file : request.files) {
                    curl_mimepart* part = curl_mime_addpart(transfer->mime);
                    curl_mime_name(part, file.name.c_str());
                    curl_mime_filename(part, file.fileName.c_str());
                    if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
                    curl_mime_data(part, file.data.data(), file.data.size());
                }
                curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
            } else {
                // libcurl keeps only the pointer to the body. The body lives in the Transfer's
                // job, which outlasts the transfer and every retry of it.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            }
            // PUT sends its body the same way as POST, with only the method name replaced.
            if (request.method == HttpRequest::Method::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        }

        for (const auto& [name, value] : request.headers)
            transfer->headerList = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
        // No 100-continue round trip: many small servers never answer it.
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

        if (signed_) {
            // The signing spec, key id and secret go to libcurl, which signs the request with
            // them.
            curl_easy_setopt(easy, CURLOPT_AWS_SIGV4, request.awsSigV4.c_str());
            curl_easy_setopt(easy, CURLOPT_USERNAME, request.accessKeyId.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, request.secretKey.c_str());
        }
        return transfer;
    }

    // The request's worker hook, then the delivery.
    void conclude(Job& job, HttpOutcome outcome) {
        // The hook runs on the worker thread before delivery, and is skipped once stopping is set.
        if (job.request.onWorker && !isStopping()) job.request.onWorker(outcome);
        deliver(std::move(job.completion), std::move(outcome));
    }

    void begin(Job job) {
        if (job.preset) {
            auto error = std::move(job.preset);
            conclude(job, HttpOutcome{std::nullopt, std::move(error), {}});
            return;
        }
        auto transfer = prepare(std::move(job));
        if (!transfer->easy) {
            conclude(transfer->job,
                     HttpOutcome{std::nullopt, HttpError{HttpError::Kind::Other, "cannot create a transfer"}, {}});
            return;
        }
        if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            conclude(transfer->job,
                     HttpOutcome{std::nullopt, HttpError{HttpError::Kind::Other, "cannot start a transfer"}, {}});
            return;
        }
        active.push_back(std::move(transfer));
    }

    // tooLarge and redirectRefused override the kind taken from the curl code, since both show up
    // as write errors raised by the callbacks.
    static HttpError errorFor(CURLcode code, const Transfer& transfer) {
        HttpError error;
        error.message = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT: error.kind = HttpError::Kind::Timeout; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION: error.kind = HttpError::Kind::Connection; break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: error.kind = HttpError::Kind::Invalid; break;
        default: error.kind = HttpError::Kind::Other; break;
        }
        if (transfer.tooLarge) {
            error.kind = HttpError::Kind::TooLarge;
            error.message = "response body too large";
        }
        if (transfer.redirectRefused) {
            error.kind = HttpError::Kind::Invalid;
            error.message = "redirected away from the address asked";
        }
        return error;
    }

    // The handle goes back to the spares with every option back at its default (credentials
    // included); the transfer's form and header list go before it is reset.
    void recycle(std::unique_ptr<Transfer> transfer) {
        // At most kSpareHandles handles are kept. Any other handle, or a null one, is freed along
        // with its Transfer.
        if (!transfer->easy || spare.size() >= kSpareHandles) return;
        CURL* easy = std::exchange(transfer->easy, nullptr);
        transfer.reset();
        curl_easy_reset(easy);
        spare.push_back(easy);
    }

    void finish(CURL* easy, CURLcode code) {
        const auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == active.end()) return;
        Transfer& transfer = **it;

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Transport failures are retried, except aborts raised by the callbacks and bad URLs; 5xx
        // responses are retried too. With maxRetries 2 a request gets up to three attempts.
        // Re-adding the same handle restarts it with the same options, after the response and
        // error text are cleared.
        const bool retryable = (code != CURLE_OK && !transfer.tooLarge && !transfer.redirectRefused &&
                                code != CURLE_UNSUPPORTED_PROTOCOL &&
                                code != CURLE_URL_MALFORMAT) ||
                               (code == CURLE_OK && status >= 500);
        if (retryable && transfer.attempt < transfer.job.request.maxRetries) {
            curl_multi_remove_handle(multi, easy);
            ++transfer.attempt;
            transfer.response = HttpResponse{};
            transfer.errorText[0] = '\0';
            if (curl_multi_add_handle(multi, easy) == CURLM_OK) return;
        }

        HttpOutcome outcome;
        // Any final status, 4xx and 5xx included, is reported as a response, not as an error.
        if (code == CURLE_OK) {
            transfer.response.status = status;
            const char* type = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
            transfer.response.contentType = type ? type : "";
            outcome.response = std::move(transfer.response);
        } else {
            outcome.error = errorFor(code, transfer);
        }
        // The outcome is on its way before the handle is put away: that work is off the caller's path.
        std::unique_ptr<Transfer> done = std::move(*it);
        active.erase(it);
        conclude(done->job, std::move(outcome));
        // Removal comes after conclude(), and recycle() needs the handle out of the multi before
        // it resets it.
        curl_multi_remove_handle(multi, easy);
        recycle(std::move(done));
    }

    void run() {
        for (;;) {
            std::deque<Job> jobs;
            {
                std::unique_lock lock(mutex);
                // The worker parks only with nothing in flight; with active transfers it goes
                // straight on to libcurl.
                if (active.empty()) {
                    parked = true;
                    jobsArrived.wait(lock, [&] { return stopping || !pending.empty() || expecting; });
                    parked = false;
                }
                if (expecting) {
                    expecting = false;
                    // Awake while the request is made ready: wait for it without sleeping again.
                    const auto until = std::chrono::steady_clock::now() + kExpectedWithin;
                    while (pending.empty() && !stopping && std::chrono::steady_clock::now() < until) {
                        lock.unlock();
                        std::this_thread::yield();
                        lock.lock();
                    }
                }
                // Once stopping is set, pending jobs are not taken; abandonAll() clears them.
                if (!stopping) jobs.swap(pending);
            }
            // Because no jobs are taken once stopping is set, this exits on the first pass after
            // stop(), even with transfers still running.
            if (jobs.empty() && isStopping()) {
                abandonAll();
                return;
            }
            for (auto& job : jobs) begin(std::move(job));

            int running = 0;
            // perform() advances every transfer, and the message queue then lists the handles that
            // have finished.
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
            }
            {
                std::lock_guard lock(mutex);
                // Work arrived meanwhile, or nothing is left in flight: no waiting inside libcurl.
                if (stopping || !pending.empty() || active.empty()) continue;
                polling = true;
            }
            // Waits up to one second for socket activity or curl_multi_wakeup().
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            std::lock_guard lock(mutex);
            polling = false;
        }
    }
};

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient::HttpClient(Options options) : worker_(std::make_shared<Worker>(std::move(options))) {
    worker_->start();
}

// Stops the worker; completions that are not yet posted are dropped.
HttpClient::~HttpClient() { worker_->stop(); }

namespace {
std::mutex sharedMutex;
// The shared client lives in a function-local static and is guarded by sharedMutex.
std::shared_ptr<HttpClient>& sharedSlot() {
    static std::shared_ptr<HttpClient> slot;
    return slot;
}
}  // namespace

std::shared_ptr<HttpClient> HttpClient::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    // Created on first use; a later setShared() replaces it for future callers only.
    if (!slot) slot = std::make_shared<HttpClient>();
    return slot;
}

// Setting an empty pointer makes the next shared() create a fresh client.
void HttpClient::setShared(std::shared_ptr<HttpClient> client) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(client);
}

void HttpClient::send(HttpRequest request, HttpCompletion completion) {
    worker_->enqueue(Worker::Job{std::move(request), std::move(completion), std::nullopt});
}

// Only a hint that a request is coming: it changes how the worker waits, never what it sends.
void HttpClient::expectRequest() { worker_->expect(); }

// The error goes through the same queue as real requests, so its completion arrives on the same
// path.
void HttpClient::fail(HttpError error, HttpCompletion completion) {
    worker_->enqueue(Worker::Job{HttpRequest{}, std::move(completion), std::move(error)});
}

}  // namespace kits
