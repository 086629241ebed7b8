// Holdings: "morve.app.api.q7mychips", the shares a user holds, one holding per project in which
// the user has successful supports (their shares summed), newest purchase first, in pages.
//
// Sample data: the verified sample user made one support in each of 33 projects that sold shares
// (open, fully raised or paid back): the earliest successful support of each becomes his, so the
// projects' figures stay as they were. His supports include the project without pictures, and
// the reply writes the buyNum of his newest holding as a JSON number, as the live gateway does for
// some records. He also made one support whose payment failed, which holds nothing. The other
// sample user holds nothing.

#include "sandbox/Paging.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Services.h"

#include <optional>
#include <string>

namespace sandbox {

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS holding_numeric_buy_num (
  user_id TEXT NOT NULL, project_id TEXT NOT NULL, PRIMARY KEY (user_id, project_id));
)SQL";

constexpr int kDefaultPageSize = 30;

constexpr const char* kVerifiedUserId = kVerifiedUser.userId;
constexpr int kSampleHoldings = 33;

Json myChips(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");

    auto rows = ctx.db.prepare(
        "SELECT p.project_id AS project_id, p.name AS name, p.picurl AS picurl, p.price AS price, p.rate AS rate, "
        "SUM(s.num) AS buy_num, MAX(s.create_date) AS last_date, "
        "(n.project_id IS NOT NULL) AS numeric_buy_num "
        "FROM supports s JOIN projects p ON p.project_id = s.project_id "
        "LEFT JOIN holding_numeric_buy_num n ON n.user_id = s.user_id AND n.project_id = s.project_id "
        "WHERE s.user_id = :user_id AND s.status = '1' "
        "GROUP BY p.project_id ORDER BY last_date DESC, p.project_id DESC LIMIT :limit OFFSET :offset");
    rows.bind(":user_id", userId).bind(":limit", page->size).bind(":offset", page->offset());

    Json result = Json::array();
    while (rows.step()) {
        const std::int64_t shares = rows.integer("buy_num");
        Json holding;
        const std::string pictures = ctx.pictureList(rows.text("picurl"));
        if (!pictures.empty()) holding["picUrl"] = pictures;
        holding["name"] = rows.text("name");
        if (rows.integer("numeric_buy_num") != 0) {
            holding["buyNum"] = shares;
        } else {
            holding["buyNum"] = std::to_string(shares);
        }
        holding["price"] = std::to_string(shares * rows.integer("price"));
        holding["date"] = rows.text("last_date");
        holding["rate"] = rows.text("rate");
        holding["status"] = "1";
        holding["personalChipId"] = userId + "-" + rows.text("project_id");
        result.push_back(std::move(holding));
    }
    Json reply = success("查询成功");
    reply["result"] = std::move(result);
    return reply;
}

void seedHoldings(Database& db, double) {
    // The projects that sold shares, those without pictures first, then the newest.
    auto projects = db.prepare(
        "SELECT project_id FROM projects WHERE status IN ('3', '4', '5') AND "
        "EXISTS (SELECT 1 FROM supports s WHERE s.project_id = projects.project_id AND s.status = '1') "
        "ORDER BY (COALESCE(picurl, '') = '') DESC, seq DESC LIMIT :count");
    projects.bind(":count", kSampleHoldings);
    while (projects.step()) {
        db.prepare(
              "UPDATE supports SET user_id = :user_id, phone = (SELECT phone FROM users WHERE user_id = :user_id) "
              "WHERE id = (SELECT MIN(id) FROM supports WHERE project_id = :project_id AND status = '1')")
            .bind(":user_id", kVerifiedUserId)
            .bind(":project_id", projects.text("project_id"))
            .run();
    }
    // A payment that failed, in a project he holds nothing of.
    db.prepare(
          "UPDATE supports SET user_id = :user_id, phone = (SELECT phone FROM users WHERE user_id = :user_id) "
          "WHERE id = (SELECT MIN(id) FROM supports WHERE status = '2' AND project_id NOT IN "
          "(SELECT project_id FROM supports WHERE user_id = :user_id))")
        .bind(":user_id", kVerifiedUserId)
        .run();
    // His newest holding.
    db.prepare(
          "INSERT OR IGNORE INTO holding_numeric_buy_num (user_id, project_id) "
          "SELECT :user_id, project_id FROM supports WHERE user_id = :user_id AND status = '1' "
          "ORDER BY create_date DESC, project_id DESC LIMIT 1")
        .bind(":user_id", kVerifiedUserId)
        .run();
}

}  // namespace

const ServiceModule& holdingServices() {
    static const ServiceModule module{
        .name = "holdings",
        .schema = kSchema,
        .services =
            {
                {.service = &zt::services::q7mychips, .handler = myChips, .replyType = ReplyType::Html},
            },
        .seedSteps =
            {
                {.number = 1, .what = "the verified sample user's supports in 33 projects, one failed payment",
                 .run = seedHoldings},
            },
    };
    return module;
}

}  // namespace sandbox
