// The sandbox gateway under 200 concurrent clients over loopback, each on a kept connection of its
// own (bare libcurl, one thread per client), all released at once:
//   - HomeList: "morve.app.api.chiphome", the home list's first page of 15 projects;
//   - Pay: "morve.app.api.pay" for one share of an open project, each order then cancelled
//     ("morve.app.api.cancelorder") so that the shares stay on offer; only the pays are timed.
// Counters: rps (requests answered per second of wall time, the cancels of Pay included), p50_ms and
// p99_ms of one request, and failed (transport failures or replies that are not 200 and JSON).
// The request loops are bounded: each client makes kRequestsPerClient requests and stops.
#include "net/GatewayCall.h"
#include "net/Money.h"
#include "net/Services.h"
#include "net/FirmSettings.h"
#include "sandbox/Gateway.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 200;
constexpr int kRequestsPerClient = 20;
constexpr const char* kSigningKey = "bench-signing-key";
constexpr const char* kBusinessId = "bus_1000000000000000001";
constexpr const char* kVerifiedUserId = "10000001";

// libcurl write callback. It appends each chunk of the reply body to the std::string given as
// CURLOPT_WRITEDATA. Returning the full size*count tells libcurl that every byte was taken; any
// other count would abort the transfer.
size_t keep(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

// Builds an application/x-www-form-urlencoded body from the call's fields plus d_type=ios. Fields
// are joined with '&' in the dictionary's iteration order. Each value is escaped with
// curl_easy_escape, but names are used as they are.
std::string formOf(const zt::GatewayCall& call) {
    zt::Dictionary request = call.request();
    request["d_type"] = "ios";
    std::string body;
    for (const auto& [name, value] : request) {
        char* escaped = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
        body += (body.empty() ? "" : "&") + name + "=" + escaped;
        curl_free(escaped);
    }
    return body;
}

// One client: a libcurl handle whose connection is kept from request to request.
class Client {
public:
    // handle_ owns the easy handle and frees it with curl_easy_cleanup. Reusing one handle for
    // every post is what keeps the connection from request to request.
    explicit Client(std::string url) : handle_(curl_easy_init(), &curl_easy_cleanup), url_(std::move(url)) {
        curl_easy_setopt(handle_.get(), CURLOPT_URL, url_.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, &reply_);
        // "*" bypasses any proxy set in the environment, so requests go straight to loopback.
        curl_easy_setopt(handle_.get(), CURLOPT_NOPROXY, "*");
        // An empty string offers every encoding libcurl supports and has it decode the reply
        // before keep sees it.
        curl_easy_setopt(handle_.get(), CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle_.get(), CURLOPT_TIMEOUT, 60L);
        // Stops libcurl from using signals for timeouts, which multithreaded use requires.
        curl_easy_setopt(handle_.get(), CURLOPT_NOSIGNAL, 1L);
    }
    // The reply, or null for a failure.
    nlohmann::json post(const std::string& body) {
        reply_.clear();
        // libcurl does not copy POSTFIELDS, so body must outlive curl_easy_perform. The caller's
        // string does.
        curl_easy_setopt(handle_.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        long status = 0;
        if (curl_easy_perform(handle_.get()) != CURLE_OK ||
            curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            return nullptr;
        }
        // A reply that is 200 but not JSON also comes back as null, so callers see transport,
        // status and parse failures alike.
        auto json = nlohmann::json::parse(reply_, nullptr, false);
        return json.is_discarded() ? nlohmann::json() : json;
    }

private:
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_;
    std::string url_;
    std::string reply_;
};

struct OpenProject {
    std::string id;
    std::int64_t price = 0;
};

// Gives the process-wide settings and the sandbox the same signing key and business id, then
// starts the sandbox. A failed start throws, so neither benchmark runs against a gateway that is
// down.
struct Gateway {
    Gateway() {
        zt::FirmSettings settings;
        settings.signingKey = kSigningKey;
        settings.businessId = kBusinessId;
        zt::FirmSettings::setCurrent(settings);
        sandbox::Options options;
        options.gatewayPort = 0;
        options.invitePagePort = -1;
        options.signingKey = kSigningKey;
        options.businessId = kBusinessId;
        gateway = std::make_unique<sandbox::Gateway>(options);
        if (!gateway->start()) throw std::runtime_error("the sandbox did not start");
    }
    std::unique_ptr<sandbox::Gateway> gateway;
};

// The first page of the home list with size entries; the load test asks for 15, the project scan
// for 60.
zt::GatewayCall homeList(int size) {
    return zt::GatewayCall(zt::services::chiphome)
        .value("pageStart", "1")
        .value("pageSize", std::to_string(size));
}

// Open projects with shares enough left for the clients that share them.
std::vector<OpenProject> openProjects(const std::string& endpoint) {
    Client client(endpoint);
    // One request on a connection of its own, made before any timing starts.
    const auto list = client.post(formOf(homeList(60)));
    std::vector<OpenProject> out;
    if (!list.is_object() || !list["result"].is_array()) return out;
    for (const auto& p : list["result"]) {
        const auto text = [&](const char* key) { return p.contains(key) ? p[key].get<std::string>() : ""; };
        // Keeps only projects whose status is "3" and whose totalNum and saledNum are both
        // present.
        if (text("status") != "3" || text("totalNum").empty() || text("saledNum").empty()) continue;
        // Example: totalNum 100 and saledNum 85 leave 15 shares, so the project is skipped. 20 or
        // more left keeps it.
        if (std::stoll(text("totalNum")) - std::stoll(text("saledNum")) < 20) continue;
        out.push_back({text("projectId"), std::stoll(text("price"))});
    }
    return out;
}

// Runs `work(client index, curl client, record)` on kClients threads released together; `record`
// takes one timed request's seconds and whether it was answered.
template <typename Work>
void runClients(benchmark::State& state, const std::string& endpoint, Work work) {
    // One latency vector per client, each written only by its own thread, so pushes need no lock.
    // failed and answered are shared, so they are atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failed{0}, answered{0};
    std::mutex mutex;
    std::condition_variable go;
    bool released = false;
    int ready = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // Each thread builds its Client, counts itself ready, then blocks until released. Handle
        // setup and thread start are kept out of the timed window.
        threads.emplace_back([&, i] {
            Client client(endpoint);
            {
                std::unique_lock lock(mutex);
                ++ready;
                go.notify_all();
                go.wait(lock, [&] { return released; });
            }
            work(i, client, [&, i](double seconds, bool ok) {
                latencies[static_cast<std::size_t>(i)].push_back(seconds);
                if (!ok) failed++;
            }, answered);
        });
    }
    {
        std::unique_lock lock(mutex);
        // The clock starts only once all kClients threads wait. released is set under the lock, so
        // no thread can miss the notify.
        go.wait(lock, [&] { return ready == kClients; });
    }
    const auto start = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    go.notify_all();
    for (auto& t : threads) t.join();
    // Wall time runs from the release to the last join, so it includes the slowest client's tail.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Picks the sorted sample at index q*(n-1), truncated. With 4000 samples, p50 is index 1999
    // and p99 is index 3959. With none, both are 0.
    const auto at = [&](double q) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))]; };
    // With UseManualTime this wall time is the iteration time reported.
    state.SetIterationTime(wall);
    // Counts every answered request, including untimed cancels, so Pay's rps covers pays and
    // cancels.
    state.counters["rps"] = answered.load() / wall;
    state.counters["p50_ms"] = at(0.50) * 1000;
    state.counters["p99_ms"] = at(0.99) * 1000;
    state.counters["failed"] = failed.load();
}

