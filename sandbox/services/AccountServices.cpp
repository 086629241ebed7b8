// Sign-in and identity: login, push token, SMS codes, registration, password reset, banks and the
// real-name data; the users, their codes and the banks, with the two sample accounts.

#include "sandbox/services/AccountServices.h"

#include "sandbox/Checks.h"
#include "sandbox/Passwords.h"
#include "sandbox/Pictures.h"
#include "sandbox/SampleData.h"
#include "sandbox/Service.h"

#include "net/Services.h"

#include <fmt/format.h>

#include <array>
#include <map>

namespace sandbox {

namespace {

// Three tables. users holds one row per account, keyed by user_id, with phone and invitation_code
// each unique. verify_codes holds at most one code per phone and purpose, by its primary key.
// banks lists the banks. Through the column DEFAULTs a new account gets type '1', status '0' and
// level '1'.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users (
  user_id TEXT PRIMARY KEY, phone TEXT NOT NULL UNIQUE,
  password_salt TEXT NOT NULL, password_hash TEXT NOT NULL, password_iterations INTEGER NOT NULL,
  type TEXT NOT NULL DEFAULT '1', nickname TEXT, username TEXT, idcard TEXT, email TEXT, address TEXT,
  picurl TEXT, invitation_code TEXT UNIQUE, card_no TEXT, bankcode TEXT, bankname TEXT,
  user_status TEXT NOT NULL DEFAULT '0', user_level TEXT NOT NULL DEFAULT '1',
  createdate TEXT NOT NULL, modifydate TEXT NOT NULL, token_id TEXT);
CREATE TABLE IF NOT EXISTS verify_codes (
  phone TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL, sent_at REAL NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (phone, purpose));
CREATE TABLE IF NOT EXISTS banks (
  bank_code TEXT PRIMARY KEY, bank_name TEXT NOT NULL, bank_type TEXT NOT NULL, sort INTEGER NOT NULL);
)SQL";

constexpr double kCodeLifetime = 600;  // a code is good for ten minutes
constexpr double kCodeInterval = 60;   // and a new one is sent at most once a minute
constexpr int kCodeAttempts = 5;       // wrong guesses before the code is void

// These are the values a client sends as service_code, and the purpose column spendCode matches
// on. "1" issues a registration code and "2" a password-reset code; getVerifyMessage refuses any
// other value.
constexpr const char* kPurposeRegister = "1";
constexpr const char* kPurposeReset = "2";

// The login reply's user record: reply key, and the users column it comes from.
constexpr std::array<std::pair<const char*, const char*>, 17> kUserRecord = {{
    {"user_id", "user_id"},
    {"type", "type"},
    {"idcard", "idcard"},
    {"username", "username"},
    {"nickname", "nickname"},
    {"phone", "phone"},
    {"modifydate", "modifydate"},
    {"userStatus", "user_status"},
    {"user_level", "user_level"},
    {"createdate", "createdate"},
    {"address", "address"},
    {"email", "email"},
    {"picurl", "picurl"},
    {"invitation_code", "invitation_code"},
    {"card_no", "card_no"},
    {"bankcode", "bankcode"},
    {"bankname", "bankname"},
}};

// step() is true when the query yields a row, so this answers whether any user matches. Any column
// name other than "phone" uses the user_id query.
bool userExists(Database& db, const std::string& column, const std::string& value) {
    // column is one of two fixed names, never request data
    auto statement = db.prepare(column == "phone" ? "SELECT 1 FROM users WHERE phone = :value"
                                                  : "SELECT 1 FROM users WHERE user_id = :value");
    statement.bind(":value", value);
    return statement.step();
}


