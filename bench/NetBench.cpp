// The request pipeline and reply mapping: building and signing a request through the gateway call,
// and parsing (with the nesting limit) and mapping a long list reply against a bare parse of the
// same text.

#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "net/FirmSettings.h"
#include "platform/kits/HttpClient.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The current settings are copied and only the signing key is changed before the copy is installed
// again. Every iteration therefore signs with one fixed key while the other settings stay as they
// were.
void useSigningKey() {
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.signingKey = "123456";
    zt::FirmSettings::setCurrent(settings);
}

void BM_BuildAndSignTenFieldRequest(benchmark::State& state) {
    useSigningKey();
    // Ten values signed: nine plain values and the signature type.
    for (auto _ : state) {
        const zt::GatewayCall call = zt::GatewayCall(zt::services::fillfullinfo)
                                         .value("phone", "13800000001")
                                         .value("password", "abc123")
                                         .value("type", "1")
                                         .value("user_id", "10024")
                                         .value("username", "张三")
                                         .value("idcard", "110101199003074258")
                                         .value("card_no", "6222020200112233445")
                                         .value("bankname", "中国工商银行");
        zt::Dictionary request = call.request();
        // d_type is added to the copy after request() has returned, so it reaches the encoded form
        // but not whatever request() computed from the call's values.
        request["d_type"] = "ios";
        // The timed work ends with the form body, with all of the request's fields
        // percent-encoded.
        std::string body = kits::HttpClient::formEncode(kits::HttpFields(request.begin(), request.end()));
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_BuildAndSignTenFieldRequest);

std::string chiphomeReply(int rows) {
    // Each row has eleven fields. Its picurl holds two addresses joined by ';', so the mapping
    // gets a list to split in every row.
    nlohmann::json result = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) {
        result.push_back({{"projectId", "P" + std::to_string(100000 + i)},
                          {"name", "海景公寓众筹第" + std::to_string(i) + "期"},
                          {"price", 1000 + i},
                          {"totalNum", 500},
                          {"saledNum", i % 500},
                          {"rate", "8.5%"},
                          {"status", std::to_string(1 + i % 5)},
                          {"activeStartDate", "2026-01-01"},
                          {"activeEndDate", "2026-12-31"},
                          {"picurl", "http://127.0.0.1:7771/pic/" + std::to_string(i) + ".png;http://127.0.0.1:7771/pic/x.png"},
                          {"remainingDays", 30}});
    }
    // The list sits under "result" inside the reply envelope, with status SUCCESS and hasMore
    // true.
    return nlohmann::json{{"status", "SUCCESS"}, {"message", "成功"}, {"message_desc", "成功"}, {"hasMore", true},
                          {"result", result}}
        .dump();
}

void BM_MapChiphomeReply(benchmark::State& state) {
    // The text is built once, outside the loop, so only parsing and mapping are timed.
    const std::string text = chiphomeReply(1000);
    for (auto _ : state) {
        // This times parseReply followed by the crowd-list mapping. The gap to
        // BM_ParseChiphomeReplyOnly is the mapping's cost plus whatever parseReply adds over a
        // bare parse.
        auto list = zt::URLDeal::shareURLDeal().getCrowdListWithJsonInfo(zt::parseReply(text));
        benchmark::DoNotOptimize(list);
    }
    // Both benchmarks report the same bytes per iteration, so their throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapChiphomeReply)->Unit(benchmark::kMicrosecond);

void BM_ParseChiphomeReplyOnly(benchmark::State& state) {
    const std::string text = chiphomeReply(1000);
    for (auto _ : state) {
        // A plain parse with no nesting limit and no mapping gives the baseline for the figure
        // above.
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseChiphomeReplyOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
