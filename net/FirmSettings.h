#pragma once
// The firm's configured values: where its gateway is, its business id and signing key, its
// invitation page and web addresses, its customer-service number. They share the settings file
// and its rules with the platform's (platform/foundation/SettingsSource.h), and this reading is
// the one that reports the file's own problems and keys that neither knows.
//
// FirmSettings::load() starts from the built-in values below, which point at the local sandbox
// gateway and hold no secret, then applies the settings file, then the environment (ZITONG_ and the
// field name in upper snake case, one per field):
//          ZITONG_GATEWAY_SCHEME  ZITONG_GATEWAY_HOST  ZITONG_GATEWAY_PORT  ZITONG_GATEWAY_PATH
//          ZITONG_BUSINESS_ID  ZITONG_SIGNING_KEY  ZITONG_PROFILE_APP_ID  ZITONG_PROBE_HOST
//          ZITONG_INVITE_PAGE_SCHEME  ZITONG_INVITE_PAGE_HOST  ZITONG_INVITE_PAGE_PORT  ZITONG_INVITE_PAGE_PATH
//          ZITONG_RELAY_PORT  ZITONG_RELAY_QUEUE_LENGTH  ZITONG_RELAY_WAITING_MEGABYTES
//          ZITONG_RELAY_ATTACHMENT_MEGABYTES  ZITONG_PRODUCT_WEB_ADDRESS  ZITONG_FIRM_WEB_ADDRESS
//          ZITONG_SERVICE_PHONE  ZITONG_USER_AGREEMENT_ADDRESS
//
// The signing key is secret: it is empty unless the file or the environment gives it, and never logged.

#include "platform/foundation/SettingsSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace zt {

struct FirmSettings {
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

    // The product's web address given to the share kit, and the firm's address in the SMS invitation.
    std::string productWebAddress = "http://127.0.0.1:7780/";
    std::string firmWebAddress = "http://127.0.0.1:7780/";
    // The customer-service telephone number the about page dials: digits, optionally after a "+".
    std::string servicePhone = "4008008800";
    // The page of the user agreement that registration links to.
    std::string userAgreementAddress = "http://127.0.0.1:7771/agreement.html";

    // scheme://host:port/path
    std::string gatewayEndpoint() const;
    // scheme://host:port/path of the invitation page, without the query.
    std::string invitePageEndpoint() const;
    // scheme://host:port of the messaging relay.
    std::string relayBaseUrl() const;
    // The probe host, or the gateway host when none is set.
    std::string reachabilityHost() const { return probeHost.empty() ? gatewayHost : probeHost; }

    // Each field with its key, as in the settings file.
    std::vector<fnd::SettingField> fields();

    static FirmSettings load();
    // Loaded once, on first use. setCurrent() replaces the values in place, so references stay valid.
    static const FirmSettings& current();
    static void setCurrent(FirmSettings settings);

    // The key of every field, as in the settings file.
    static std::vector<std::string_view> keys();
    // Every key of the settings file: the firm's and the platform's.
    static std::vector<std::string_view> allKeys();
};

}  // namespace zt
