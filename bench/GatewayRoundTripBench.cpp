// A gateway round trip through the client against the same sandbox service posted by bare libcurl
// with the same body, side by side: each iteration makes one of each, alternately, so that both
// meet the same moments of the machine. Through the client a round trip is the whole path a screen
// takes (GatewayCall: build, sign, post through the HTTP client's worker, parse, map, back on the
// main loop); bare, it is curl_easy_perform on one reused handle with the same body and the same
// accepted encodings, reading the body.
// The client sends a signed request on a connection of its own, so that libcurl can never send it
// twice (kits::HttpRequest::freshConnection); the bare request of a signed call does the same, and
// its time on a kept connection is shown too, for what that rule costs.
// Counters: the medians client_ms and bare_ms, and ratio = client_ms / bare_ms (aim: at most 1.2);
// for a signed call also bare_kept_ms and ratio_kept = client_ms / bare_kept_ms.
//   - Signed: "morve.app.api.cancelorder" for an order that does not exist (refused; a short reply).
//   - List: "morve.app.api.chiphome", the home list's first page of 15 projects.
#include "bench/support/ScreenBench.h"
#include "net/FirmSettings.h"
#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/HttpClient.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

namespace {

zt::GatewayCall cancelUnknownOrder() {
    return zt::GatewayCall(zt::services::cancelorder)
        .value("orderNo", "BENCH-NO-SUCH-ORDER");
}

zt::GatewayCall homeListFirstPage() {
    return zt::GatewayCall(zt::services::chiphome)
        .value("pageStart", "1")
        .value("pageSize", "15");
}

// The body the client posts for the call: the request with "d_type", fields in ascending order.
std::string bodyOf(const zt::GatewayCall& call) {
    zt::Dictionary request = call.request();
    request["d_type"] = "ios";
    return kits::HttpClient::formEncode(kits::HttpFields(request.begin(), request.end()));
}

size_t keep(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

class BareCurl {
public:
    BareCurl(const std::string& url, const std::string& body, bool freshConnection)
        : handle_(curl_easy_init(), &curl_easy_cleanup), body_(body) {
        if (freshConnection) curl_easy_setopt(handle_.get(), CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle_.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_POSTFIELDS, body_.c_str());
        curl_easy_setopt(handle_.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
        curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, &reply_);
        curl_easy_setopt(handle_.get(), CURLOPT_NOPROXY, "*");
        // The encodings the client accepts, so that the sandbox answers both alike (it compresses a
        // text/html reply for a client that accepts it).
        curl_easy_setopt(handle_.get(), CURLOPT_ACCEPT_ENCODING, "");
    }
    // True for a 200 whose body says how the service judged it.
    bool post() {
        reply_.clear();
        long status = 0;
        return curl_easy_perform(handle_.get()) == CURLE_OK &&
               curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200 &&
               reply_.find("\"status\"") != std::string::npos;
    }

private:
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_;
    std::string body_;
    std::string reply_;
};

// One round trip through the client; true when the reply was mapped (succeeded or refused).
template <class Mapper>
bool throughClient(const zt::GatewayCall& call, Mapper mapper) {
    bool answered = false;
    bool failed = false;
    using Record = zt::detail::MappedRecord<Mapper>;
    const zt::GatewayTicket ticket = call.send(
        mapper, [&](const Record& record) {
            answered = true;
            benchmark::DoNotOptimize(&record);
        },
        [&](const Record& record, const std::string&) {
            answered = true;
            benchmark::DoNotOptimize(&record);
        },
        [&](const zt::GatewayError&) { failed = true; });
    fnd::RunLoop::main().runUntil([&] { return answered || failed; }, 10);
    return answered;
}

template <class Mapper>
void sideBySide(benchmark::State& state, zt::GatewayCall (*makeCall)(), Mapper mapper) {
    bench::ScreenBench screen;
    if (!screen.fixture().hasGateway()) {
        state.SkipWithError("no sandbox gateway");
        return;
    }
    const bool isSigned = makeCall().isSigned();
    const std::string url = kits::HttpClient::escapeUrl(zt::FirmSettings::current().gatewayEndpoint());
    BareCurl bare(url, bodyOf(makeCall()), isSigned);
    BareCurl kept(url, bodyOf(makeCall()), false);
    // Connections opened on both sides before the timing.
    if (!throughClient(makeCall(), mapper) || !bare.post() || !kept.post()) {
        state.SkipWithError("the sandbox gateway did not answer");
        return;
    }
    bench::Durations client;
    bench::Durations direct;
    bench::Durations directKept;
    bool ok = true;
    for (auto _ : state) {
        client.time([&] { ok = throughClient(makeCall(), mapper) && ok; });
        direct.time([&] { ok = bare.post() && ok; });
        if (isSigned) directKept.time([&] { ok = kept.post() && ok; });
    }
    if (!ok) state.SkipWithError("a round trip failed");
    state.counters["client_ms"] = client.medianMilliseconds();
    state.counters["bare_ms"] = direct.medianMilliseconds();
    state.counters["ratio"] = client.medianMilliseconds() / direct.medianMilliseconds();
    if (isSigned) {
        state.counters["bare_kept_ms"] = directKept.medianMilliseconds();
        state.counters["ratio_kept"] = client.medianMilliseconds() / directKept.medianMilliseconds();
    }
}

void BM_GatewayRoundTripSigned(benchmark::State& state) {
    sideBySide(state, &cancelUnknownOrder, &zt::URLDeal::getOrderQueryInfo);
}
void BM_GatewayRoundTripList(benchmark::State& state) {
    sideBySide(state, &homeListFirstPage, &zt::URLDeal::getCrowdListWithJsonInfo);
}

// An iteration is a pair of round trips; a fixed count keeps to one set-up of the sandbox.
BENCHMARK(BM_GatewayRoundTripSigned)->Iterations(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GatewayRoundTripList)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace
