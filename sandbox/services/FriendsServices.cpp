// Friends: a user's friends list ("morve.app.api.myfriendslist", under "friendsList", newest friend
// first) and the deletion of a friend ("morve.app.api.delmyfriend"); the search for users by
// nickname or phone ("morve.app.api.fuzzyqueryuser", under "userList"); friend requests: sending
// one ("morve.app.api.friendrequest"), the requests a user received ("morve.app.api.queryfriendreqlist",
// under "requestList", pending and ignored ones, newest first), agreeing ("confirmaddfriend"),
// ignoring ("refusefriendreq") and deleting one ("delfriendrequest").
//
// A friendship is two rows, one per direction, so that either side lists the other and a deletion
// removes both. A request is pending ("0"), ignored ("5") or accepted ("1"); at most one request
// per sender and receiver is pending. Every row shows the other user's nickname, phone and picture.
//
// Sample data: the verified sample user has eighteen friends (the three friends of the friends'-help
// sample data among them, one friend without nickname or picture), two pending requests and an
// ignored one, and one request of his own waiting; the two sample users are strangers.

#include "sandbox/Checks.h"
#include "sandbox/Paging.h"
#include "sandbox/Passwords.h"
#include "sandbox/Pictures.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"

#include "net/Services.h"

#include <limits>
#include <optional>
#include <string>

namespace sandbox {

bool userExists(Database& db, const std::string& userId) {
    auto statement = db.prepare("SELECT 1 FROM users WHERE user_id = :user_id");
    statement.bind(":user_id", userId);
    return statement.step();
}

bool areFriends(Database& db, const std::string& userId, const std::string& friendId) {
    auto statement = db.prepare("SELECT 1 FROM friendships WHERE user_id = :user_id AND friend_id = :friend_id");
    statement.bind(":user_id", userId).bind(":friend_id", friendId);
    return statement.step();
}

namespace {

constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS friendships (
  user_id TEXT NOT NULL, friend_id TEXT NOT NULL, create_date TEXT NOT NULL,
  PRIMARY KEY (user_id, friend_id));
CREATE TABLE IF NOT EXISTS friend_requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT, req_userid TEXT NOT NULL, userid TEXT NOT NULL,
  status TEXT NOT NULL, create_date TEXT NOT NULL, modify_date TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS friend_requests_pending
  ON friend_requests (req_userid, userid) WHERE status = '0';
)SQL";

constexpr int kDefaultPageSize = 15;

constexpr const char* kPending = "0";
constexpr const char* kAccepted = "1";
constexpr const char* kIgnored = "5";

void befriend(Database& db, const std::string& a, const std::string& b, const std::string& when) {
    for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
        db.prepare("INSERT OR IGNORE INTO friendships (user_id, friend_id, create_date) VALUES (:user_id, :friend_id, :created)")
            .bind(":user_id", one)
            .bind(":friend_id", other)
            .bind(":created", when)
            .run();
    }
}

// The other user of a row, as every list of this module shows him: the statement names the
// columns nickname, phone and picurl.
Json person(ServiceContext& ctx, const Statement& row, const std::string& userId) {
    Json item;
    item["friend_userid"] = userId;
    item["friend_username"] = row.optionalText("nickname").value_or("");
    item["friend_phone"] = row.optionalText("phone").value_or("");
    item["friend_picurl"] = ctx.pictureUrl(row.optionalText("picurl").value_or(""));
    return item;
}

Json friendsList(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");
    auto rows = ctx.db.prepare(
        "SELECT f.friend_id AS friend_id, f.create_date AS create_date, u.nickname AS nickname, u.phone AS phone, "
        "u.picurl AS picurl FROM friendships f JOIN users u ON u.user_id = f.friend_id WHERE f.user_id = :user_id "
        "ORDER BY f.create_date DESC, f.rowid DESC LIMIT :limit OFFSET :offset");
    rows.bind(":user_id", userId).bind(":limit", page->size).bind(":offset", page->offset());
    Json list = Json::array();
    while (rows.step()) {
        Json item = person(ctx, rows, rows.text("friend_id"));
        item["create_date"] = rows.text("create_date");
        list.push_back(std::move(item));
    }
    Json reply = success("查询成功");
    reply["friendsList"] = std::move(list);
    return reply;
}