// Checks and spends a code; the text of the refusal when it does not hold.
std::optional<std::string> spendCode(ServiceContext& ctx, const std::string& phone, const char* purpose,
                                     const std::string& code) {
    // This reads the single stored code for this phone and purpose; the primary key allows no
    // second row.
    auto row = ctx.db.prepare(
        "SELECT code, sent_at, attempts FROM verify_codes WHERE phone = :phone AND purpose = :purpose");
    row.bind(":phone", phone).bind(":purpose", std::string_view(purpose));
    if (!row.step()) return "请先获取验证码";
    const std::string expected = row.text("code");
    const double sentAt = row.real("sent_at");
    const auto attempts = row.integer("attempts");
    // Deleting the row voids the code. The next call finds no row and asks for a new code, and
    // getVerifyMessage's once-a-minute limit stops applying because the sent_at row is gone.
    auto forget = [&] {
        ctx.db.prepare("DELETE FROM verify_codes WHERE phone = :phone AND purpose = :purpose")
            .bind(":phone", phone)
            .bind(":purpose", std::string_view(purpose))
            .run();
    };
    // Expiry is checked first, so a stale code is removed even when it would have matched.
    // Example: a code sent at 1000 s and checked at 1601 s gives 601 > 600, so it is refused.
    if (ctx.now - sentAt > kCodeLifetime) {
        forget();
        return "验证码已过期，请重新获取";
    }
    // The limit is tested before the comparison. With kCodeAttempts at 5, five wrong guesses are
    // each compared and counted. The sixth try is refused and the code deleted, even if that try
    // is right.
    if (attempts >= kCodeAttempts) {
        forget();
        return "验证码错误次数过多，请重新获取";
    }
    // A wrong guess only raises attempts; the row stays, so the same code can be tried again until
    // it expires or hits the limit.
    if (!equalInConstantTime(code, expected)) {
        ctx.db.prepare("UPDATE verify_codes SET attempts = attempts + 1 WHERE phone = :phone AND purpose = :purpose")
            .bind(":phone", phone)
            .bind(":purpose", std::string_view(purpose))
            .run();
        return "验证码错误";
    }
    // A correct code is deleted at once, so it serves one registration or reset only. nullopt
    // tells the caller the code held.
    forget();
    return std::nullopt;
}

// The reply is filled from the stored row before the password is checked. On any refusal that
// partial reply is discarded and a refusal returned, so user data leaves only after a correct
// password.
Json login(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone");
    const std::string password = request.value("password");
    if (phone.empty() || password.empty()) return refusal("手机号和密码不能为空");
    Json reply = success("登录成功");
    PasswordHash stored;
    {
        // The statement lives only inside this block. It is finished before checkPassword runs, in
        // line with setPassword's rule of hashing with no statement open.
        auto row = ctx.db.prepare("SELECT * FROM users WHERE phone = :phone");
        row.bind(":phone", phone);
        // One answer for an unknown number and a wrong password: the reply does not tell which numbers exist.
        if (!row.step()) return refusal("手机号或密码错误");
        stored = PasswordHash{row.text("password_salt"), row.text("password_hash"),
                              static_cast<int>(row.integer("password_iterations"))};
        // Reply keys follow kUserRecord, so user_status goes out as userStatus. Only picurl is
        // changed, turned from a stored path into an address by ctx.pictureUrl.
        for (const auto& [key, column] : kUserRecord) {
            std::string value = row.text(column);
            reply[key] = std::string_view(key) == "picurl" ? ctx.pictureUrl(value) : value;
        }
    }
    if (!ctx.checkPassword(password, stored)) return refusal("手机号或密码错误");
    return reply;
}

// The token_id value is written as sent, replacing any earlier token of that user. An unknown or
// empty userid is refused before anything is written.
Json userToken(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userid");
    if (userId.empty() || !userExists(ctx.db, "user_id", userId)) return refusal("用户不存在");
    ctx.db.prepare("UPDATE users SET token_id = :token_id WHERE user_id = :user_id")
        .bind(":token_id", request.value("token_id"))
        .bind(":user_id", userId)
        .run();
    return success("设备令牌已保存");
}

