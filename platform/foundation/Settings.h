#pragma once
// The platform's configured values: the object storage, the kits' keys and ids, the payment kit's
// key and where the location stand-in says the phone is. The program's own values (where its
// server is, and the like) are its own; they share the settings file and its rules
// (SettingsSource.h).
//
// Settings::load() starts from the built-in values below, then applies the settings file, then the
// environment (ZITONG_ and the field name in upper snake case, one per field):
//          ZITONG_STORAGE_ENDPOINT  ZITONG_STORAGE_BUCKET  ZITONG_STORAGE_REGION
//          ZITONG_STORAGE_ACCESS_KEY_ID  ZITONG_STORAGE_SECRET_KEY  ZITONG_STORAGE_PATH_STYLE
//          ZITONG_STORAGE_MAX_RETRY_COUNT  ZITONG_STORAGE_REQUEST_TIMEOUT_SECONDS
//          ZITONG_STORAGE_RESOURCE_TIMEOUT_SECONDS
//          ZITONG_PUSH_APP_KEY  ZITONG_PUSH_CHANNEL  ZITONG_MAP_KEY  ZITONG_IM_APP_KEY
//          ZITONG_WECHAT_APP_ID  ZITONG_WECHAT_APP_SECRET  ZITONG_QQ_APP_ID  ZITONG_QQ_APP_KEY
//          ZITONG_WEIBO_REDIRECT_URL  ZITONG_PAYMENT_KIT_KEY  ZITONG_USER_LOCATION
// Only a value of its own that does not fit is logged here: the file's own problems and keys that
// nobody knows are the program's to report, as only it knows every key.
//
// No secret is compiled in: the storage secret and the kits' secrets are empty unless the file or
// the environment gives them.

#include "platform/foundation/SettingsSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace fnd {

struct Settings {
    // Object storage (head pictures).
    std::string storageEndpoint = "http://127.0.0.1:7771";
    std::string storageBucket = "zitong";
    std::string storageRegion = "us-east-1";
    std::string storageAccessKeyId;
    std::string storageSecretKey;  // secret
    // Bucket in the path ("/<bucket>/<key>") rather than as a sub-domain of the endpoint's host;
    // a loopback endpoint has no sub-domains.
    bool storagePathStyle = true;
    int storageMaxRetryCount = 2;
    int storageRequestTimeoutSeconds = 30;
    int storageResourceTimeoutSeconds = 86400;

    // Kits. The share kit uses the push kit's app key.
    std::string pushAppKey = "000000000000000000000000";
    std::string pushChannel = "test";
    std::string mapKey = "000000000000000000000000";
    std::string imAppKey = "zitong#sandbox";
    std::string wechatAppId = "wx0000000000000000";
    std::string wechatAppSecret;  // secret
    std::string qqAppId = "1000000000";
    std::string qqAppKey;  // secret
    std::string weiboRedirectUrl = "http://127.0.0.1:7780/";
    // The payment kit's app key, an identifier like the other kits' keys; without one it cannot start.
    std::string paymentKitKey = "000000000000000000000000";
    // Where the location stand-in says the phone is: "latitude,longitude" in degrees (WGS 84).
    // Empty: no location can be found.
    std::string userLocation = "39.9087,116.3975";

    // Each field with its key, as in the settings file.
    std::vector<SettingField> fields();

    static Settings load();
    // Loaded once, on first use. setCurrent() replaces the values in place (tests and the local
    // runner call it before anything else runs), so references stay valid.
    static const Settings& current();
    static void setCurrent(Settings settings);

    // The key of every field, as in the settings file.
    static std::vector<std::string_view> keys();
    // "storageBucket" -> "ZITONG_STORAGE_BUCKET"
    static std::string environmentName(std::string_view key) { return settingEnvironmentName(key); }
};

}  // namespace fnd
