/*
 * Sends gateway requests through the shared HTTP client and puts pictures into object storage.
 * gatewayRequest caps each request's reply, keeps redirects on the same origin and hooks the
 * worker to judge the outcome there; replyHandler later turns that verdict into one callback on
 * the main loop. One mutex guards the shared instance, the storage client and its logging flag.
 */
#include "net/RozOruzOzeriraRuzi.h"

#include "net/FirmSettings.h"
#include "net/KeyRule.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/HttpClient.h"
#include "platform/kits/Reachability.h"

#include <any>
#include <mutex>
#include <optional>

namespace zt {

namespace {

// Guards the three values below; each accessor holds it only long enough to read or replace one
// pointer or flag.
std::mutex stateMutex;
std::shared_ptr<RozOruzOzeriraRuzi> sharedInstance;
std::shared_ptr<kits::ObjectStorageClient> storage;
bool storageLoggingOn = false;

kits::HttpFields fieldsOf(const Dictionary& dictionary) {
    return kits::HttpFields(dictionary.begin(), dictionary.end());
}

// Compares the whole MIME type; with html false, text/html is refused. A reply with neither type
// nor body passes; one with a body but no type fails.
bool acceptedType(const kits::HttpResponse& response, bool html) {
    const std::string type = response.mimeType();
    if (type.empty()) return response.body.empty();  // no type is fine for no body
    return type == "application/json" || type == "text/json" || type == "text/javascript" ||
           (html && type == "text/html");
}

// What became of one reply: its parsed value, or the failure to report.
struct Judged {
    nlohmann::json value;
    std::optional<GatewayError> error;
};

// The checks run in order and the first that fails decides: transport error, missing response,
// non-2xx status, content type, then JSON. A 404 reply, for example, gives "status 404" with
// httpStatus 404; errors before any response carry 0.
Judged judge(const kits::HttpOutcome& outcome, bool acceptHtml) {
    if (outcome.error) return {{}, GatewayError{outcome.error->message, 0}};
    if (!outcome.response) return {{}, GatewayError{"no response", 0}};
    const kits::HttpResponse& response = *outcome.response;
    if (response.status < 200 || response.status > 299)
        return {{}, GatewayError{"status " + std::to_string(response.status), response.status}};
    if (!acceptedType(response, acceptHtml))
        return {{}, GatewayError{"unaccepted content type " + response.contentType, response.status}};
    // An empty or single-blank body is a success with a null value and never reaches the parser.
    if (response.body.empty() || response.body == " ") return {nlohmann::json(), std::nullopt};
    nlohmann::json reply = parseReply(response.body);
    if (reply.is_discarded()) return {{}, GatewayError{"reply is not JSON, or nests too deep", response.status}};
    return {std::move(reply), std::nullopt};
}

using JudgedRef = std::shared_ptr<Judged>;

// Replies are judged and parsed on the HTTP client's worker, so that a large one never holds up
// the main loop; the main loop only gets the parsed value. No real reply comes near the cap.
kits::HttpRequest gatewayRequest(kits::HttpRequest request, bool acceptHtml) {
    request.maxBodyBytes = RozOruzOzeriraRuzi::maxReplyBytes;
    // A gateway request carries signed forms and passwords: it goes nowhere but to the gateway.
    request.sameOriginRedirectsOnly = true;
    // Runs on the worker: the verdict goes into the outcome's prepared slot as a JudgedRef, the
    // exact type the handler's any_cast looks for.
    request.onWorker = [acceptHtml](kits::HttpOutcome& outcome) {
        outcome.prepared = JudgedRef(std::make_shared<Judged>(judge(outcome, acceptHtml)));
        // Judged: the text and the headers can go, here rather than on the main loop.
        if (outcome.response) {
            // Swapping with empty objects releases their storage, not only their contents; judge
            // has already read them, and the handler uses the stored verdict instead.
            std::string().swap(outcome.response->body);
            kits::HttpFields().swap(outcome.response->headers);
        }
    };
    return request;
}

// Turns one HTTP outcome into exactly one of the two callbacks.
kits::HttpCompletion replyHandler(RozOruzOzeriraRuzi::Success success, RozOruzOzeriraRuzi::Failure failure,
                                  bool acceptHtml) {
    return [success = std::move(success), failure = std::move(failure), acceptHtml](kits::HttpOutcome outcome) {
        const auto* prepared = std::any_cast<JudgedRef>(&outcome.prepared);
        // A request refused before it was sent never met the worker's hook.
        const JudgedRef judged = prepared ? *prepared : std::make_shared<Judged>(judge(outcome, acceptHtml));
        // An error goes only to failure and a value only to success; a missing callback is
        // skipped, and the other is never called in its place.
        if (judged->error) {
            if (failure) failure(*judged->error);
        } else if (success) {
            // Moved out of the verdict, so the success callback owns the parsed value.
            success(std::move(judged->value));
        }
    };
}

}  // namespace

// Logging is switched on first because initStorageClient reads the flag when it builds the client.
// The new instance replaces any earlier shared one.
std::shared_ptr<RozOruzOzeriraRuzi> RozOruzOzeriraRuzi::rodizOdoVideVuvudidArer() {
    storageLogging(true);
    initStorageClient();
    auto instance = std::make_shared<RozOruzOzeriraRuzi>(Passkey{});
    std::lock_guard lock(stateMutex);
    sharedInstance = instance;
    return instance;
}

// Null until rodizOdoVideVuvudidArer has run.
std::shared_ptr<RozOruzOzeriraRuzi> RozOruzOzeriraRuzi::shared() {
    std::lock_guard lock(stateMutex);
    return sharedInstance;
}

void RozOruzOzeriraRuzi::SendLoginOrRegistRequestWithArgmsAndBaseURLSuccessFailure(const Dictionary& argms,
                                                                                   const std::string& url,
                                                                                   Success success, Failure failure) {
    // The URL goes out unescaped, and acceptHtml is false in both places, so a text/html reply
    // fails here.
    kits::HttpClient::shared()->send(gatewayRequest(kits::HttpRequest::get(url, fieldsOf(argms)), false),
                                     replyHandler(std::move(success), std::move(failure), false));
}

void RozOruzOzeriraRuzi::SendGetRequestWithArgmsAndBaseURLSuccessFailure(const Dictionary& argms,
                                                                         const std::string& url, Success success,
                                                                         Failure failure) {
    kits::HttpClient::shared()->send(
        gatewayRequest(kits::HttpRequest::get(kits::HttpClient::escapeUrl(url), fieldsOf(argms)), true),
        replyHandler(std::move(success), std::move(failure), true));
}

void RozOruzOzeriraRuzi::SendPostRequestWithArgmsAndBaseURLSuccessFailure(Dictionary& argms, const std::string& url,
                                                                          Success success, Failure failure,
                                                                          bool changesData) {
    // Written into the caller's dictionary, so the field stays there after the call.
    argms["d_type"] = "ios";
    auto request = kits::HttpRequest::formPost(kits::HttpClient::escapeUrl(url), fieldsOf(argms));
    request.freshConnection = changesData;
    kits::HttpClient::shared()->send(gatewayRequest(std::move(request), true),
                                     replyHandler(std::move(success), std::move(failure), true));
}

void RozOruzOzeriraRuzi::SendPostFileRequestWithArgmsWithImageDataWithKeyAndBaseURLSuccessFailure(
    const Dictionary& argms, std::string imageData, const std::string& key, const std::string& url, Success success,
    Failure failure) {
    // The image always goes as one part named "image2.png" typed image/png, whatever its bytes
    // are.
    auto request = kits::HttpRequest::multipartPost(kits::HttpClient::escapeUrl(url), fieldsOf(argms),
                                                    {{key, "image2.png", "image/png", std::move(imageData)}});
    kits::HttpClient::shared()->send(gatewayRequest(std::move(request), true),
                                     replyHandler(std::move(success), std::move(failure), true));
}

void RozOruzOzeriraRuzi::willSendRequest() { kits::HttpClient::shared()->expectRequest(); }

bool RozOruzOzeriraRuzi::isExistenceNetwork() {
    const auto status = kits::Reachability::currentStatusForHost(FirmSettings::current().reachabilityHost());
    return status == kits::NetworkStatus::ReachableViaWiFi || status == kits::NetworkStatus::ReachableViaWWAN;
}

bool RozOruzOzeriraRuzi::uploadObjectAsyncImageWithObjectForKeyWithData(const std::string& key, std::string data) {
    uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(key, std::move(data), nullptr, nullptr);
    // The put may not have finished, so this reads whatever outcome is recorded now, possibly one
    // from an earlier upload through this instance.
    return aa.load() == 0;
}

void RozOruzOzeriraRuzi::uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(const std::string& key,
                                                                                       std::string data,
                                                                                       UploadCallback success,
                                                                                       UploadCallback failture) {
    auto client = storageClient();
    if (!client) {
        // Without a client the put could never report; build one from the settings.
        initStorageClient();
        client = storageClient();
    }
    // The instance stays alive until its outcome is recorded. JPEG data is labelled as such.
    client->putObject(key, std::move(data), "image/jpeg",
                      [self = shared_from_this(), success = std::move(success),
                       failture = std::move(failture)](std::optional<std::string> error) {
                          // Runs on the storage client's thread, hence the atomic; the outcome is
                          // stored before the callback runs, so a callback reading aa sees its own
                          // result.
                          if (error) {
                              self->aa.store(2);
                              if (failture) failture("failture");
                          } else {
                              self->aa.store(1);
                              if (success) success("success");
                          }
                      });
}

void RozOruzOzeriraRuzi::initStorageClient() {
    // The settings are read outside the lock; only the logging flag and the swap of the client
    // happen under stateMutex.
    const auto& settings = fnd::Settings::current();
    kits::ObjectStorageConfig config;
    config.endpoint = settings.storageEndpoint;
    config.bucket = settings.storageBucket;
    config.region = settings.storageRegion;
    config.accessKeyId = settings.storageAccessKeyId;
    config.secretKey = settings.storageSecretKey;
    config.pathStyle = settings.storagePathStyle;
    config.maxRetryCount = settings.storageMaxRetryCount;
    config.requestTimeoutSeconds = settings.storageRequestTimeoutSeconds;
    config.resourceTimeoutSeconds = settings.storageResourceTimeoutSeconds;
    std::lock_guard lock(stateMutex);
    config.logging = storageLoggingOn;
    storage = kits::ObjectStorageClient::create(std::move(config));
}

// A copy of the pointer taken under the lock: a concurrent replacement cannot free the client the
// caller holds.
std::shared_ptr<kits::ObjectStorageClient> RozOruzOzeriraRuzi::storageClient() {
    std::lock_guard lock(stateMutex);
    return storage;
}

// A later initStorageClient, including the one in rodizOdoVideVuvudidArer, overwrites this client.
void RozOruzOzeriraRuzi::setStorageClient(std::shared_ptr<kits::ObjectStorageClient> client) {
    std::lock_guard lock(stateMutex);
    storage = std::move(client);
}

// Affects only clients built afterwards; an existing client keeps its setting.
void RozOruzOzeriraRuzi::storageLogging(bool on) {
    std::lock_guard lock(stateMutex);
    storageLoggingOn = on;
}

}  // namespace zt
