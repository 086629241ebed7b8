#pragma once
// One head-picture upload: the picture as JPEG into the object-storage bucket under the user's
// head-photo key, then its address registered with "morve.app.api.uploadpic".
//
// The storage client reports on its own thread; the outcome is handed to the main loop before
// anything else happens. The upload keeps itself alive until it has finished, and on success sets
// the logged-in user's picurl, but only while the same user is still logged in, and makes the
// picture cache fetch that address afresh (two uploads in one second share a key). `done` then
// runs once on the main loop; whoever gave it holds itself weakly there. cancel() drops whatever
// has not happened yet.

#include "net/GatewayCall.h"
#include "platform/gfx/Picture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zt {

class HeadPhotoUpload : public std::enable_shared_from_this<HeadPhotoUpload> {
    struct Passkey {};

public:
    static constexpr double jpegQuality = 0.1;
    static constexpr const char* keyPrefix = "dev/headphoto/";
    static constexpr const char* timePattern = "yyyy-MM-ddHH-mm-ss";

    enum class Outcome { succeeded, storageFailed, refused, transportFailed };
    struct Result {
        Outcome outcome = Outcome::succeeded;
        std::string userId;
        std::string address;  // the picture's address
        std::string message;  // a refusal's text
    };
    using Done = std::function<void(const Result& result)>;

    // "dev/headphoto/" + the time in the device's zone + the user id, nothing between.
    static std::string objectKey(double unixTime, std::string_view userId);

    // Starts at once (the time is the process clock's now). An empty or undecodable picture ends
    // as a storage failure.
    static std::shared_ptr<HeadPhotoUpload> start(const gfx::PictureRef& picture, std::string userId, Done done);

    explicit HeadPhotoUpload(Passkey, std::string userId, Done done);

    const std::string& key() const { return key_; }
    const std::string& address() const { return address_; }
    bool finished() const { return finished_; }
    void cancel();

private:
    void put(std::string data);
    void stored(bool ok);
    void register_();
    void finish(Result result);

    std::string userId_;
    std::string key_;
    std::string address_;
    Done done_;
    GatewayTicket ticket_;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace zt
