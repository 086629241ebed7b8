#pragma once
// Every configured value of the program: where the gateway is, the business id and signing key,
// the object storage, the kits' keys and ids, and web addresses.
//
// Settings::load() starts from the built-in values below, which point at the local sandbox
// gateway, then applies the JSON settings file, then the environment:
//
//   file:  $ZITONG_CONFIG if set, else "<config folder>/settings.json" (see Paths.h), if present.
//          One JSON object; its keys are the field names below ("gatewayHost", "gatewayPort" ...).
//          An unknown key or a value of the wrong type is ignored with a log line; a malformed
//          file is reported in the log and the built-in values are kept.
//   environment: ZITONG_ and the field name in upper snake case, one per field:
//          ZITONG_GATEWAY_SCHEME  ZITONG_GATEWAY_HOST  ZITONG_GATEWAY_PORT  ZITONG_GATEWAY_PATH
//          ZITONG_BUSINESS_ID  ZITONG_SIGNING_KEY  ZITONG_PROFILE_APP_ID  ZITONG_PROBE_HOST
//          ZITONG_STORAGE_ENDPOINT  ZITONG_STORAGE_BUCKET  ZITONG_STORAGE_REGION
//          ZITONG_STORAGE_ACCESS_KEY_ID  ZITONG_STORAGE_SECRET_KEY  ZITONG_STORAGE_PATH_STYLE
//          ZITONG_STORAGE_MAX_RETRY_COUNT  ZITONG_STORAGE_REQUEST_TIMEOUT_SECONDS
//          ZITONG_STORAGE_RESOURCE_TIMEOUT_SECONDS
//          ZITONG_INVITE_PAGE_SCHEME  ZITONG_INVITE_PAGE_HOST  ZITONG_INVITE_PAGE_PORT  ZITONG_INVITE_PAGE_PATH
//          ZITONG_PUSH_APP_KEY  ZITONG_PUSH_CHANNEL  ZITONG_MAP_KEY  ZITONG_IM_APP_KEY
//          ZITONG_WECHAT_APP_ID  ZITONG_WECHAT_APP_SECRET  ZITONG_QQ_APP_ID  ZITONG_QQ_APP_KEY
//          ZITONG_WEIBO_REDIRECT_URL  ZITONG_PRODUCT_WEB_ADDRESS  ZITONG_FIRM_WEB_ADDRESS
//          ZITONG_USER_AGREEMENT_ADDRESS
//          ZITONG_PAYMENT_KIT_KEY  ZITONG_USER_LOCATION
//          Numbers are decimal; flags are 1/0, true/false or yes/no. An empty variable counts as
//          unset; a value that does not parse is ignored with a log line.
//
// No secret is compiled in: the signing key, the storage secret and the kits' secrets are empty
// unless the file or the environment gives them. Log lines name keys, never values.

#include <string>
#include <string_view>
#include <vector>

namespace fnd {

struct Settings {
    // The gateway every request is posted to.
    std::string gatewayScheme = "http";
    std::string gatewayHost = "127.0.0.1";
    int gatewayPort = 7771;
    std::string gatewayPath = "/gateway-web/gateway/api";

    // "bus_" and 19 digits in production; a sample value by default.
    std::string businessId = "bus_1000000000000000001";
    std::string signingKey;  // secret
    // What the older profile form sends as "app_id": a value of its own, never the signing key.
    std::string profileAppId;

    // Whose reachability the network pre-check asks for; empty = the gateway host.
    std::string probeHost;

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

    // The invitation page; an empty host = the gateway host.
    std::string invitePageScheme = "http";
    std::string invitePageHost;
    int invitePagePort = 7780;
    std::string invitePagePath = "/invite/index.jsp";

    // The messaging relay the chat kit's live transport talks to (on the gateway host).
    int relayPort = 7772;
    // What the sandbox's relay lets one user hold: events waiting in the queue, their megabytes,
    // and the megabytes of attachments stored.
    int relayQueueLength = 10000;
    int relayWaitingMegabytes = 64;
    int relayAttachmentMegabytes = 256;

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
    // The product's web address given to the share kit, and the firm's address in the SMS invitation.
    std::string productWebAddress = "http://127.0.0.1:7780/";
    std::string firmWebAddress = "http://127.0.0.1:7780/";
    // The customer-service telephone number the about page dials: digits, optionally after a "+".
    std::string servicePhone = "4008008800";
    // The page of the user agreement that registration links to.
    std::string userAgreementAddress = "http://127.0.0.1:7771/agreement.html";
    // The payment kit's app key, an identifier like the other kits' keys; without one it cannot start.
    std::string paymentKitKey = "000000000000000000000000";
    // Where the location stand-in says the phone is: "latitude,longitude" in degrees (WGS 84).
    // Empty: no location can be found.
    std::string userLocation = "39.9087,116.3975";

    // scheme://host:port/path
    std::string gatewayEndpoint() const;
    // scheme://host:port/path of the invitation page, without the query.
    std::string invitePageEndpoint() const;
    // scheme://host:port of the messaging relay.
    std::string relayBaseUrl() const;

    static Settings load();
    // Loaded once, on first use. setCurrent() replaces the values in place (tests and the local
    // runner call it before anything else runs), so references stay valid.
    static const Settings& current();
    static void setCurrent(Settings settings);

    // The key of every field, as in the settings file.
    static std::vector<std::string_view> keys();
    // "gatewayHost" -> "ZITONG_GATEWAY_HOST"
    static std::string environmentName(std::string_view key);
};

}  // namespace fnd