Json deleteFriend(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    const std::string friendId = request.value("friend_userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    if (!areFriends(ctx.db, userId, friendId)) return refusal("该用户不是您的好友");
    ctx.db
        .prepare("DELETE FROM friendships WHERE (user_id = :user_id AND friend_id = :friend_id) OR "
                 "(user_id = :friend_id AND friend_id = :user_id)")
        .bind(":user_id", userId)
        .bind(":friend_id", friendId)
        .run();
    return success("删除成功");
}

// The text as a LIKE pattern that matches it anywhere, its own "%", "_" and "\" taken literally.
std::string containsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

Json searchUsers(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string key = request.value("keyinfo");
    if (key.empty()) return refusal("请输入搜索内容");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");
    auto rows = ctx.db.prepare(
        "SELECT user_id, nickname, phone, picurl FROM users WHERE nickname LIKE :pattern ESCAPE '\\' OR "
        "phone LIKE :pattern ESCAPE '\\' ORDER BY user_id LIMIT :limit OFFSET :offset");
    rows.bind(":pattern", containsPattern(key)).bind(":limit", page->size).bind(":offset", page->offset());
    Json list = Json::array();
    while (rows.step()) list.push_back(person(ctx, rows, rows.text("user_id")));
    Json reply = success("查询成功");
    reply["userList"] = std::move(list);
    return reply;
}

Json sendRequest(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    const std::string friendId = request.value("friend_userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    if (friendId.empty() || !userExists(ctx.db, friendId)) return refusal("对方用户不存在");
    if (friendId == userId) return refusal("不能添加自己为好友！");
    if (areFriends(ctx.db, userId, friendId)) return refusal("对方已经是您的好友");
    // A second request while the first is pending stands for the first.
    const std::string now = chinaDateTime(ctx.now);
    ctx.db
        .prepare("INSERT OR IGNORE INTO friend_requests (req_userid, userid, status, create_date, modify_date) "
                 "VALUES (:from, :to, :status, :now, :now)")
        .bind(":from", userId)
        .bind(":to", friendId)
        .bind(":status", kPending)
        .bind(":now", now)
        .run();
    return success("请求已发送");
}

Json requestList(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, userId)) return refusal("用户不存在");
    const auto page = pagingOf(request, kDefaultPageSize);
    if (!page) return refusal("分页参数不正确");
    auto rows = ctx.db.prepare(
        "SELECT r.id AS id, r.req_userid AS req_userid, r.status AS status, r.create_date AS create_date, "
        "u.nickname AS nickname, u.phone AS phone, u.picurl AS picurl FROM friend_requests r "
        "JOIN users u ON u.user_id = r.req_userid WHERE r.userid = :user_id AND "
        "r.status IN (:pending, :ignored) ORDER BY r.create_date DESC, r.id DESC LIMIT :limit OFFSET :offset");
    rows.bind(":user_id", userId).bind(":pending", kPending).bind(":ignored", kIgnored);
    rows.bind(":limit", page->size).bind(":offset", page->offset());
    Json list = Json::array();
    while (rows.step()) {
        Json item;
        item["requestid"] = std::to_string(rows.integer("id"));
        item.update(person(ctx, rows, rows.text("req_userid")));
        item["status"] = rows.text("status");
        item["create_date"] = rows.text("create_date");
        list.push_back(std::move(item));
    }
    Json reply = success("查询成功");
    reply["requestList"] = std::move(list);
    return reply;
}

std::optional<int> requestId(const ServiceRequest& request) {
    return wholeNumber(request.value("requestid"), 1, std::numeric_limits<int>::max());
}

