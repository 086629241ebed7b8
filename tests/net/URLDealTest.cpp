/*
 * Checks how gateway replies become records. fillByKey copies each declared key of a JSON object
 * into a model's optional text fields, parseReply reads reply text under a nesting limit, and the
 * shared URLDeal maps whole replies into typed records. Each test builds small replies, runs them
 * through one of these paths and compares the results field by field. Every test makes fresh
 * models, so no values carry over between tests.
 */
#include "net/CrowdDetailInfoModel.h"
#include "net/URLDeal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using nlohmann::json;
using zt::Text;
using zt::URLDeal;

namespace {

// Every mapping call goes through this const reference to the one shared instance, so each URLDeal
// method used here must be callable on a const object.
const URLDeal& deal() { return URLDeal::shareURLDeal(); }

// An absent status counts as failure. Otherwise the text is upper-cased byte by byte, so "success"
// passes like "SUCCESS". The unsigned char cast keeps std::toupper within the values it accepts,
// since UTF-8 bytes held in a plain char may be negative.
bool isSuccess(const Text& status) {
    if (!status) return false;
    std::string upper = *status;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "SUCCESS";
}

}  // namespace

// Each JSON kind of scalar is expected to give a text. Integers keep every digit, floats take
// their shortest form (3.0 gives "3", 2.5e-7 gives "2.5e-07") and booleans give "1" or "0". Null,
// lists and objects give no text at all, while an empty string stays an empty text.
TEST(KeyRule, ScalarValuesBecomeTheirText) {
    struct Case {
        const char* reply;  // the value of "price"
        Text expected;
    };
    const Case cases[] = {
        {R"("12.50")", "12.50"},
        {"7", "7"},
        {"-3", "-3"},
        {"0.1", "0.1"},
        {"3.0", "3"},
        {"2.5e-7", "2.5e-07"},
        {"18446744073709551615", "18446744073709551615"},
        {"true", "1"},
        {"false", "0"},
        {"null", std::nullopt},
        {R"(["a","b"])", std::nullopt},  // a list where a text belongs
        {R"({"a":1})", std::nullopt},
        {R"("")", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        zt::CrowdDetailInfoModel project;
        // Builds a one-key reply, for example {"price":3.0}, and fills a fresh model each time.
        zt::fillByKey(project, json::parse(std::string(R"({"price":)") + c.reply + "}"));
        EXPECT_EQ(project.price, c.expected);
    }
}

// Keys match exactly. A number such as user_id 1024 becomes "1024", and nickname, which the reply
// lacks, stays without text.
TEST(KeyRule, DeclaredKeysFillExactlyAndOthersAreDropped) {
    const auto login = deal().getLoginWithJsonInfo(json::parse(R"({
        "status":"SUCCESS","message":"ok","message_desc":null,"user_id":1024,
        "userStatus":"0","token":"abc","timestamp":1700000000,"UserStatus":"1","picurl":""})"));
    EXPECT_EQ(login.status, "SUCCESS");
    EXPECT_EQ(login.message, "ok");
    EXPECT_EQ(login.message_desc, std::nullopt);  // null leaves the field without text
    EXPECT_EQ(login.user_id, "1024");
    EXPECT_EQ(login.userStatus, "0");              // the case-different key is not the field
    EXPECT_EQ(login.picurl, std::string());        // empty differs from absent
    EXPECT_EQ(login.nickname, std::nullopt);
}

// A second fill overwrites only the keys its reply carries. payUrl, absent the second time, keeps
// the first value, and since it is a text that holds JSON it stays text rather than being parsed.
TEST(KeyRule, FillingAgainKeepsFieldsTheReplyLacks) {
    zt::PayModel pay;
    zt::fillByKey(pay, json::parse(R"({"status":"SUCCESS","payUrl":"{\"a\":1}","orderNo":"N1"})"));
    zt::fillByKey(pay, json::parse(R"({"status":"FAIL","orderNo":"N2"})"));
    EXPECT_EQ(pay.payUrl, R"({"a":1})");
    EXPECT_EQ(pay.orderNo, "N2");
    EXPECT_EQ(pay.status, "FAIL");
}

// parseReply accepts up to zt::maxReplyDepth levels of objects or lists and marks anything deeper
// as discarded. For example, depth 3 gives {"a":{"a":{"a":1}}} for objects and [[[1]]] for lists.
TEST(KeyRule, RepliesNestedDeeperThanTheLimitAreRefused) {
    // Objects and lists alike, `depth` levels in all, closed properly.
    auto nested = [](std::size_t depth, bool objects) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += objects ? R"({"a":)" : "[";
        text += "1";
        for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
        return text;
    };
    struct Case {
        std::size_t depth;
        bool objects;
        bool parsed;
    };
    // Both kinds are tried at the limit and one past it, and 100000 levels must be refused as
    // well.
    const Case cases[] = {{1, true, true},      {zt::maxReplyDepth, true, true},   {zt::maxReplyDepth, false, true},
                          {zt::maxReplyDepth + 1, true, false}, {zt::maxReplyDepth + 1, false, false},
                          {100000, false, false}, {100000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + (c.objects ? " objects" : " lists"));
        const json reply = zt::parseReply(nested(c.depth, c.objects));
        EXPECT_EQ(!reply.is_discarded(), c.parsed);
        if (c.parsed) {
            // What a mapper and a log line do with a reply: copy it and print it.
            const json copy = reply;
            // Copying and dumping both walk the whole tree, so a reply at the limit must survive
            // both and print back as the exact text it came from.
            EXPECT_EQ(copy.dump(), nested(c.depth, c.objects));
        }
    }
    // Within the limit the parse is the library's own: duplicate keys keep the last value.
    EXPECT_EQ(zt::parseReply(R"({"a":1,"a":[2,{"b":null}],"c":"x"})"), json::parse(R"({"a":[2,{"b":null}],"c":"x"})"));
}

namespace {

// The same value with the same kinds throughout (json's == takes 5 and 5u, or 1 and 1.0, alike).
bool sameValue(const json& a, const json& b) {
    // type() separates signed, unsigned and floating numbers, so 5 against 5u fails here before ==
    // is ever reached.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // The library's default objects are sorted maps, so two equal objects iterate their keys
        // in the same order and can be walked pair by pair.
        for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key() || !sameValue(*it, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

// parseReply must refuse exactly the texts that a non-throwing json::parse refuses, and must yield
// the same kinds of value. For example, 18446744073709551616, one past the 64-bit unsigned range,
// comes back from the library as a floating number, so parseReply must return a floating number
// too.
TEST(KeyRule, RepliesParseAsTheLibraryParsesThem) {
    const char* const texts[] = {
        R"({"status":"SUCCESS","result":[{"projectId":"20260046","price":5000,"rate":8.5,"ok":true,"none":null}]})",
        R"([0, 7, -3, 9223372036854775807, -9223372036854775808, 18446744073709551615])",
        R"([18446744073709551616, -9223372036854775809, 1e2, 2.5e-7, -0.0, 0.1e-400, 3.0])",  // past 64 bits
        R"({"b":1,"a":2,"b":{"c":[]},"":""})",
        R"(["\u0000x", "\u00e9", "\ud83d\ude00", "中文 \"quoted\" \\ \/ \b\f\n\r\t", "ascii"])",
        R"("top-level text")", "42", "true", " null ", "{}", "[]",
        // Not JSON: refused either way.
        "", " ", "01", "1.", "[1,]", R"({"a":1,})", "tru", R"("\ud800")", R"("\x")", "1 2", "1e400", "\"a\tb\"",
        // Taken either way: a byte-order mark before the value.
        "\xEF\xBB\xBF{\"bom\":1}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // With no callback and exceptions off, bad text yields a discarded value instead of a
        // throw.
        const json expected = json::parse(text, nullptr, false);
        const json reply = zt::parseReply(text);
        EXPECT_EQ(reply.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            EXPECT_TRUE(sameValue(reply, expected)) << reply.dump();
        }
    }
}

// Any reply that is not an object, whether null, a list, a text, a number or a failed parse, must
// leave the record with no status and an empty result list. The same holds for a megabyte of
// unclosed brackets.
TEST(URLDeal, RepliesThatAreNotObjectsFillNothing) {
    const json replies[] = {
        json(),                                         // no reply (empty body)
        json::array({1, 2}),
        json("SUCCESS"),
        json(3),
        zt::parseReply("<html>not json</html>"),
        zt::parseReply(""),
        zt::parseReply(std::string(1 << 20, '[')),      // megabytes of nesting, never closed
    };
    for (const auto& reply : replies) {
        const auto list = deal().getCrowdListWithJsonInfo(reply);
        EXPECT_EQ(list.status, std::nullopt);
        EXPECT_TRUE(list.result.is_array());
        EXPECT_TRUE(list.result.empty());
        EXPECT_FALSE(isSuccess(deal().getLoginWithJsonInfo(reply).status));
    }
}

// banks must come out as a list in every case. A missing key, null, a text or a single object
// gives no rows, and a real list gives one row per element, even when an element lacks some keys.
TEST(URLDeal, PreparedListsStayListsWhateverTheReplyHolds) {
    struct Case {
        const char* reply;
        std::size_t rows;
    };
    const Case cases[] = {
        {R"({"status":"SUCCESS"})", 0},
        {R"({"status":"SUCCESS","banks":null})", 0},
        {R"({"status":"SUCCESS","banks":"none"})", 0},
        {R"({"status":"SUCCESS","banks":{"bank_code":"ICBC"}})", 0},
        {R"({"status":"SUCCESS","banks":[{"bank_code":"ICBC","bank_name":"工商银行"},{"bank_code":"CCB"}]})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto reply = json::parse(c.reply);
        const auto support = deal().getSupportBandListInfo(reply);
        const auto band = deal().getBandListInfo(reply);
        ASSERT_TRUE(support.banks.is_array());
        ASSERT_TRUE(band.banks.is_array());
        EXPECT_EQ(support.banks.size(), c.rows);
        EXPECT_EQ(band.banks.size(), c.rows);
        // A reply handed over to be taken apart gives the same record as one kept by the caller.
        json handedOver = reply;
        // The moving overload may take the reply apart, yet its banks and status must match those
        // made from a copy.
        const auto taken = deal().getSupportBandListInfo(std::move(handedOver));
        EXPECT_EQ(taken.banks, support.banks);
        EXPECT_EQ(taken.status, support.status);
    }
    EXPECT_TRUE(deal().getHomeInformationInfo(json::object()).chip_list.is_array());
    EXPECT_TRUE(deal().getCrowdPersonInformationWithJsonInfo(json::object()).result.is_array());
    EXPECT_TRUE(deal().getCrowdListWithJsonInfo(json::object()).result.is_array());
}

// Rows keep their positions. The element that is not an object becomes an empty record instead of
// being skipped, so c3 stays at index 2. Numbers inside rows become text, for example 0.08 gives
// "0.08".
TEST(URLDeal, NestedListsBecomeRecordsInOrder) {
    const auto records = deal().getInvestmentRecordInfo(json::parse(R"({
        "status":"success",
        "user_chip_list":[
            {"user_chip_id":"c1","user_chip_buy_num":3,"extra":"x"},
            "not a row",
            {"user_chip_id":"c3","chip_income_rate":0.08}]})"));
    ASSERT_EQ(records.user_chip_list.size(), 3u);
    EXPECT_EQ(records.user_chip_list[0].user_chip_id, "c1");
    EXPECT_EQ(records.user_chip_list[0].user_chip_buy_num, "3");
    EXPECT_EQ(records.user_chip_list[1].user_chip_id, std::nullopt);
    EXPECT_EQ(records.user_chip_list[2].user_chip_id, "c3");
    EXPECT_EQ(records.user_chip_list[2].chip_income_rate, "0.08");
    EXPECT_TRUE(isSuccess(records.status));

    // picture_url_list keeps its elements as raw JSON of any kind, while each record_list element
    // is mapped into a record.
    const auto chip = deal().getChipInformationInfo(json::parse(R"({
        "picture_url_list":["http://p/1.png",{"url":"x"}],
        "record_list":[{"last_bank_short":"ICBC","last_bank_card":"6222"},{"last_bank_short":"CCB"}],
        "buy_number":12})"));
    ASSERT_EQ(chip.picture_url_list.size(), 2u);
    EXPECT_EQ(chip.picture_url_list[1], json::parse(R"({"url":"x"})"));  // elements kept as they are
    ASSERT_EQ(chip.record_list.size(), 2u);
    EXPECT_EQ(chip.record_list[0].last_bank_card, "6222");
    EXPECT_EQ(chip.record_list[1].last_bank_short, "CCB");
    EXPECT_EQ(chip.buy_number, "12");

    EXPECT_TRUE(deal().getInvestmentRecordInfo(json::object()).user_chip_list.empty());
    EXPECT_TRUE(deal().getChipInformationInfo(json::parse(R"({"record_list":null})")).record_list.empty());
}

// result stays as JSON for a later fillByKey. Its inner status of 3 belongs to the project, where
// it becomes "3", and is separate from the reply's own status.
TEST(URLDeal, DetailResultIsAnObjectOrNothing) {
    const auto detail = deal().getCrowdDetailInforWithJsonInfo(json::parse(R"({
        "status":"SUCCESS","result":{"projectId":"p9","price":100,"status":3,"foo":"bar"}})"));
    ASSERT_TRUE(detail.result.is_object());
    zt::CrowdDetailInfoModel project;
    zt::fillByKey(project, detail.result);
    EXPECT_EQ(project.projectId, "p9");
    EXPECT_EQ(project.price, "100");
    EXPECT_EQ(project.status, "3");

    // A result that is null, a list, a text or missing comes back as null, and filling a model
    // from null sets no field.
    for (const char* reply : {R"({"result":null})", R"({"result":[1]})", R"({"result":"x"})", "{}"}) {
        const auto empty = deal().getCrowdDetailInforWithJsonInfo(json::parse(reply));
        EXPECT_TRUE(empty.result.is_null()) << reply;
        zt::CrowdDetailInfoModel none;
        zt::fillByKey(none, empty.result);
        EXPECT_EQ(none.projectId, std::nullopt);
    }
}

// One reply feeds several mappers, and each picks only the keys it declares. The numeric status
// 200 becomes "200", which isSuccess rejects, and true becomes "1".
TEST(URLDeal, StatusAndNumbersOfEveryKindOfReply) {
    const auto reply = json::parse(R"({"status":200,"message":"m","message_desc":null,
        "verifyCode":123456,"user_pic_url":"http://p/h.png","crowd_amt":1500.5,"hasMore":true})");
    EXPECT_EQ(deal().smsModelWithJson(reply).verifyCode, "123456");
    EXPECT_EQ(deal().smsModelWithJson(reply).status, "200");
    EXPECT_EQ(deal().getPersonCenterInformationWithJsonInfo(reply).user_pic_url, "http://p/h.png");
    EXPECT_EQ(deal().getMyAccountInfo(reply).crowd_amt, "1500.5");
    EXPECT_EQ(deal().getCrowdListWithJsonInfo(reply).hasMore, "1");
    EXPECT_EQ(deal().alterModelWithJson(reply).message_desc, std::nullopt);
    EXPECT_EQ(deal().getDiscriptionWithJsonInfo(json::parse(R"({"skuScore":4.5,"name":"海景房"})")).skuScore, "4.5");
    EXPECT_FALSE(isSuccess(deal().getForgetWithJsonInfo(reply).status));
    for (const char* status : {"SUCCESS", "success", "Success"})
        EXPECT_TRUE(isSuccess(deal().registeredModelWithJson(json{{"status", status}}).status)) << status;
    EXPECT_FALSE(isSuccess(deal().registeredModelWithJson(json{{"status", "FAIL"}}).status));
}
