// Sign-in and identity: login, push token, SMS codes, registration, password reset, banks and the
// real-name data.

#include "sandbox/Checks.h"
#include "sandbox/Passwords.h"
#include "sandbox/Service.h"

#include <fmt/format.h>

namespace sandbox {

namespace {

constexpr double kCodeLifetime = 600;  // a code is good for ten minutes
constexpr double kCodeInterval = 60;   // and a new one is sent at most once a minute
constexpr int kCodeAttempts = 5;       // wrong guesses before the code is void

constexpr const char* kPurposeRegister = "1";
constexpr const char* kPurposeReset = "2";

constexpr const char* kUserColumns =
    "user_id, type, idcard, username, nickname, phone, modifydate, user_status, user_level, createdate, address, "
    "email, picurl, invitation_code, card_no, bankcode, bankname";

bool userExists(Database& db, const std::string& column, const std::string& value) {
    // column is one of two fixed names, never request data
    auto statement = db.prepare(column == "phone" ? "SELECT 1 FROM users WHERE phone = ?1"
                                                  : "SELECT 1 FROM users WHERE user_id = ?1");
    statement.bind(1, value);
    return statement.step();
}

void addUserRecord(Json& reply, const ServiceContext& ctx, const Statement& row) {
    static constexpr const char* keys[] = {"user_id",  "type",       "idcard",     "username",        "nickname",
                                           "phone",    "modifydate", "userStatus", "user_level",      "createdate",
                                           "address",  "email",      "picurl",     "invitation_code", "card_no",
                                           "bankcode", "bankname"};
    int column = 0;
    for (const char* key : keys) {
        std::string value = row.text(column++);
        reply[key] = std::string_view(key) == "picurl" ? ctx.pictureUrl(value) : value;
    }
}

bool passwordLengthOk(const std::string& password) {
    auto n = utf8Length(password);
    return n >= 6 && n <= 20;
}

// Checks and spends a code; the text of the refusal when it does not hold.
std::optional<std::string> spendCode(ServiceContext& ctx, const std::string& phone, const char* purpose,
                                     const std::string& code) {
    auto row = ctx.db.prepare("SELECT code, sent_at, attempts FROM verify_codes WHERE phone = ?1 AND purpose = ?2");
    row.bind(1, phone).bind(2, std::string_view(purpose));
    if (!row.step()) return "请先获取验证码";
    const std::string expected = row.text(0);
    const double sentAt = row.real(1);
    const auto attempts = row.integer(2);
    auto forget = [&] {
        ctx.db.prepare("DELETE FROM verify_codes WHERE phone = ?1 AND purpose = ?2")
            .bind(1, phone)
            .bind(2, std::string_view(purpose))
            .run();
    };
    if (ctx.now - sentAt > kCodeLifetime) {
        forget();
        return "验证码已过期，请重新获取";
    }
    if (attempts >= kCodeAttempts) {
        forget();
        return "验证码错误次数过多，请重新获取";
    }
    if (!equalInConstantTime(code, expected)) {
        ctx.db.prepare("UPDATE verify_codes SET attempts = attempts + 1 WHERE phone = ?1 AND purpose = ?2")
            .bind(1, phone)
            .bind(2, std::string_view(purpose))
            .run();
        return "验证码错误";
    }
    forget();
    return std::nullopt;
}

void setPassword(Database& db, const std::string& phone, const std::string& password, const std::string& now) {
    PasswordHash hash = hashPassword(password);
    db.prepare(
          "UPDATE users SET password_salt = ?1, password_hash = ?2, password_iterations = ?3, modifydate = ?4 "
          "WHERE phone = ?5")
        .bind(1, hash.salt)
        .bind(2, hash.hash)
        .bind(3, hash.iterations)
        .bind(4, now)
        .bind(5, phone)
        .run();
}

}  // namespace

Json login(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone");
    const std::string password = request.value("password");
    if (phone.empty() || password.empty()) return refusal("手机号和密码不能为空");
    auto row = ctx.db.prepare(fmt::format(
        "SELECT {}, password_salt, password_hash, password_iterations FROM users WHERE phone = ?1", kUserColumns));
    row.bind(1, phone);
    // One answer for an unknown number and a wrong password: the reply does not tell which numbers exist.
    if (!row.step()) return refusal("手机号或密码错误");
    PasswordHash stored{row.text(17), row.text(18), static_cast<int>(row.integer(19))};
    if (!verifyPassword(password, stored)) return refusal("手机号或密码错误");
    Json reply = success("登录成功");
    addUserRecord(reply, ctx, row);
    return reply;
}

Json userToken(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, "user_id", userId)) return refusal("用户不存在");
    ctx.db.prepare("UPDATE users SET token_id = ?1 WHERE user_id = ?2")
        .bind(1, request.value("token_id"))
        .bind(2, userId)
        .run();
    return success("设备令牌已保存");
}

