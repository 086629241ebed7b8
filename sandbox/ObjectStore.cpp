/*
 * Serves objects at "/<bucket>/<key>". A put passes the body outcome check, then the bucket, key
 * and signature checks in that order, and only then upserts into the objects table. Every put,
 * whatever its result, is handed to the record callback with its status as the outcome. A get
 * needs no signature and reads the stored row back under the same data mutex.
 */
#include "sandbox/ObjectStore.h"

#include "sandbox/StorageSignature.h"

#include "platform/foundation/Digest.h"
#include "platform/foundation/Log.h"

#include <fmt/format.h>

#include <chrono>

namespace sandbox {

namespace {

// An object key the store accepts: no empty or "." / ".." segments, no control characters.
bool validObjectKey(std::string_view key) {
    // A key may hold at most 1024 bytes, must not start with '/', and may hold no control
    // character, DEL or backslash.
    if (key.empty() || key.size() > 1024 || key.front() == '/') return false;
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    std::size_t start = 0;
    // The test is "<=" so that a trailing slash still yields a last, empty segment. "a/b/" splits
    // into "a", "b" and "" and is refused, as are "a//b" and "a/./b".
    while (start <= key.size()) {
        std::size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// An XML error body; the code and message are inserted as given.
std::string storageError(std::string_view code, std::string_view message) {
    return fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>{}</Code><Message>{}</Message></Error>\n", code,
        message);
}

// A path as the log shows it: control characters could forge log lines.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

// The current time in seconds since the epoch, for the signature check.
double wallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Group 1 is the first path segment, the bucket; group 2 is the rest, the key, which may hold
// slashes. They land in matches[1] and matches[2].
constexpr const char* kObjectPath = R"(/([^/]+)/(.+))";

}  // namespace

ObjectStore::ObjectStore(Database& db, std::mutex& dataMutex, const Options& options,
                         std::function<void(Received)> record)
    : db_(db), dataMutex_(dataMutex), options_(options), record_(std::move(record)) {}

void ObjectStore::addRoutes(HttpServer& server) {
    // Only PUT gets the larger body cap; GET keeps the default.
    server.route("PUT", kObjectPath, [this](const HttpRequest& request) { return put(request); }, kMaxObjectBody);
    server.route("GET", kObjectPath, [this](const HttpRequest& request) { return get(request); });
}

HttpResponse ObjectStore::put(const HttpRequest& request) {
    const std::string& bucket = request.matches[1];
    const std::string& key = request.matches[2];
    Received entry{printable("PUT /" + bucket + "/" + key), {}, "", ""};
    HttpResponse response;
    // Each return path goes through finish, which sets the status, adds an XML error body on any
    // non-200 status, and records the entry. The entry is moved into the callback, so finish runs
    // once per request.
    auto finish = [&](int status, std::string_view code, std::string_view message) {
        response.status = status;
        if (status != 200) {
            response.body = storageError(code, message);
            response.contentType = "application/xml";
        }
        entry.outcome = std::to_string(status);
        record_(std::move(entry));
        return response;
    };
    switch (request.bodyOutcome) {
        case BodyOutcome::Read: break;
        case BodyOutcome::TooLarge:
            // The body was not kept, so the connection is closed after the refusal.
            response.closeConnection = true;
            return finish(413, "EntityTooLarge", "The object is larger than the sandbox keeps");
        case BodyOutcome::Unsupported:
            response.closeConnection = true;
            return finish(415, "InvalidRequest", "Compressed or multipart bodies are not accepted");
    }
    if (bucket != options_.storageBucket) return finish(404, "NoSuchBucket", "The bucket does not exist");
    if (!validObjectKey(key)) return finish(400, "InvalidObjectName", "The object key is not valid");

    // The signature is checked over the target as sent, escapes and query included, not the
    // decoded path.
    StorageRequest signedRequest{request.method, request.target, {}, request.body};
    for (const auto& [name, value] : request.headers) signedRequest.headers.emplace_back(name, value);
    const StorageCredentials credentials{options_.storageAccessKeyId, options_.storageSecretKey,
                                         options_.storageRegion};
    const SignatureVerdict verdict = verifyStorageSignature(signedRequest, credentials, wallClock());
    if (!verdict.valid) {
        // Only a signature failure records a reason; its code also becomes the storage error code.
        entry.messageDesc = verdict.reason;
        return finish(403, verdict.code, "The request signature is not valid");
    }

    std::string type = request.header("Content-Type");
    if (type.empty()) type = "application/octet-stream";
    try {
        // The shared data mutex is held only for the write itself.
        std::lock_guard lock(dataMutex_);
        // On an existing bucket and key, the upsert replaces both the content type and the data.
        db_.prepare(
               "INSERT INTO objects (bucket, object_key, content_type, data) VALUES (:bucket, :key, :type, :data) "
               "ON CONFLICT (bucket, object_key) DO UPDATE SET content_type = excluded.content_type, "
               "data = excluded.data")
            .bind(":bucket", bucket)
            .bind(":key", key)
            .bind(":type", type)
            .bindBlob(":data", std::vector<unsigned char>(request.body.begin(), request.body.end()))
            .run();
    } catch (const std::exception& error) {
        fnd::log("sandbox: storing an object failed: {}", error.what());
        return finish(500, "InternalError", "The object could not be stored");
    }
    // The ETag is the quoted MD5 hex of the body as received.
    response.headers.emplace_back("ETag", "\"" + fnd::Digest::md5Hex(request.body) + "\"");
    return finish(200, "", "");
}

HttpResponse ObjectStore::get(const HttpRequest& request) {
    const std::string& bucket = request.matches[1];
    const std::string& key = request.matches[2];
    // The lock lasts until return, so the query and the reads of the row all happen under it.
    std::lock_guard lock(dataMutex_);
    auto row = db_.prepare("SELECT content_type, data FROM objects WHERE bucket = :bucket AND object_key = :key");
    row.bind(":bucket", bucket).bind(":key", key);
    // An unknown bucket and a missing key give the same NoSuchKey 404.
    if (bucket != options_.storageBucket || !row.step()) {
        return HttpResponse::of(404, storageError("NoSuchKey", "The object does not exist"), "application/xml");
    }
    const auto bytes = row.blob("data");
    return HttpResponse::of(200, std::string(bytes.begin(), bytes.end()), row.text("content_type"));
}

}  // namespace sandbox