template <typename Request>
bool timed(Client& client, const std::string& body, Request&& record, nlohmann::json* reply,
           std::atomic<int>& answered) {
    const auto begin = std::chrono::steady_clock::now();
    nlohmann::json json = client.post(body);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Any JSON object with a "status" field counts as answered, whatever the status says. Other
    // replies count as failed.
    const bool ok = json.is_object() && json.contains("status");
    if (ok) answered++;
    record(seconds, ok);
    // The reply is moved out only after record, so the caller can read a refused or successful
    // pay.
    if (reply) *reply = std::move(json);
    return ok;
}

void BM_HomeList(benchmark::State& state) {
    Gateway gateway;
    const std::string endpoint = gateway.gateway->endpoint();
    const std::string body = formOf(homeList(15));
    for (auto _ : state) {
        runClients(state, endpoint, [&](int, Client& client, auto record, std::atomic<int>& answered) {
            // 200 clients times kRequestsPerClient gives 4000 timed requests.
            for (int r = 0; r < kRequestsPerClient; ++r) timed(client, body, record, nullptr, answered);
        });
    }
}

void BM_Pay(benchmark::State& state) {
    Gateway gateway;
    const std::string endpoint = gateway.gateway->endpoint();
    const auto projects = openProjects(endpoint);
    if (projects.empty()) {
        state.SkipWithError("no open project with shares left");
        return;
    }
    std::atomic<int> refused{0};
    for (auto _ : state) {
        runClients(state, endpoint, [&](int i, Client& client, auto record, std::atomic<int>& answered) {
            // Clients are spread over the open projects round-robin. With 3 projects, client 7
            // pays into project 1.
            const OpenProject& project = projects[static_cast<std::size_t>(i) % projects.size()];
            const std::string pay = formOf(zt::GatewayCall(zt::services::pay)
                                               .value("chip_id", project.id)
                                               .value("chip_userid", kVerifiedUserId)
                                               .value("chip_num", "1")
                                               .value("pay_amt", zt::Money::fromCents(project.price * 100).format())
                                               .value("pay_type", "1")
                                               .value("chip_currency", "CNY"));
            // Half of kRequestsPerClient pays, because each successful pay is followed by a
            // cancel, keeping each client at most kRequestsPerClient posts.
            for (int r = 0; r < kRequestsPerClient / 2; ++r) {
                nlohmann::json reply;
                if (!timed(client, pay, record, &reply, answered)) continue;
                // A pay that is answered but not SUCCESS is counted as refused, not failed, and
                // has no order to cancel.
                if (reply.value("status", "") != "SUCCESS") {
                    refused++;
                    continue;
                }
                const std::string cancel = formOf(zt::GatewayCall(zt::services::cancelorder)
                                                      .value("orderNo", reply.value("orderNo", "")));
                // The cancel is neither timed nor recorded. It adds to answered only when its
                // reply is a JSON object.
                if (client.post(cancel).is_object()) answered++;
            }
        });
    }
    state.counters["refused"] = refused.load();
}

}  // namespace

// One iteration only, since each run starts a sandbox and 200 threads. Manual time makes the
// report the release-to-join wall time.
BENCHMARK(BM_HomeList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
