#include "platform/kits/MessageService.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kits {

namespace {

std::mutex sharedMutex;
std::shared_ptr<MessageService>& sharedSlot() {
    static std::shared_ptr<MessageService> slot;
    return slot;
}

// Appends the whole line or reports why not.
bool appendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    // O_APPEND puts each write at the end; O_NOFOLLOW makes the open fail when the outbox path is
    // a symbolic link; a new file gets mode 0600, which the umask can only narrow.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // An outbox made by hand with a wider mode is narrowed: it holds the messages' text.
    ::fchmod(fd, 0600);
    std::size_t done = 0;
    // write() may store fewer bytes than asked, so the loop resumes from done until the whole line
    // is out, retrying on EINTR.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // close() can report a write error too, so its failure counts as a failed append.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<MessageService> MessageService::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<StandInMessageService>();
    return slot;
}

void MessageService::setShared(std::shared_ptr<MessageService> service) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(service);
}

// Dumps the entry on one line (indent -1) without ASCII escaping, so non-ASCII text is written as
// UTF-8, and a newline ends it.
bool StandInMessageService::send(const TextMessage& message) {
    const nlohmann::json entry = {
        {"time", fnd::now()},
        {"recipients", message.recipients},
        {"body", message.body},
    };
    // Invalid UTF-8 is replaced rather than refused: the message is the person's own text.
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!appendLine(fnd::Paths::documents() / std::string(outboxFileName), line, error)) {
        fnd::log("sms: the message could not be put in the outbox: {}", error);
        return false;
    }
    fnd::log("sms: a message to {} recipient(s) went to the outbox; nothing was sent over a phone network",
             message.recipients.size());
    return true;
}

bool ScriptedMessageService::send(const TextMessage& message) {
    // A failed send is not recorded in sent.
    if (failSending) return false;
    sent.push_back(message);
    return true;
}

}  // namespace kits
