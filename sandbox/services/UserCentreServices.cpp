// The user centre: the profile as the user centre reads it, the head picture's address after an
// upload into object storage, and the password change. The users live in the accounts module.
//
// The older user centre reads the same profile by GET, and its profile editor sends the picture
// itself to "morve.app.api.uploadpic" as the Base64 of a JPEG under "headphoto", values as sent;
// the sandbox keeps it where an upload into object storage would have put it.

#include "sandbox/Checks.h"
#include "sandbox/Passwords.h"
#include "sandbox/Service.h"
#include "sandbox/services/AccountServices.h"

#include "net/Services.h"
#include "net/ToolOperation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

namespace {

constexpr const char* kHeadPhotoPrefix = "dev/headphoto/";
// A head picture sent in the form itself, at most (a phone's JPEG at quality 0.1 is far smaller).
constexpr std::size_t kMaxSentPicture = 2u << 20;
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

// The older form's picture: a JPEG, in Base64.
std::optional<std::vector<std::uint8_t>> sentJpeg(const std::string& base64) {
    auto bytes = zt::ToolOperation::dataWithBase64EncodedString(base64);
    if (!bytes || bytes->size() < 3 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xD8 || (*bytes)[2] != 0xFF) {
        return std::nullopt;
    }
    return bytes;
}

bool sendsThePicture(const std::map<std::string, std::string>& form) {
    const auto photo = form.find("headphoto");
    return photo != form.end() && sentJpeg(photo->second).has_value();
}

void setHeadPhoto(ServiceContext& ctx, const std::string& userId, const std::string& key) {
    ctx.db.prepare("UPDATE users SET picurl = :picurl, modifydate = :modified WHERE user_id = :user_id")
        .bind(":picurl", "/" + ctx.options.storageBucket + "/" + key)
        .bind(":modified", chinaDateTime(ctx.now))
        .bind(":user_id", userId)
        .run();
}

Json storeSentPicture(ServiceContext& ctx, const std::string& userId, const std::string& base64) {
    const auto jpeg = sentJpeg(base64);
    if (!jpeg) return refusal("头像格式不正确");
    if (jpeg->size() > kMaxSentPicture) return refusal("头像太大");
    // The key an upload into object storage would have used: prefix, upload time, user id.
    std::string time = chinaDateTime(ctx.now);  // "yyyy-MM-dd HH:mm:ss" -> "yyyy-MM-ddHH-mm-ss"
    time.erase(std::remove(time.begin(), time.end(), ' '), time.end());
    std::replace(time.begin(), time.end(), ':', '-');
    const std::string key = kHeadPhotoPrefix + time + userId;
    ctx.db
        .prepare("INSERT INTO objects (bucket, object_key, content_type, data) VALUES (:bucket, :key, 'image/jpeg', "
                 ":data) ON CONFLICT (bucket, object_key) DO UPDATE SET content_type = excluded.content_type, "
                 "data = excluded.data")
        .bind(":bucket", ctx.options.storageBucket)
        .bind(":key", key)
        .bindBlob(":data", std::vector<unsigned char>(jpeg->begin(), jpeg->end()))
        .run();
    setHeadPhoto(ctx, userId, key);
    return success("头像上传成功");
}

Json uploadPic(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("user_id");
    {
        auto user = ctx.db.prepare("SELECT 1 FROM users WHERE user_id = :user_id");
        user.bind(":user_id", userId);
        if (userId.empty() || !user.step()) return refusal("用户不存在");
    }
    if (request.olderForm) return storeSentPicture(ctx, userId, request.value("headphoto"));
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
    setHeadPhoto(ctx, userId, key);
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
                {.service = &svc::userinfo, .handler = userInfo},
                {.service = &svc::uploadpic, .handler = uploadPic, .olderForm = sendsThePicture},
                {.service = &svc::modifypassword, .handler = modifyPassword},
            },
        .seedSteps = {},
    };
    return module;
}

}  // namespace sandbox
