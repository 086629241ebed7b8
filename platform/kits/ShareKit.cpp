#include "platform/kits/ShareKit.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <mutex>

namespace kits {

namespace {

std::mutex sharedMutex;
std::shared_ptr<ShareKit>& sharedSlot() {
    static std::shared_ptr<ShareKit> slot;
    return slot;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The URL's scheme in lower case; nothing when the text does not start with a well-formed one.
std::optional<std::string> schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return std::nullopt;
    const auto scheme = url.substr(0, colon);
    const bool wellFormed = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
    });
    if (!wellFormed) return std::nullopt;
    return lowered(scheme);
}

}  // namespace

std::shared_ptr<ShareKit> ShareKit::shared() {
    std::lock_guard lock(sharedMutex);
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<StandInShareKit>();
    return slot;
}

void ShareKit::setShared(std::shared_ptr<ShareKit> kit) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(kit);
}

// --- StandInShareKit ---

void StandInShareKit::setAppKey(const std::string& appKey) { appKey_ = appKey; }

void StandInShareKit::setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                             const std::string& webAddress) {
    weChatAppId_ = appId;
    weChatAppSecret_ = appSecret;
    webAddress_ = webAddress;
    fnd::log("share kit: WeChat app id {}, app secret {}", appId, fnd::Redacted{appSecret});
}

void StandInShareKit::setQQConfiguration(const std::string& appId, const std::string& appKey,
                                         const std::string& webAddress) {
    qqAppId_ = appId;
    qqAppKey_ = appKey;
    webAddress_ = webAddress;
    fnd::log("share kit: QQ app id {}, app key {}", appId, fnd::Redacted{appKey});
}

void StandInShareKit::openWeiboSingleSignOn(const std::string& redirectAddress) {
    weiboRedirect_ = redirectAddress;
}

std::vector<std::string> StandInShareKit::ownSchemes() const {
    std::vector<std::string> schemes;
    if (!weChatAppId_.empty()) {
        const std::string id = lowered(weChatAppId_);
        schemes.push_back(id.starts_with("wx") ? id : "wx" + id);
    }
    if (!qqAppId_.empty()) schemes.push_back("tencent" + lowered(qqAppId_));
    if (weiboRedirect_ && !appKey_.empty()) schemes.push_back("wb" + lowered(appKey_));
    return schemes;
}

bool StandInShareKit::handleOpenURL(const std::string& url) {
    const auto scheme = schemeOf(url);
    if (!scheme) return false;
    const auto schemes = ownSchemes();
    if (std::find(schemes.begin(), schemes.end(), *scheme) == schemes.end()) return false;
    // The URL itself may carry an authorisation code: only the fact is logged.
    fnd::log("share kit: took a returning URL");
    return true;
}

// --- RecordingShareKit ---

void RecordingShareKit::setAppKey(const std::string& appKey) { calls.push_back("setAppKey " + appKey); }

void RecordingShareKit::setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                               const std::string& webAddress) {
    calls.push_back("setWeChatConfiguration " + appId + " " + appSecret + " " + webAddress);
}

void RecordingShareKit::setQQConfiguration(const std::string& appId, const std::string& appKey,
                                           const std::string& webAddress) {
    calls.push_back("setQQConfiguration " + appId + " " + appKey + " " + webAddress);
}

void RecordingShareKit::openWeiboSingleSignOn(const std::string& redirectAddress) {
    calls.push_back("openWeiboSingleSignOn " + redirectAddress);
}

bool RecordingShareKit::handleOpenURL(const std::string& url) {
    calls.push_back("handleOpenURL " + url);
    return handleOpenURLAnswer;
}

}  // namespace kits
