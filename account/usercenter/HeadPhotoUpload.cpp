/*
 * Runs one head-picture upload as a chain of steps, each handing control to the next. start()
 * encodes the picture and calls put(); put() sends the bytes to storage and routes the outcome to
 * the main loop; stored() either ends with a storage failure or calls register_(); and every
 * gateway reply from register_() ends in finish(). Each outcome callback holds a shared_ptr to the
 * upload, so the object outlives start()'s caller until the last step has run. finished_ and
 * cancelled_ are the shared state: finish() acts at most once, and after cancel() neither stored()
 * nor finish() does anything.
 */
#include "account/usercenter/HeadPhotoUpload.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "net/AlterPasswordModel.h"
#include "net/RozOruzOzeriraRuzi.h"
#include "net/Services.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/ImageLoader.h"

namespace zt {

std::string HeadPhotoUpload::objectKey(double unixTime, std::string_view userId) {
    // The pattern's smallest unit is the second, so two calls for the same user within one second
    // give the same key.
    return keyPrefix + fnd::Dates::format(unixTime, timePattern) + std::string(userId);
}

HeadPhotoUpload::HeadPhotoUpload(Passkey, std::string userId, Done done)
    : userId_(std::move(userId)), done_(std::move(done)) {}

std::shared_ptr<HeadPhotoUpload> HeadPhotoUpload::start(const gfx::PictureRef& picture, std::string userId,
                                                        Done done) {
    auto upload = std::make_shared<HeadPhotoUpload>(Passkey{}, std::move(userId), std::move(done));
    // The key is computed before encoding, so even an empty-picture failure leaves key() set.
    upload->key_ = objectKey(fnd::now(), upload->userId_);
    std::vector<std::uint8_t> jpeg;
    // A null picture leaves jpeg empty, which takes the failure path below.
    if (picture) jpeg = picture->encodeJPEG(jpegQuality);
    if (jpeg.empty()) {
        // Reported on the main loop like every other outcome, never inside start().
        fnd::RunLoop::main().post([upload] { upload->stored(false); });
        return upload;
    }
    upload->put(std::string(jpeg.begin(), jpeg.end()));
    return upload;
}

void HeadPhotoUpload::put(std::string data) {
    auto uploader = RozOruzOzeriraRuzi::rodizOdoVideVuvudidArer();
    // address_ is set only when a storage client exists; otherwise it stays empty and stored()
    // reports storageFailed even if the transfer itself succeeds.
    if (auto client = RozOruzOzeriraRuzi::storageClient()) address_ = client->objectUrl(key_);
    // The upload lives until its outcome has reached the main loop.
    auto report = [self = shared_from_this(), toMain = fnd::RunLoop::main().poster()](bool ok) {
        toMain([self, ok] { self->stored(ok); });
    };
    uploader->uploadObjectAsyncImageWithObjectForKeyWithDataSuccessFailture(
        key_, std::move(data), [report](const std::string&) { report(true); },
        [report](const std::string&) { report(false); });
}

void HeadPhotoUpload::stored(bool ok) {
    // A transfer that finishes after cancel() is ignored here; the transfer itself is not stopped
    // by cancel().
    if (cancelled_) return;
    if (!ok || address_.empty()) {
        // The storageFailed result carries whatever address_ holds, which may be empty.
        finish({Outcome::storageFailed, userId_, address_, {}});
        return;
    }
    register_();
}

void HeadPhotoUpload::register_() {
    auto self = shared_from_this();
    // ticket_ is kept so cancel() can stop this gateway call; the reply is parsed as an
    // AlterPasswordModel, and a refusal's text becomes Result.message.
    ticket_ = GatewayCall(services::uploadpic)
                  .value("headphoto", address_)
                  .value("user_id", userId_)
                  .refusalFallback("上传头像失败")
                  .send([](const nlohmann::json& reply) {
                            AlterPasswordModel model;
                            fillByKey(model, reply);
                            return model;
                        },
                        [self](const AlterPasswordModel&) {
                            self->finish({Outcome::succeeded, self->userId_, self->address_, {}});
                        },
                        [self](const AlterPasswordModel&, const std::string& message) {
                            self->finish({Outcome::refused, self->userId_, self->address_, message});
                        },
                        [self](const GatewayError&) {
                            self->finish({Outcome::transportFailed, self->userId_, self->address_, {}});
                        });
}

void HeadPhotoUpload::finish(Result result) {
    // This guard makes done run at most once, whichever of the gateway callbacks arrives.
    if (finished_ || cancelled_) return;
    finished_ = true;
    if (result.outcome == Outcome::succeeded) {
        // The same address may have shown an older picture.
        if (auto loader = kits::ImageLoader::shared()) loader->forget(result.address);
        auto app = AppDelegate::shared();
        // The record is edited only while the uploading user is still the current one; the result
        // is still delivered either way.
        if (app && Session::isCurrentUser(userId_)) {
            app->editLoginUser([&](LoginModel& user) { user.picurl = result.address; });
        } else {
            fnd::log("head picture stored for a user who is no longer logged in");
        }
    }
    // done_ is moved out and cleared before the call, so the callback and its captures are
    // released, and a second finish() could not reach it.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

void HeadPhotoUpload::cancel() {
    // Clearing done_ means no result is ever delivered after cancel, even if a reply is already
    // queued on the main loop.
    cancelled_ = true;
    done_ = nullptr;
    ticket_.cancel();
}

}  // namespace zt