// Registration needs an unregistered number and reset a registered one. A code is therefore only
// issued where registerUser or forgetPassword could later spend it.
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
    // The rate limit is per phone and purpose. If a code was sent at 1000 s, a request at 1030 s
    // is refused (30 < 60) and one at 1060 s goes through. A row deleted by spendCode does not
    // block.
    auto last = ctx.db.prepare("SELECT sent_at FROM verify_codes WHERE phone = :phone AND purpose = :purpose");
    last.bind(":phone", phone).bind(":purpose", purpose);
    if (last.step() && ctx.now - last.real("sent_at") < kCodeInterval) {
        return refusal("验证码发送太频繁，请稍后再试");
    }

    const std::string code = randomDigits(6);
    // This is an upsert. A new code replaces the previous one for the same phone and purpose,
    // restarts its clock and clears its attempts, so only the latest code can be spent.
    ctx.db
        .prepare(
            "INSERT INTO verify_codes (phone, purpose, code, sent_at, attempts) VALUES (:phone, :purpose, :code, :sent_at, 0) "
            "ON CONFLICT (phone, purpose) DO UPDATE SET code = excluded.code, sent_at = excluded.sent_at, attempts = 0")
        .bind(":phone", phone)
        .bind(":purpose", purpose)
        .bind(":code", code)
        .bind(":sent_at", ctx.now)
        .run();
    // When sendSms is unset, the code is still stored and the reply is still a success.
    if (ctx.sendSms) ctx.sendSms(phone, fmt::format("【紫桐众筹】您的验证码是{}，10分钟内有效，请勿告诉他人。", code));
    // The code travels by text message only: a reply that carried it would let anyone register
    // any number.
    return success("验证码已发送");
}

