// Friends' help: the guarantees friends asked of a user ("morve.app.api.guaranteereqlist", under
// "guaranteeReqList"), those he gave ("morve.app.api.myguaranteelist") and those given to him
// ("morve.app.api.guaranteemelist"), each under "result", newest change first, in pages; and the
// confirmation of an asked guarantee ("morve.app.api.confirmguarantee"). The guarantees table is
// the support module's (status "0" asked, "1" given); each row carries the other person's name,
// picture and phone.
//
// Sample data: three friends of the verified sample user (the friends who gave him the support
// module's guarantees); two of them ask him for a guarantee, and he has given two; one friend asks
// the unverified sample user. The verified user's own credit stays as the support module seeds it.

#include "sandbox/Checks.h"
#include "sandbox/Paging.h"
#include "sandbox/Passwords.h"
#include "sandbox/Pictures.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Money.h"
#include "net/Services.h"

#include <optional>
#include <string>

namespace sandbox {

namespace {

// Handed to pagingOf for each of the three guarantee lists.
constexpr int kDefaultPageSize = 30;

// The guarantee status stays text because rows.text is compared with it. confirm only ever moves a
// row from kAsked to kGiven.
constexpr const char* kAsked = "0";
constexpr const char* kGiven = "1";

// Which guarantees a list holds: those of `status` whose `mine` column is the user; the row shows
// the person in the other column.
struct ListKind {
    // Bound as the status parameter.
    const char* status;
    // Column compared with the user id in WHERE.
    const char* mine;
    // Column joined to users, which supplies the name, phone and picture shown.
    const char* other;
};

// Builds one of the three lists. The request field named by userField gives the user, and kind
// picks the rows. For givenToMe, the rows have status "1" and userid_invite equal to the user, and
// each row shows the person in userid_accept. kind.mine and kind.other are pasted into the SQL as
// column names, so they must only ever be fixed column names like the ones below.
Json guaranteeList(ServiceContext& ctx, const ServiceRequest& request, const char* userField, const ListKind& kind,
                   const char* listKey) {
    const std::string userId = request.value(userField);
    // An empty id is refused before the lookup. An unknown user is reported before bad paging
    // parameters.
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");
    // The g.id tie-break keeps the order fixed among rows that share a modify_date, so rows don't
    // move between pages.
    const std::string sql = std::string(
                                "SELECT g.id AS id, g.userid_invite AS userid_invite, g.userid_accept AS userid_accept, "
                                "g.project_id AS project_id, g.credit_cents AS credit_cents, g.status AS status, "
                                "g.create_date AS create_date, g.modify_date AS modify_date, u.username AS username, "
                                "u.phone AS phone, u.picurl AS picurl FROM guarantees g LEFT JOIN users u ON "
                                "u.user_id = g.") +
                            kind.other + " WHERE g.status = :status AND g." + kind.mine +
                            " = :user_id ORDER BY g.modify_date DESC, g.id DESC LIMIT :limit OFFSET :offset";
    auto rows = ctx.db.prepare(sql);
    rows.bind(":status", kind.status).bind(":user_id", userId);
    rows.bind(":limit", page->size).bind(":offset", page->offset());
    Json list = Json::array();
    while (rows.step()) {
        Json item;
        // The integer id is sent as a string, matching the other fields.
        item["id"] = std::to_string(rows.integer("id"));
        item["userid_invite"] = rows.text("userid_invite");
        item["userid_accept"] = rows.text("userid_accept");
        item["createDate"] = rows.text("create_date");
        item["modifyDate"] = rows.text("modify_date");
        // Taken from the options, the same for every row, not from the table.
        item["businessid"] = ctx.options.businessId;
        item["status"] = rows.text("status");
        item["project_id"] = rows.optionalText("project_id").value_or("");
        // The LEFT JOIN leaves these columns NULL when the other person has no users row, and they
        // become empty strings.
        item["username"] = rows.optionalText("username").value_or("");
        const auto picture = rows.optionalText("picurl");
        // pictureUrl is only called when a picture path exists. Otherwise the field is an empty
        // string.
        item["pic_url"] = picture ? ctx.pictureUrl(*picture) : std::string();
        item["phone"] = rows.optionalText("phone").value_or("");
        // Stored in cents. The seeded 50000 is formatted by Money from 500 whole units.
        item["creditAmt"] = zt::Money::fromCents(rows.integer("credit_cents")).format();
        list.push_back(std::move(item));
    }
    Json reply = success("查询成功");
    // The asked list uses "guaranteeReqList" and the two given lists use "result".
    reply[listKey] = std::move(list);
    return reply;
}

Json askedOfMe(ServiceContext& ctx, const ServiceRequest& request) {
    // Guarantees asked of the user: he is userid_accept, taken from the "user_id" field, and each
    // row shows the inviter.
    return guaranteeList(ctx, request, "user_id", {kAsked, "userid_accept", "userid_invite"}, "guaranteeReqList");
}

Json givenByMe(ServiceContext& ctx, const ServiceRequest& request) {
    // Guarantees the user gave: his id comes from the "userid_accept" field, and each row shows
    // whom he helped.
    return guaranteeList(ctx, request, "userid_accept", {kGiven, "userid_accept", "userid_invite"}, "result");
}

Json givenToMe(ServiceContext& ctx, const ServiceRequest& request) {
    // Guarantees given to the user as inviter: each row shows the friend who gave it.
    return guaranteeList(ctx, request, "user_id", {kGiven, "userid_invite", "userid_accept"}, "result");
}

Json confirm(ServiceContext& ctx, const ServiceRequest& request) {
    // Ids outside 1 to 2000000000, or unparsable ones, get the same refusal as a missing row.
    const auto id = wholeNumber(request.value("id"), 1, 2000000000);
    if (!id) return refusal("担保记录不存在");
    // With COALESCE, an accepter who has no users row counts as unverified, so the guarantee can't
    // be confirmed.
    auto found = ctx.db.prepare(
        "SELECT g.status AS status, COALESCE(u.user_status, '0') AS accepter_status FROM guarantees g "
        "LEFT JOIN users u ON u.user_id = g.userid_accept WHERE g.id = :id");
    found.bind(":id", *id);
    if (!found.step()) return refusal("担保记录不存在");
    // A row already given is refused before the verification check.
    if (found.text("status") != kAsked) return refusal("该担保已确认");
    if (found.text("accepter_status") != "1") return refusal("请先完成实名认证");
    // The status condition means only a row that is still asked changes.
    ctx.db.prepare("UPDATE guarantees SET status = :given, modify_date = :modified WHERE id = :id AND status = :asked")
        .bind(":given", kGiven)
        .bind(":modified", chinaDateTime(ctx.now))
        .bind(":id", *id)
        .bind(":asked", kAsked)
        .run();
    return success("支持成功");
}

struct Friend {
    const char* userId;
    const char* phone;
    const char* name;  // null: not verified, the rows show the phone
};
// The first two have names and are seeded as verified. The third has none, so his rows show his
// phone.
constexpr Friend kFriends[] = {
    {"30000001", "13600000301", "李娜"},
    {"30000002", "13600000302", "王芳"},
    {"30000003", "13600000303", nullptr},
};

// INSERT OR IGNORE keeps any users row that already has one of these ids, so this step doesn't
// overwrite earlier data.
void seedFriends(Database& db, double now) {
    // Friends never log in here: each gets a password nobody is told.
    const PasswordHash hash = hashPassword("friend-of-the-sample-user");
    // Pictures alternate: head 1, 2, 1 for the three friends through head % 2 + 1.
    int head = 0;
    for (const Friend& f : kFriends) {
        auto statement = db.prepare(
            "INSERT OR IGNORE INTO users (user_id, phone, password_salt, password_hash, password_iterations, "
            "username, picurl, user_status, createdate, modifydate) VALUES (:user_id, :phone, :salt, :hash, :iterations, "
            ":username, :picurl, :user_status, :created, :created)");
        statement.bind(":user_id", f.userId).bind(":phone", f.phone).bind(":salt", hash.salt);
        statement.bind(":hash", hash.hash).bind(":iterations", hash.iterations);
        if (f.name) {
            statement.bind(":username", f.name).bind(":user_status", "1");
        } else {
            statement.bindNull(":username").bind(":user_status", "0");
        }
        statement.bind(":picurl", picturePath("head", head % 2 + 1));
        // Every friend joined 60 days before now.
        statement.bind(":created", chinaDateTime(now - 86400.0 * 60));
        statement.run();
        ++head;
    }
    struct Guarantee {
        const char* invite;
        const char* accept;
        std::int64_t cents;
        const char* status;
        int daysAgo;
    };
    // The verified user's asked list shows 30000002 (1 day ago) before 30000001 (2 days ago),
    // because modify_date is the creation time here.
    constexpr Guarantee guarantees[] = {
        {"30000001", kVerifiedUser.userId, 50000, kAsked, 2},
        {"30000002", kVerifiedUser.userId, 100000, kAsked, 1},
        {"30000001", kVerifiedUser.userId, 30000, kGiven, 10},
        {"30000003", kVerifiedUser.userId, 20000, kGiven, 8},
        {"30000003", kUnverifiedUser.userId, 50000, kAsked, 3},
    };
    // project_id is the highest-seq project with status '3'. It is NULL when there is none, and
    // the lists then show "".
    for (const Guarantee& g : guarantees) {
        // Used for both create_date and modify_date.
        const std::string when = chinaDateTime(now - 86400.0 * g.daysAgo);
        db.prepare(
              "INSERT INTO guarantees (userid_invite, userid_accept, project_id, credit_cents, status, create_date, "
              "modify_date) VALUES (:invite, :accept, (SELECT project_id FROM projects WHERE status = '3' "
              "ORDER BY seq DESC LIMIT 1), :cents, :status, :created, :created)")
            .bind(":invite", g.invite)
            .bind(":accept", g.accept)
            .bind(":cents", g.cents)
            .bind(":status", g.status)
            .bind(":created", when)
            .run();
    }
}

}  // namespace

const ServiceModule& friendHelpServices() {
    namespace svc = zt::services;
    // Built once on first call, and the same reference is returned on every later call.
    static const ServiceModule module{
        .name = "friendhelp",
        .schema = "",
        .services =
            {
                {.service = &svc::guaranteereqlist, .handler = askedOfMe, .replyType = ReplyType::Html},
                {.service = &svc::myguaranteelist, .handler = givenByMe, .replyType = ReplyType::Html},
                {.service = &svc::guaranteemelist, .handler = givenToMe, .replyType = ReplyType::Html},
                {.service = &svc::confirmguarantee, .handler = confirm},
            },
        .seedSteps =
            {
                {.number = 1, .what = "friends of the sample users, guarantees asked of and given by them",
                 .run = seedFriends},
            },
    };
    return module;
}

}  // namespace sandbox