Json getVerifyMessage(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone_no");
    const std::string purpose = request.value("service_code");
    if (!validPhone(phone)) return refusal("请输入正确的手机号");
    if (purpose == kPurposeRegister) {
        if (userExists(ctx.db, "phone", phone)) return refusal("该手机号已注册");
    } else if (purpose == kPurposeReset) {
        if (!userExists(ctx.db, "phone", phone)) return refusal("该手机号尚未注册");
    } else {
        return refusal("验证码类型不正确");
    }
    auto last = ctx.db.prepare("SELECT sent_at FROM verify_codes WHERE phone = ?1 AND purpose = ?2");
    last.bind(1, phone).bind(2, purpose);
    if (last.step() && ctx.now - last.real(0) < kCodeInterval) return refusal("验证码发送太频繁，请稍后再试");

    const std::string code = randomDigits(6);
    ctx.db
        .prepare(
            "INSERT INTO verify_codes (phone, purpose, code, sent_at, attempts) VALUES (?1, ?2, ?3, ?4, 0) "
            "ON CONFLICT (phone, purpose) DO UPDATE SET code = excluded.code, sent_at = excluded.sent_at, attempts = 0")
        .bind(1, phone)
        .bind(2, purpose)
        .bind(3, code)
        .bind(4, ctx.now)
        .run();
    if (ctx.sendSms) ctx.sendSms(phone, fmt::format("【紫桐众筹】您的验证码是{}，10分钟内有效，请勿告诉他人。", code));
    // The code travels by text message only: a reply that carried it would let anyone register
    // any number.
    return success("验证码已发送");
}