// Format and length are checked first. The number must also be free before the code is spent, so a
// code is not used up on a number that could not register anyway.
Json registerUser(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone");
    const std::string password = request.value("password");
    if (!validPhone(phone)) return refusal("请输入正确的手机号");
    if (!passwordLengthOk(password)) return refusal("密码长度应为6-20位");
    if (userExists(ctx.db, "phone", phone)) return refusal("该手机号已注册");
    // Reaching a refusal here may already have counted a wrong guess or deleted the code inside
    // spendCode.
    if (auto problem = spendCode(ctx, phone, kPurposeRegister, request.value("msgverify_code"))) {
        return refusal(*problem);
    }
    const PasswordHash hash = ctx.hashPassword(password);
    // Another registration of the number may have ended while the hash was made.
    if (userExists(ctx.db, "phone", phone)) return refusal("该手机号已注册");

    // Ids count up from the largest numeric user_id. With no users, COALESCE gives 10000000 and
    // the first id is 10000001.
    auto next = ctx.db.prepare("SELECT COALESCE(MAX(CAST(user_id AS INTEGER)), 10000000) + 1 AS next_id FROM users");
    next.step();
    const std::string userId = std::to_string(next.integer("next_id"));
    std::string invitation;
    // This draws "ZT" plus four characters from a 32-character alphabet that leaves out I, O, 0
    // and 1, and retries until no user holds the result. That gives 32^4 = 1,048,576 possible
    // codes.
    do {
        invitation = "ZT" + randomFrom("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 4);
        auto taken = ctx.db.prepare("SELECT 1 FROM users WHERE invitation_code = :code");
        taken.bind(":code", invitation);
        if (!taken.step()) break;
    } while (true);
    // The default nickname uses the number from index 7 on; for an 11-digit number such as
    // 13812345678 that is 5678.
    const std::string nickname = "桐友" + phone.substr(7);
    const std::string now = chinaDateTime(ctx.now);
    // Only columns known at registration are written; the real-name and bank columns stay NULL
    // until fillFullInfo sets them.
    ctx.db
        .prepare(
            "INSERT INTO users (user_id, phone, password_salt, password_hash, password_iterations, type, nickname, "
            "invitation_code, user_status, user_level, createdate, modifydate) "
            "VALUES (:user_id, :phone, :salt, :hash, :iterations, '1', :nickname, :invitation_code, '0', '1', :now, "
            ":now)")
        .bind(":user_id", userId)
        .bind(":phone", phone)
        .bind(":salt", hash.salt)
        .bind(":hash", hash.hash)
        .bind(":iterations", hash.iterations)
        .bind(":nickname", nickname)
        .bind(":invitation_code", invitation)
        .bind(":now", now)
        .run();

    // The reply carries the new user_id, invitation code, type and nickname; no password data is
    // echoed.
    Json reply = success("注册成功");
    reply["invitation_code"] = invitation;
    reply["user_id"] = userId;
    reply["type"] = "1";
    reply["nickname"] = nickname;
    return reply;
}

// spendCode matches on purpose, so only a reset code works here, never a registration code for the
// same number.
Json forgetPassword(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string phone = request.value("phone_no");
    const std::string password = request.value("new_password");
    if (!validPhone(phone)) return refusal("请输入正确的手机号");
    if (!passwordLengthOk(password)) return refusal("密码长度应为6-20位");
    if (!userExists(ctx.db, "phone", phone)) return refusal("该手机号尚未注册");
    if (auto problem = spendCode(ctx, phone, kPurposeReset, request.value("verify_code"))) return refusal(*problem);
    // setPassword finds the user by the phone checked above and sets modifydate along with the new
    // hash.
    setPassword(ctx, "phone", phone, password);
    return success("密码修改成功");
}

// Every bank is returned in its sort order; nothing in the request is read. bank_type goes out
// under the key bankType.
Json queryBankList(ServiceContext& ctx, const ServiceRequest&) {
    Json reply = success("查询成功");
    Json banks = Json::array();
    auto rows = ctx.db.prepare("SELECT bank_code, bank_name, bank_type FROM banks ORDER BY sort");
    while (rows.step()) {
        banks.push_back({{"bank_code", rows.text("bank_code")},
                         {"bank_name", rows.text("bank_name")},
                         {"bankType", rows.text("bank_type")}});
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
    // With nothing to change, the request is refused and even modifydate is left alone.
    if (!username && !idNumber && !cardNo && !bankCode && !email && !address) return refusal("没有需要修改的资料");

    // Length is counted in UTF-8 characters, so a name of 20 Chinese characters passes and one of
    // 21 is refused.
    if (username && (username->empty() || utf8Length(*username) > 20)) return refusal("请输入真实姓名");
    if (idNumber && !validIdentityNumber(*idNumber)) return refusal("身份证号码不正确");
    std::string normalisedId = idNumber.value_or("");
    // A trailing x is stored as X. The same number sent with either case then compares equal to
    // the stored one below.
    if (!normalisedId.empty() && normalisedId.back() == 'x') normalisedId.back() = 'X';
    {
        // A verified identity stays as it was verified: its name and number are not edited.
        auto verified =
            ctx.db.prepare("SELECT username, idcard FROM users WHERE user_id = :user_id AND user_status = '1'");
        verified.bind(":user_id", userId);
        // This only applies when user_status is '1'. Sending the same name and number again
        // passes; only a different value is refused. An unverified user may change both.
        if (verified.step() && ((username && *username != verified.text("username")) ||
                                (idNumber && normalisedId != verified.text("idcard")))) {
            return refusal("已实名认证，姓名和身份证号不能修改");
        }
    }
    if (cardNo && !validCardNumber(*cardNo)) return refusal("银行卡号不正确");
    std::string bankName;
    if (bankCode) {
        // bankname is stored as the lowercased bank_name, the same form the verified sample user
        // carries. An unknown code refuses the whole request before any write.
        auto bank = ctx.db.prepare("SELECT lower(bank_name) AS name FROM banks WHERE bank_code = :code");
        bank.bind(":code", *bankCode);
        if (!bank.step()) return refusal("不支持该银行");
        bankName = bank.text("name");
    }
    // An empty email is accepted and clears the stored one; only a non-empty one must be well
    // formed.
    if (email && !email->empty() && !validEmail(*email)) return refusal("邮箱格式不正确");
    if (address && utf8Length(*address) > 100) return refusal("地址太长");
    // The older profile form sends the phone beside the rest; the log-in phone is not changed here.
    if (const auto phone = request.field("phone_no")) {
        // A sent phone_no must equal the stored phone or the request is refused; it is never
        // written.
        auto stored = ctx.db.prepare("SELECT phone FROM users WHERE user_id = :user_id");
        stored.bind(":user_id", userId);
        if (!stored.step() || stored.text("phone") != *phone) return refusal("手机号不能修改");
    }

    // Every check has already passed before this point. The field writes, modifydate and the
    // status update below are made in one transaction committed at the end.
    Transaction transaction(ctx.db);
    // Each field gets its own UPDATE that shares the :value and :user_id names, so only the fields
    // that are present are touched.
    auto set = [&](const char* sql, const std::string& value) {
        ctx.db.prepare(sql).bind(":value", value).bind(":user_id", userId).run();
    };
    if (username) set("UPDATE users SET username = :value WHERE user_id = :user_id", *username);
    if (idNumber) set("UPDATE users SET idcard = :value WHERE user_id = :user_id", normalisedId);
    if (cardNo) set("UPDATE users SET card_no = :value WHERE user_id = :user_id", *cardNo);
    // Code and name change together, the name coming from the bank lookup above.
    if (bankCode) {
        set("UPDATE users SET bankcode = :value WHERE user_id = :user_id", *bankCode);
        set("UPDATE users SET bankname = :value WHERE user_id = :user_id", bankName);
    }
    if (email) set("UPDATE users SET email = :value WHERE user_id = :user_id", *email);
    if (address) set("UPDATE users SET address = :value WHERE user_id = :user_id", *address);
    set("UPDATE users SET modifydate = :value WHERE user_id = :user_id", chinaDateTime(ctx.now));
    // Verified once name, identity number and a withdrawal card of a known bank are all on file.
    ctx.db
        .prepare(
            "UPDATE users SET user_status = '1' WHERE user_id = :user_id AND COALESCE(username, '') <> '' AND "
            "COALESCE(idcard, '') <> '' AND COALESCE(card_no, '') <> '' AND COALESCE(bankcode, '') <> ''")
        .bind(":user_id", userId)
        .run();
    // The status update runs inside the transaction, so it sees the fields just written. Nothing
    // here sets user_status back to '0'.
    transaction.commit();
    return success("资料提交成功");
}

// Sample data.

struct Bank {
    // This is stored as bank_code, the banks primary key, and is what fillFullInfo's bankcode must
    // match.
    const char* code;
    // This is stored as bank_name; fillFullInfo copies its lowercase form into users.bankname.
    const char* name;
};

// Array order becomes sort 1 to 8, and so the order queryBankList returns.
constexpr std::array<Bank, 8> kBanks = {{
    {"0102", "ICBC"},
    {"0103", "ABC"},
    {"0104", "BOC"},
    {"0105", "CCB"},
    {"0301", "BOCOM"},
    {"0308", "CMB"},
    {"0305", "CMBC"},
    {"0403", "PSBC"},
}};

// This is the number of head pictures seedAccounts stores; seedUsers uses heads 1 and 2.
constexpr int kHeads = 2;

// ++sort makes the first bank's sort 1. Every bank gets bank_type '1'.
void seedBanks(Database& db) {
    int sort = 0;
    for (const Bank& bank : kBanks) {
        db.prepare("INSERT INTO banks (bank_code, bank_name, bank_type, sort) VALUES (:code, :name, '1', :sort)")
            .bind(":code", std::string_view(bank.code))
            .bind(":name", std::string_view(bank.name))
            .bind(":sort", ++sort)
            .run();
    }
}

// This inserts the two sample accounts through one statement shape, both created and modified 90
// days (86400 s each) before now.
void seedUsers(Database& db, double now) {
    auto insert = [&](const SampleUser& sample, int head, bool verified, const char* code) {
        // The password is hashed by the plain hashPassword function, since seeding runs without a
        // ServiceContext.
        PasswordHash hash = hashPassword(sample.password);
        std::string phone = sample.phone;
        // The identity number is these 17 characters plus identityCheckCharacter's result. The
        // card is these 18 digits plus luhnCheckDigit's, so both sample values end in computed
        // check characters.
        std::string idFirst = "11010519900307123";
        std::string card = "622202100203040506";
        auto statement = db.prepare(
            "INSERT INTO users (user_id, phone, password_salt, password_hash, password_iterations, type, nickname, "
            "username, idcard, email, address, picurl, invitation_code, card_no, bankcode, bankname, user_status, "
            "user_level, createdate, modifydate) VALUES (:user_id, :phone, :salt, :hash, :iterations, '1', "
            ":nickname, :username, :idcard, :email, :address, :picurl, :invitation_code, :card_no, :bankcode, "
            ":bankname, :user_status, '1', :created, :created)");
        statement.bind(":user_id", std::string_view(sample.userId)).bind(":phone", phone);
        statement.bind(":salt", hash.salt).bind(":hash", hash.hash).bind(":iterations", hash.iterations);
        // The nickname is built as in registerUser, from the phone from index 7 on.
        statement.bind(":nickname", "桐友" + phone.substr(7)).bind(":picurl", picturePath("head", head));
        statement.bind(":invitation_code", std::string_view(code));
        statement.bind(":created", chinaDateTime(now - 86400.0 * 90));
        // The verified user has every field fillFullInfo needs for status '1', and gets that
        // status directly. bankname is lowercase, as fillFullInfo would store it.
        if (verified) {
            statement.bind(":username", std::string_view("张伟"))
                .bind(":idcard", idFirst + identityCheckCharacter(idFirst))
                .bind(":email", std::string_view("zhangwei@example.com"))
                .bind(":address", std::string_view("北京市朝阳区建国路88号"))
                .bind(":card_no", card + luhnCheckDigit(card))
                .bind(":bankcode", std::string_view("0102"))
                .bind(":bankname", std::string_view("icbc"))
                .bind(":user_status", std::string_view("1"));
        } else {
            // Every named parameter of the statement gets a value; the unverified user has NULL in
            // each optional column and status '0'.
            for (const char* column : {":username", ":idcard", ":email", ":address", ":card_no", ":bankcode",
                                       ":bankname"}) {
                statement.bindNull(column);
            }
            statement.bind(":user_status", std::string_view("0"));
        }
        statement.run();
    };
    // The fixed codes follow registerUser's "ZT" plus four characters. Its retry loop checks the
    // users table, so it will not hand these out again.
    insert(kVerifiedUser, 1, true, "ZT8K2M");
    insert(kUnverifiedUser, 2, false, "ZT4P7Q");
}

// Pictures are stored first, then banks, then users.
void seedAccounts(Database& db, double now) {
    storePictures(db, "head", PictureKind::Head, kHeads);
    seedBanks(db);
    seedUsers(db, now);
}

}  // namespace

// Characters are counted, not bytes: 6 to 20 inclusive passes, so "12345" is refused and a
// 20-character Chinese password is accepted.
bool passwordLengthOk(std::string_view password) {
    const auto n = utf8Length(password);
    return n >= 6 && n <= 20;
}

// "phone" selects the statement matching on phone; any other column matches on user_id. modifydate
// is set to now as well.
void setPassword(ServiceContext& ctx, std::string_view column, const std::string& value, std::string_view password) {
    // Hashed before any statement is open: hashing runs without the data lock.
    const PasswordHash hash = ctx.hashPassword(password);
    ctx.db
        .prepare(column == "phone"
                     ? "UPDATE users SET password_salt = :salt, password_hash = :hash, password_iterations = "
                       ":iterations, modifydate = :modified WHERE phone = :value"
                     : "UPDATE users SET password_salt = :salt, password_hash = :hash, password_iterations = "
                       ":iterations, modifydate = :modified WHERE user_id = :value")
        .bind(":salt", hash.salt)
        .bind(":hash", hash.hash)
        .bind(":iterations", hash.iterations)
        .bind(":modified", chinaDateTime(ctx.now))
        .bind(":value", value)
        .run();
}

// The function-local static is built on the first call and the same module returned after. Only
// querybanklist replies as Html, and only fillfullinfo has an olderForm test.
const ServiceModule& accountServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "accounts",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::login, .handler = login},
                {.service = &svc::usertoken, .handler = userToken},
                {.service = &svc::getverifymessage, .handler = getVerifyMessage},
                {.service = &svc::regest, .handler = registerUser},
                {.service = &svc::forgectpassword, .handler = forgetPassword},
                {.service = &svc::querybanklist, .handler = queryBankList, .replyType = ReplyType::Html},
                // The older profile form carries "app_id" and its values as sent.
                {.service = &svc::fillfullinfo, .handler = fillFullInfo,
                 .olderForm = [](const std::map<std::string, std::string>& form) { return form.contains("app_id"); }},
            },
        .seedSteps =
            {
                {.number = 1, .what = "banks and the two sample accounts", .run = seedAccounts,
                 .inUnnumberedDatabases = true},
            },
    };
    return module;
}

}  // namespace sandbox
