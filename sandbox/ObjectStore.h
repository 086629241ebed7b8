#pragma once
// The object store on the gateway's port: objects kept at path-style "/<bucket>/<key>", put with
// a request signed after AWS Signature Version 4 with the configured key id and secret (without
// them every put is refused), and read back unsigned. An object may hold kMaxObjectBody bytes.

#include "sandbox/Database.h"
#include "sandbox/HttpServer.h"
#include "sandbox/Options.h"
#include "sandbox/Received.h"

#include <cstddef>
#include <functional>
#include <mutex>

namespace sandbox {

inline constexpr std::size_t kMaxObjectBody = 16u << 20;

class ObjectStore {
public:
    ObjectStore(Database& db, std::mutex& dataMutex, const Options& options, std::function<void(Received)> record);

    // Its routes match any path: add them after every other route.
    void addRoutes(HttpServer& server);

private:
    HttpResponse put(const HttpRequest& request);
    HttpResponse get(const HttpRequest& request);

    Database& db_;
    std::mutex& dataMutex_;
    const Options& options_;
    std::function<void(Received)> record_;
};

}  // namespace sandbox
