/*
 * Builds the reply envelopes, reads request fields and turns stored picture paths into URLs. It
 * also runs password work with the data lock released: withoutDataLock unlocks the handler's lock
 * only if it holds it, calls the test hook and runs the work. The lock is then taken back however
 * the work ends, so the handler continues holding it as before.
 */
#include "sandbox/Service.h"

namespace sandbox {

namespace {

Json statusReply(std::string_view status, std::string_view description) {
    Json reply;
    reply["status"] = status;
    reply["message"] = description;
    // The description goes into both message and message_desc.
    reply["message_desc"] = description;
    return reply;
}

// Runs work with the data lock released, and takes the lock back however the work ends.
template <typename Work>
auto withoutDataLock(ServiceContext& ctx, Work&& work) -> decltype(work()) {
    struct Relock {
        std::unique_lock<std::mutex>* lock;
        ~Relock() {
            if (lock) lock->lock();
        }
    };
    // With no lock, or one not held, the work runs as is and nothing is relocked afterwards.
    std::unique_lock<std::mutex>* lock = ctx.dataLock && ctx.dataLock->owns_lock() ? ctx.dataLock : nullptr;
    if (lock) lock->unlock();
    // Made right after unlocking, so a throwing test hook or work still takes the lock back.
    Relock relock{lock};
    if (ctx.options.duringPasswordWork) ctx.options.duringPasswordWork();
    return work();
}

}  // namespace

bool ServiceEntry::answersGet() const {
    return service && (service->form.get || (service->olderForm && service->olderForm->get));
}

bool ServiceEntry::valuesAsSent(bool isGet, bool olderPost) const {
    if (isGet) return true;
    if (!service) return false;
    // A POST's values came as sent when the main form says so, or when the request was the older
    // POST form and that form says so.
    return service->form.valuesAsSent || (olderPost && service->olderForm && service->olderForm->valuesAsSent);
}

Json success(std::string_view description) { return statusReply("SUCCESS", description); }

Json refusal(std::string_view description) { return statusReply("FAIL", description); }

std::optional<std::string> ServiceRequest::field(const std::string& name) const {
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

std::string ServiceRequest::value(const std::string& name) const {
    return field(name).value_or(std::string());
}

std::string ServiceContext::pictureUrl(const std::string& path) const {
    // An empty path gives an empty URL, not the bare base.
    if (path.empty()) return {};
    return pictureBase + path;
}

std::string ServiceContext::pictureList(const std::string& paths) const {
    std::string out;
    std::size_t start = 0;
    // The <= also visits the piece after a trailing ';'. Empty pieces are dropped, so "a;;b;"
    // gives two URLs joined by a single ';'.
    while (start <= paths.size()) {
        std::size_t end = paths.find(';', start);
        if (end == std::string::npos) end = paths.size();
        std::string one = paths.substr(start, end - start);
        if (!one.empty()) {
            if (!out.empty()) out += ';';
            out += pictureUrl(one);
        }
        start = end + 1;
    }
    return out;
}

PasswordHash ServiceContext::hashPassword(std::string_view password) {
    return withoutDataLock(*this, [&] { return sandbox::hashPassword(password); });
}

bool ServiceContext::checkPassword(std::string_view password, const PasswordHash& stored) {
    return withoutDataLock(*this, [&] { return verifyPassword(password, stored); });
}

}  // namespace sandbox