// A received request that is still open (pending or ignored): its sender, receiver and status.
struct OpenRequest {
    std::int64_t id = 0;
    std::string sender;
    std::string receiver;
    std::string status;
};

std::optional<OpenRequest> openRequest(Database& db, const ServiceRequest& request) {
    const auto id = requestId(request);
    if (!id) return std::nullopt;
    auto row = db.prepare(
        "SELECT req_userid, userid, status FROM friend_requests WHERE id = :id AND status IN (:pending, :ignored)");
    row.bind(":id", *id).bind(":pending", kPending).bind(":ignored", kIgnored);
    if (!row.step()) return std::nullopt;
    return OpenRequest{*id, row.text("req_userid"), row.text("userid"), row.text("status")};
}

Json confirmRequest(ServiceContext& ctx, const ServiceRequest& request) {
    const auto open = openRequest(ctx.db, request);
    if (!open || open->receiver != request.value("userid") || open->sender != request.value("req_userid")) {
        return refusal("好友请求不存在");
    }
    const std::string now = chinaDateTime(ctx.now);
    ctx.db.prepare("UPDATE friend_requests SET status = :status, modify_date = :modified WHERE id = :id")
        .bind(":status", kAccepted)
        .bind(":modified", now)
        .bind(":id", open->id)
        .run();
    befriend(ctx.db, open->sender, open->receiver, now);
    return success("添加成功");
}

Json refuseRequest(ServiceContext& ctx, const ServiceRequest& request) {
    const auto open = openRequest(ctx.db, request);
    if (!open) return refusal("好友请求不存在");
    ctx.db.prepare("UPDATE friend_requests SET status = :status, modify_date = :modified WHERE id = :id")
        .bind(":status", kIgnored)
        .bind(":modified", chinaDateTime(ctx.now))
        .bind(":id", open->id)
        .run();
    return success("已忽略");
}

Json deleteRequest(ServiceContext& ctx, const ServiceRequest& request) {
    const auto open = openRequest(ctx.db, request);
    if (!open) return refusal("好友请求不存在");
    ctx.db.prepare("DELETE FROM friend_requests WHERE id = :id").bind(":id", open->id).run();
    return success("删除成功");
}

// Sample data.

constexpr const char* kVerifiedUserId = kVerifiedUser.userId;

struct SampleFriend {
    const char* userId;
    const char* phone;
    const char* nickname;  // null: none, the rows show the phone
    int head;              // 0: no picture
};

// New users: friends of the verified user (made friends in this order, so the last is the newest),
// then strangers who asked him or whom he asked.
constexpr SampleFriend kNewFriends[] = {
    {"30000004", "13600000304", "陈晨", 1},   {"30000005", "13600000305", "刘洋", 2},
    {"30000006", "13600000306", "赵敏", 1},   {"30000007", "13600000307", "孙磊", 2},
    {"30000008", "13600000308", "周婷", 1},   {"30000009", "13600000309", "吴昊", 2},
    {"30000011", "13600000311", "郑爽", 1},   {"30000012", "13600000312", "王磊", 2},
    {"30000013", "13600000313", "冯雪", 1},   {"30000014", "13600000314", "褚涛", 2},
    {"30000015", "13600000315", "卫东", 1},   {"30000016", "13600000316", "蒋琳", 2},
    {"30000010", "13600000310", nullptr, 0},  {"30000017", "13600000317", "沈阳", 1},
    {"30000018", "13600000318", "韩梅", 2},
};
constexpr SampleFriend kStrangers[] = {
    {"30000021", "13600000321", "杨帆", 1},
    {"30000022", "13600000322", "朱莉", 2},
    {"30000023", "13600000323", "秦川", 1},
    {"30000024", "13600000324", "许诺", 2},
};
// The friends'-help sample friends get the nicknames their rows show here.
constexpr std::pair<const char*, const char*> kHelpFriendNicknames[] = {
    {"30000001", "娜娜"},
    {"30000002", "芳芳"},
};
constexpr const char* kHelpFriends[] = {"30000001", "30000002", "30000003"};

