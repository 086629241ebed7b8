// The older investment-records screens: "morve.app.api.phone.payrecord" (the user's records under
// "user_chip_list", its status in lower case as that gateway wrote it) and
// "morve.app.api.payrecord" (the same records under "results", for "user_id" and the business id).
// Both take their values as they are, not field-encoded.
//
// Sample data: the verified user has five records, three in progress and two settled; the other
// user has none.

#include "sandbox/Checks.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Money.h"
#include "net/Services.h"

#include <array>
#include <string>

namespace sandbox {

namespace {

// The sequence number `seq` is an INTEGER PRIMARY KEY, so SQLite assigns it on insert; `records`
// later reports it as the record's id and uses it to break ties on the date.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS pay_records (
  seq INTEGER PRIMARY KEY, user_id TEXT NOT NULL, name TEXT NOT NULL, amount_cents INTEGER NOT NULL,
  income_type TEXT NOT NULL, buy_num INTEGER NOT NULL, buy_date TEXT NOT NULL, begin_date TEXT NOT NULL,
  end_date TEXT NOT NULL, rate TEXT NOT NULL, status TEXT NOT NULL);
)SQL";

// Builds one JSON object per stored record of `userId`, newest purchase first. Records bought at
// the same moment are ordered by the higher `seq`, so the later insert comes first. Integers are
// sent as decimal strings, and the amount goes from cents through `Money` formatting.
Json records(ServiceContext& ctx, const std::string& userId) {
    auto rows = ctx.db.prepare("SELECT * FROM pay_records WHERE user_id = :user_id ORDER BY buy_date DESC, seq DESC");
    rows.bind(":user_id", userId);
    Json list = Json::array();
    while (rows.step()) {
        list.push_back({
            {"user_chip_id", std::to_string(rows.integer("seq"))},
            {"user_chip_name", rows.text("name")},
            {"user_chip_amount_original", zt::Money::fromCents(rows.integer("amount_cents")).format()},
            {"user_chip_income_type", rows.text("income_type")},
            {"user_chip_buy_num", std::to_string(rows.integer("buy_num"))},
            {"user_chip_buy_date", rows.text("buy_date")},
            {"chip_beginDate", rows.text("begin_date")},
            {"chip_EndDate", rows.text("end_date")},
            {"chip_income_rate", rows.text("rate")},
            {"user_chip_status", rows.text("status")},
        });
    }
    return list;
}

Json phonePayRecord(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    // An empty id is refused before it reaches the database lookup, so no blank key ever matches a
    // row.
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    Json reply = success("查询成功");
    // This gateway reports success a second time in its own `status` field, next to what `success`
    // already sets.
    reply["status"] = "success";
    reply["user_chip_list"] = records(ctx, userId);
    return reply;
}

Json payRecord(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    // Only whether a business id is present is checked. Its value plays no part in choosing the
    // records.
    if (request.value("businessid").empty()) return refusal("商户号不正确");
    Json reply = success("查询成功");
    reply["results"] = records(ctx, userId);
    return reply;
}

// Seeds only the verified user, which leaves every other user with an empty list.
void seedRecords(Database& db, double now) {
    struct Sample {
        const char* name;
        std::int64_t cents;
        const char* incomeType;
        int num;
        int daysAgo;
        const char* rate;
        const char* status;
    };
    // For example, 40 days ago gives a start 33 days ago and an end 332 days ahead. The status "2"
    // rows, at 400 and 500 days, ended 28 and 128 days ago.
    static constexpr std::array<Sample, 5> kSamples{{
        {"桐乡花园3号楼-1期", 1000000, "1", 10, 40, "8.00", "1"},
        {"滨江公寓A座-2期", 300000, "2", 3, 75, "7.20", "1"},
        {"紫金港商铺-1期", 550000, "1", 5, 120, "9.00", "1"},
        {"西湖山居别墅-1期", 500000, "2", 5, 400, "8.00", "2"},
        {"良渚文化村-1期", 200000, "1", 2, 500, "6.50", "2"},
    }};
    for (const Sample& s : kSamples) {
        // Each purchase falls `daysAgo` whole days before `now`. The term begins 7 days after
        // purchase and ends 372 days after it, and only the date part (the first ten characters)
        // is kept.
        const double bought = now - 86400.0 * s.daysAgo;
        db.prepare(
              "INSERT INTO pay_records (user_id, name, amount_cents, income_type, buy_num, buy_date, begin_date, "
              "end_date, rate, status) VALUES (:user_id, :name, :cents, :income_type, :num, :buy_date, :begin_date, "
              ":end_date, :rate, :status)")
            .bind(":user_id", kVerifiedUser.userId)
            .bind(":name", s.name)
            .bind(":cents", s.cents)
            .bind(":income_type", s.incomeType)
            .bind(":num", s.num)
            .bind(":buy_date", chinaDateTime(bought))
            .bind(":begin_date", chinaDateTime(bought + 86400.0 * 7).substr(0, 10))
            .bind(":end_date", chinaDateTime(bought + 86400.0 * 372).substr(0, 10))
            .bind(":rate", s.rate)
            .bind(":status", s.status)
            .run();
    }
}

}  // namespace

const ServiceModule& recordServices() {
    namespace svc = zt::services;
    // Built once on the first call. Every later call returns the same module.
    static const ServiceModule module{
        .name = "records",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::phonePayrecord, .handler = phonePayRecord},
                {.service = &svc::payrecord, .handler = payRecord},
            },
        .seedSteps = {{.number = 1, .what = "the verified sample user's five records", .run = seedRecords}},
    };
    return module;
}

}  // namespace sandbox
