#pragma once
// The program's one door to the network: form POST, GET and multipart POST to the gateway, and
// the head-picture put into object storage. It knows nothing of services, encoding or signing.
//
// Gateway operations return at once and call exactly one of their two callbacks later, on the
// main thread. A reply succeeds when its status is 2xx, its content type (without parameters) is
// JSON, text/json, text/javascript or text/html, and its body parses as JSON; an empty or
// single-blank body succeeds with no value (a null JSON). Everything else is a failure: no
// connection, a time-out (the HTTP client's, so a dead gateway cannot hang a screen), another
// status, another content type, a body that is not JSON, a body larger than maxReplyBytes or
// nested deeper than maxReplyDepth (KeyRule.h). Replies are parsed on the HTTP client's worker
// thread; the success callback gets the parsed value as its own (it may move from it).
//
// Screens do not call the gateway operations themselves: they use GatewayCall (net/GatewayCall.h).
//
// Upload callbacks run on the storage client's own thread, never on the main thread.

#include "net/ToolOperation.h"

#include "platform/kits/ObjectStorageClient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zt {

struct GatewayError {
    std::string message;
    long httpStatus = 0;  // 0 when no response arrived
};

class RozOruzOzeriraRuzi : public std::enable_shared_from_this<RozOruzOzeriraRuzi> {
    struct Passkey {};

public:
    // Instances come from rodizOdoVideVuvudidArer(): an upload keeps its instance alive.
    explicit RozOruzOzeriraRuzi(Passkey) {}

    using Success = std::function<void(nlohmann::json&& responseObject)>;
    using Failure = std::function<void(const GatewayError& error)>;
    using UploadCallback = std::function<void(const std::string& outcome)>;  // "success" / "failture"

    // No real reply comes near this; a larger one is a failure, not a burden on memory.
    static constexpr std::size_t maxReplyBytes = 8u << 20;

    // State of the last upload through this instance: 0 none yet, 1 succeeded, 2 failed.
    std::atomic<int> aa{0};

    // Builds a fresh storage client (logging on) and returns a new instance, which becomes the
    // shared one.
    static std::shared_ptr<RozOruzOzeriraRuzi> rodizOdoVideVuvudidArer();
    static std::shared_ptr<RozOruzOzeriraRuzi> shared();

    // GET to the address as given (not escaped); only JSON content types are accepted.
    static void SendLoginOrRegistRequestWithArgmsAndBaseURLSuccessFailure(const Dictionary& argms,
                                                                          const std::string& url, Success success,
                                                                          Failure failure);
    // GET with the dictionary as the query; no "d_type" is added.
    static void SendGetRequestWithArgmsAndBaseURLSuccessFailure(const Dictionary& argms, const std::string& url,
                                                                Success success, Failure failure);
    // Sets "d_type" = "ios" in the caller's dictionary, then posts it as a form, fields in
    // ascending order of their names. A request that changes data goes out on a connection of its
    // own, so that it is never sent twice (see kits::HttpRequest::freshConnection).
    static void SendPostRequestWithArgmsAndBaseURLSuccessFailure(Dictionary& argms, const std::string& url,
                                                                 Success success, Failure failure,
                                                                 bool changesData = false);
    // Multipart POST: the entries as parts, then the image as a file part named `key`
    // ("image2.png", "image/png"); no "d_type" is added.
    static void SendPostFileRequestWithArgmsWithImageDataWithKeyAndBaseURLSuccessFailure(
        const Dictionary& argms, std::string imageData, const std::string& key, const std::string& url,
        Success success, Failure failure);

    // A gateway request follows shortly (its caller is building and signing it): the HTTP client's
    // worker wakes now rather than when the request comes, so that its waking overlaps the signing.
    static void willSendRequest();

    // The probe host is reachable (by WiFi or the mobile network); answers without waiting for the
    // name server, like ToolOperation::CheckNetWorkStatus.
    static bool isExistenceNetwork();

    // Starts the put without callbacks; true when no upload outcome is recorded yet.
    bool uploadObjectAsyncImageWithObjectForKeyWithData(const std::string& key, std::string data);
    void uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(const std::string& key, std::string data,
                                                                       UploadCallback success,
                                                                       UploadCallback failture);

    // Builds the storage client from the settings; it replaces the class-wide one.
    static void initStorageClient();
    static std::shared_ptr<kits::ObjectStorageClient> storageClient();
    // Tests point uploads at a storage client of their own.
    static void setStorageClient(std::shared_ptr<kits::ObjectStorageClient> client);

private:
    static void storageLogging(bool on);
};

}  // namespace zt