void addUser(Database& db, const SampleFriend& f, const PasswordHash& hash, const std::string& when) {
    auto statement = db.prepare(
        "INSERT OR IGNORE INTO users (user_id, phone, password_salt, password_hash, password_iterations, nickname, "
        "picurl, createdate, modifydate) VALUES (:user_id, :phone, :salt, :hash, :iterations, :nickname, :picurl, "
        ":created, :created)");
    statement.bind(":user_id", f.userId).bind(":phone", f.phone).bind(":salt", hash.salt);
    statement.bind(":hash", hash.hash).bind(":iterations", hash.iterations);
    if (f.nickname) {
        statement.bind(":nickname", f.nickname);
    } else {
        statement.bindNull(":nickname");
    }
    if (f.head > 0) {
        statement.bind(":picurl", picturePath("head", f.head));
    } else {
        statement.bindNull(":picurl");
    }
    statement.bind(":created", when).run();
}

void addRequest(Database& db, const char* from, const char* to, const char* status, const std::string& when) {
    db.prepare("INSERT INTO friend_requests (req_userid, userid, status, create_date, modify_date) "
               "VALUES (:from, :to, :status, :created, :created)")
        .bind(":from", from)
        .bind(":to", to)
        .bind(":status", status)
        .bind(":created", when)
        .run();
}

void seedFriends(Database& db, double now) {
    // Sample friends never log in here: each gets a password nobody is told.
    const PasswordHash hash = hashPassword("friend-of-the-sample-user");
    const std::string joined = chinaDateTime(now - 86400.0 * 60);
    for (const SampleFriend& f : kNewFriends) addUser(db, f, hash, joined);
    for (const SampleFriend& f : kStrangers) addUser(db, f, hash, joined);
    for (const auto& [userId, nickname] : kHelpFriendNicknames) {
        db.prepare("UPDATE users SET nickname = :nickname WHERE user_id = :user_id AND nickname IS NULL")
            .bind(":nickname", nickname)
            .bind(":user_id", userId)
            .run();
    }
    // The friends'-help friends are the oldest; then one new friend a day.
    int day = 40;
    for (const char* id : kHelpFriends) befriend(db, kVerifiedUserId, id, chinaDateTime(now - 86400.0 * day--));
    // The friend who asks the unverified user for a guarantee is his friend too.
    befriend(db, kUnverifiedUser.userId, "30000003", chinaDateTime(now - 86400.0 * 30));
    for (const SampleFriend& f : kNewFriends) {
        befriend(db, kVerifiedUserId, f.userId, chinaDateTime(now - 86400.0 * day--));
    }

    addRequest(db, "30000021", kVerifiedUserId, kPending, chinaDateTime(now - 3600.0 * 2));
    addRequest(db, "30000022", kVerifiedUserId, kPending, chinaDateTime(now - 3600.0 * 5));
    addRequest(db, "30000023", kVerifiedUserId, kIgnored, chinaDateTime(now - 86400.0 * 3));
    addRequest(db, kVerifiedUserId, "30000024", kPending, chinaDateTime(now - 86400.0));
}

}  // namespace

const ServiceModule& friendsServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "friends",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::myfriendslist, .handler = friendsList, .replyType = ReplyType::Html},
                {.service = &svc::delmyfriend, .handler = deleteFriend},
                {.service = &svc::fuzzyqueryuser, .handler = searchUsers, .replyType = ReplyType::Html},
                {.service = &svc::friendrequest, .handler = sendRequest},
                {.service = &svc::queryfriendreqlist, .handler = requestList, .replyType = ReplyType::Html},
                {.service = &svc::confirmaddfriend, .handler = confirmRequest},
                {.service = &svc::refusefriendreq, .handler = refuseRequest},
                {.service = &svc::delfriendrequest, .handler = deleteRequest},
            },
        .seedSteps =
            {
                {.number = 1, .what = "friends of the sample users and friend requests", .run = seedFriends},
            },
    };
    return module;
}

}  // namespace sandbox
