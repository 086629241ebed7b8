// The user centre: the profile as the user centre reads it, the head picture's address after an
// upload into object storage, and the password change. The users live in the accounts module.

#include "sandbox/Checks.h"
#include "sandbox/Passwords.h"
#include "sandbox/Service.h"
#include "sandbox/services/AccountServices.h"

#include "net/Services.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace sandbox {

namespace {

constexpr const char* kHeadPhotoPrefix = "dev/headphoto/";
// The upload time between the prefix and the user id, "yyyy-MM-ddHH-mm-ss": a digit at each 0.
constexpr std::string_view kHeadPhotoTimeShape = "0000-00-0000-00-00";

bool headPhotoTime(std::string_view text) {
    if (text.size() != kHeadPhotoTimeShape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kHeadPhotoTimeShape[i] == '-' ? text[i] != '-' : !digit) return false;
    }
    return true;
}

// The profile reply: reply key, and the users column it comes from.
constexpr std::array<std::pair<const char*, const char*>, 12> kProfile = {{
    {"user_id", "user_id"},
    {"user_name", "username"},
    {"nickname", "nickname"},
    {"user_status", "user_status"},
    {"user_level", "user_level"},
    {"id_number", "idcard"},
    {"phone_no", "phone"},
    {"address", "address"},
    {"email", "email"},
    {"card_no", "card_no"},
    {"bankcode", "bankcode"},
    {"bankname", "bankname"},
}};

Json userInfo(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    auto row = ctx.db.prepare("SELECT * FROM users WHERE user_id = :user_id");
    row.bind(":user_id", userId);
    if (userId.empty() || !row.step()) return refusal("用户不存在");
    Json reply = success("查询成功");
    // Like the gateway, an empty value is left out rather than sent empty.
    for (const auto& [key, column] : kProfile) {
        const std::string value = row.text(column);
        if (!value.empty()) reply[key] = value;
    }
    if (const std::string picture = ctx.pictureUrl(row.text("picurl")); !picture.empty()) {
        reply["user_pic_url"] = picture;
    }
    return reply;
}

// The object key named by a head picture's address, when the address is one of this gateway's
// objects in the bucket; empty otherwise.
std::string headPhotoKey(const ServiceContext& ctx, const std::string& address) {
    const std::string base = ctx.pictureBase + "/" + ctx.options.storageBucket + "/";
    if (address.compare(0, base.size(), base) != 0) return {};
    return address.substr(base.size());
}

Json uploadPic(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    {
        auto user = ctx.db.prepare("SELECT 1 FROM users WHERE user_id = :user_id");
        user.bind(":user_id", userId);
        if (userId.empty() || !user.step()) return refusal("用户不存在");
    }
    const std::string key = headPhotoKey(ctx, request.value("headphoto"));
    const std::string prefix = kHeadPhotoPrefix;
    // Only the user's own head-photo key: the prefix, the upload time, the user id, nothing else.
    const std::size_t timeLength = kHeadPhotoTimeShape.size();
    const bool ownKey = key.size() == prefix.size() + timeLength + userId.size() &&
                        key.compare(0, prefix.size(), prefix) == 0 &&
                        headPhotoTime(std::string_view(key).substr(prefix.size(), timeLength)) &&
                        key.compare(key.size() - userId.size(), userId.size(), userId) == 0;
    if (!ownKey) return refusal("头像地址不正确");
    auto object = ctx.db.prepare("SELECT 1 FROM objects WHERE bucket = :bucket AND object_key = :key");
    object.bind(":bucket", ctx.options.storageBucket).bind(":key", key);
    if (!object.step()) return refusal("头像不存在");
    ctx.db.prepare("UPDATE users SET picurl = :picurl, modifydate = :modified WHERE user_id = :user_id")
        .bind(":picurl", "/" + ctx.options.storageBucket + "/" + key)
        .bind(":modified", chinaDateTime(ctx.now))
        .bind(":user_id", userId)
        .run();
    return success("头像上传成功");
}

Json modifyPassword(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    const std::string newPassword = request.value("new_password");
    PasswordHash stored;
    {
        auto row = ctx.db.prepare(
            "SELECT password_salt, password_hash, password_iterations FROM users WHERE user_id = :user_id");
        row.bind(":user_id", userId);
        if (userId.empty() || !row.step()) return refusal("用户不存在");
        stored = PasswordHash{row.text("password_salt"), row.text("password_hash"),
                              static_cast<int>(row.integer("password_iterations"))};
    }
    if (!ctx.checkPassword(request.value("old_password"), stored)) return refusal("原密码错误");
    if (!passwordLengthOk(newPassword)) return refusal("密码长度应为6-20位");
    setPassword(ctx, "user_id", userId, newPassword);
    return success("密码修改成功");
}

}  // namespace

const ServiceModule& userCentreServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "usercentre",
        .schema = "",
        .services =
            {
                {.name = svc::userinfo, .handler = userInfo},
                {.name = svc::uploadpic, .handler = uploadPic},
                {.name = svc::modifypassword, .handler = modifyPassword, .isSigned = true},
            },
        .seedSteps = {},
    };
    return module;
}

}  // namespace sandbox