Json registerUser(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone");
    const std::string password = request.value("password");
    if (!validPhone(phone)) return refusal("请输入正确的手机号");
    if (!passwordLengthOk(password)) return refusal("密码长度应为6-20位");
    if (userExists(ctx.db, "phone", phone)) return refusal("该手机号已注册");
    if (auto problem = spendCode(ctx, phone, kPurposeRegister, request.value("msgverify_code"))) {
        return refusal(*problem);
    }

    auto next = ctx.db.prepare("SELECT COALESCE(MAX(CAST(user_id AS INTEGER)), 10000000) + 1 FROM users");
    next.step();
    const std::string userId = std::to_string(next.integer(0));
    std::string invitation;
    do {
        invitation = "ZT" + randomFrom("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 4);
        auto taken = ctx.db.prepare("SELECT 1 FROM users WHERE invitation_code = ?1");
        taken.bind(1, invitation);
        if (!taken.step()) break;
    } while (true);
    const std::string nickname = "桐友" + phone.substr(7);
    const std::string now = chinaDateTime(ctx.now);
    PasswordHash hash = hashPassword(password);
    ctx.db
        .prepare(
            "INSERT INTO users (user_id, phone, password_salt, password_hash, password_iterations, type, nickname, "
            "invitation_code, user_status, user_level, createdate, modifydate) "
            "VALUES (?1, ?2, ?3, ?4, ?5, '1', ?6, ?7, '0', '1', ?8, ?8)")
        .bind(1, userId)
        .bind(2, phone)
        .bind(3, hash.salt)
        .bind(4, hash.hash)
        .bind(5, hash.iterations)
        .bind(6, nickname)
        .bind(7, invitation)
        .bind(8, now)
        .run();

    Json reply = success("注册成功");
    reply["invitation_code"] = invitation;
    reply["user_id"] = userId;
    reply["type"] = "1";
    reply["nickname"] = nickname;
    return reply;
}

Json forgetPassword(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone_no");
    const std::string password = request.value("new_password");
    if (!validPhone(phone)) return refusal("请输入正确的手机号");
    if (!passwordLengthOk(password)) return refusal("密码长度应为6-20位");
    if (!userExists(ctx.db, "phone", phone)) return refusal("该手机号尚未注册");
    if (auto problem = spendCode(ctx, phone, kPurposeReset, request.value("verify_code"))) return refusal(*problem);
    setPassword(ctx.db, phone, password, chinaDateTime(ctx.now));
    return success("密码修改成功");
}

Json queryBankList(ServiceContext& ctx, const ServiceRequest&) {
    Json reply = success("查询成功");
    Json banks = Json::array();
    auto rows = ctx.db.prepare("SELECT bank_code, bank_name, bank_type FROM banks ORDER BY sort");
    while (rows.step()) {
        banks.push_back({{"bank_code", rows.text(0)}, {"bank_name", rows.text(1)}, {"bankType", rows.text(2)}});
    }
    reply["banks"] = std::move(banks);
    return reply;
}

Json fillFullInfo(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    if (userId.empty() || !userExists(ctx.db, "user_id", userId)) return refusal("用户不存在");

    // Both the real-name form (all fields) and the profile editor (one field) use this service:
    // each field present is checked and changed, the others stay.
    const auto username = request.field("username");
    const auto idNumber = request.field("id_number");
    const auto cardNo = request.field("card_no");
    const auto bankCode = request.field("bankcode");
    const auto email = request.field("email");
    const auto address = request.field("address");
    if (!username && !idNumber && !cardNo && !bankCode && !email && !address) return refusal("没有需要修改的资料");

    if (username && (username->empty() || utf8Length(*username) > 20)) return refusal("请输入真实姓名");
    if (idNumber && !validIdentityNumber(*idNumber)) return refusal("身份证号码不正确");
    if (cardNo && !validCardNumber(*cardNo)) return refusal("银行卡号不正确");
    std::string bankName;
    if (bankCode) {
        auto bank = ctx.db.prepare("SELECT lower(bank_name) FROM banks WHERE bank_code = ?1");
        bank.bind(1, *bankCode);
        if (!bank.step()) return refusal("不支持该银行");
        bankName = bank.text(0);
    }
    if (email && !email->empty() && !validEmail(*email)) return refusal("邮箱格式不正确");
    if (address && utf8Length(*address) > 100) return refusal("地址太长");

    Transaction transaction(ctx.db);
    auto set = [&](const char* sql, const std::string& value) {
        ctx.db.prepare(sql).bind(1, value).bind(2, userId).run();
    };
    if (username) set("UPDATE users SET username = ?1 WHERE user_id = ?2", *username);
    if (idNumber) {
        std::string normalised = *idNumber;
        if (normalised.back() == 'x') normalised.back() = 'X';
        set("UPDATE users SET idcard = ?1 WHERE user_id = ?2", normalised);
    }
    if (cardNo) set("UPDATE users SET card_no = ?1 WHERE user_id = ?2", *cardNo);
    if (bankCode) {
        set("UPDATE users SET bankcode = ?1 WHERE user_id = ?2", *bankCode);
        set("UPDATE users SET bankname = ?1 WHERE user_id = ?2", bankName);
    }
    if (email) set("UPDATE users SET email = ?1 WHERE user_id = ?2", *email);
    if (address) set("UPDATE users SET address = ?1 WHERE user_id = ?2", *address);
    set("UPDATE users SET modifydate = ?1 WHERE user_id = ?2", chinaDateTime(ctx.now));
    // Verified once name, identity number and a withdrawal card of a known bank are all on file.
    ctx.db
        .prepare(
            "UPDATE users SET user_status = '1' WHERE user_id = ?1 AND COALESCE(username, '') <> '' AND "
            "COALESCE(idcard, '') <> '' AND COALESCE(card_no, '') <> '' AND COALESCE(bankcode, '') <> ''")
        .bind(1, userId)
        .run();
    transaction.commit();
    return success("资料提交成功");
}

}  // namespace sandbox
