#include "platform/kits/ShareKit.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Ascii.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace kits {

namespace {

std::mutex sharedMutex;
// A function-local static, so the slot is built on first use rather than during static
// initialisation.
std::shared_ptr<ShareKit>& sharedSlot() {
    static std::shared_ptr<ShareKit> slot;
    return slot;
}

using fnd::Ascii;

// Posts to the main loop instead of calling, so a completion never runs inside the caller's own
// post(). A null completion is dropped. Any code may be passed, such as ShareResponse::failed (6).
void complete(ShareCompletion completion, int code) {
    if (!completion) return;
    fnd::RunLoop::main().post([completion = std::move(completion), code] { completion(ShareResponse{code}); });
}

// Puts the separator only after text already gathered, e.g. {"qq", "sina"} with "," gives
// "qq,sina". Empty parts at the start add no separator, and an empty list gives "".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

}  // namespace

// Matches exactly, with case, against the five target names. Any other name gives an empty view,
// which post() and openEditor() read as an unknown target.
std::string_view SharePlatform::displayName(std::string_view platform) {
    if (platform == weChatSession) return "微信好友";
    if (platform == weChatTimeline) return "微信朋友圈";
    if (platform == qq) return "QQ好友";
    if (platform == qzone) return "QQ空间";
    if (platform == sina) return "新浪微博";
    return {};
}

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

// webAddress_ is also written by setQQConfiguration(), so whichever of the two runs last decides
// it. The secret reaches the log only through fnd::Redacted.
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

// ownSchemes() only checks that a redirect was set; it never reads the address itself.
void StandInShareKit::openWeiboSingleSignOn(const std::string& redirectAddress) {
    weiboRedirect_ = redirectAddress;
}

// Built anew on every call from the current configuration. Examples: a WeChat id of "WX12AB" gives
// "wx12ab" and "12ab" gives "wx12ab"; a QQ id of "100" gives "tencent100". Weibo needs both
// openWeiboSingleSignOn() and a non-empty app key.
std::vector<std::string> StandInShareKit::ownSchemes() const {
    std::vector<std::string> schemes;
    if (!weChatAppId_.empty()) {
        const std::string id = Ascii::lowered(weChatAppId_);
        // The id is lowered before the prefix test, so an id beginning with "WX" is not prefixed a
        // second time.
        schemes.push_back(id.starts_with("wx") ? id : "wx" + id);
    }
    if (!qqAppId_.empty()) schemes.push_back("tencent" + Ascii::lowered(qqAppId_));
    if (weiboRedirect_ && !appKey_.empty()) schemes.push_back("wb" + Ascii::lowered(appKey_));
    return schemes;
}

// A URL is taken only when its scheme equals one of ownSchemes() exactly. A URL without a scheme,
// or a kit with nothing configured, answers false.
bool StandInShareKit::handleOpenURL(const std::string& url) {
    const std::string scheme = Ascii::schemeOf(url);
    if (scheme.empty()) return false;
    const auto schemes = ownSchemes();
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return false;
    // The URL itself may carry an authorisation code: only the fact is logged.
    fnd::log("share kit: took a returning URL");
    return true;
}

void StandInShareKit::setWeChatMessageType(int type) { weChatMessageType_ = type; }

void StandInShareKit::setQQMessageType(int type) { qqMessageType_ = type; }

void StandInShareKit::setPlatformData(std::string_view platform, const std::string& title, const std::string& url) {
    platformData_[std::string(platform)] = {title, url};
}

// The targets line joins the display names with "、". The title and link come only from the first
// target, and only when its message type carries a link and data was set for it.
SharePreviewContent StandInShareKit::previewOf(const SharePost& post) const {
    SharePreviewContent content;
    std::vector<std::string> names;
    for (const auto& platform : post.platforms) names.emplace_back(SharePlatform::displayName(platform));
    content.targets = joined(names, "、");
    content.text = post.text;
    content.imageName = post.imageName;
    // The first target's data stands for the message: the targets of one post share its kind.
    if (!post.platforms.empty()) {
        const auto& first = post.platforms.front();
        const bool weChat = first == SharePlatform::weChatSession || first == SharePlatform::weChatTimeline;
        const bool carriesLink = weChat ? weChatMessageType_ == WeChatMessageType::webPage
                                        : qqMessageType_ == QQMessageType::news;
        const auto data = platformData_.find(first);
        // Sina is excluded here because carriesLink falls back to the QQ message type for every
        // non-WeChat target, sina included.
        if (carriesLink && data != platformData_.end() && first != SharePlatform::sina) {
            content.title = data->second.title;
            content.url = data->second.url;
        }
    }
    return content;
}

void StandInShareKit::post(const SharePost& post, const PresentingScreen& screen, ShareCompletion completion) {
    // Every target must be known, so {"qq", "foo"} fails as a whole, and so does an empty list.
    const bool known = !post.platforms.empty() &&
                       std::all_of(post.platforms.begin(), post.platforms.end(),
                                   [](const std::string& p) { return !SharePlatform::displayName(p).empty(); });
    if (!known) {
        fnd::log("share kit: a post to \"{}\" names no known target", joined(post.platforms, ","));
        complete(std::move(completion), ShareResponse::failed);
        return;
    }
    auto sheets = KitSheets::installed();
    if (!sheets) {
        fnd::log("share kit: there is no sheet to show the share on");
        complete(std::move(completion), ShareResponse::failed);
        return;
    }
    // The completion moves into the preview's answer, which runs it once.
    auto pending = std::make_shared<ShareCompletion>(std::move(completion));
    const auto targets = joined(post.platforms, ",");
    const bool shown = sheets->showSharePreview(screen, previewOf(post), [pending, targets](bool share) {
        if (!*pending) return;
        fnd::log("share kit: the post to {} was {}; nothing went over the network", targets,
                 share ? "confirmed" : "cancelled");
        complete(std::exchange(*pending, nullptr), share ? ShareResponse::success : ShareResponse::cancelled);
    });
    if (!shown) {
        fnd::log("share kit: the share preview could not be shown");
        complete(std::exchange(*pending, nullptr), ShareResponse::failed);
    }
}

void StandInShareKit::openEditor(std::string_view platform, const std::string& text, const std::string& imageName,
                                 const PresentingScreen& screen, bool insideScreen) {
    (void)insideScreen;
    const auto name = SharePlatform::displayName(platform);
    auto sheets = KitSheets::installed();
    if (name.empty() || !sheets) {
        fnd::log("share kit: no editor for \"{}\" can be opened", platform);
        return;
    }
    SharePreviewContent content;
    content.targets = std::string(name);
    content.text = text;
    content.imageName = imageName;
    // The platform is copied into a std::string because the string_view may not outlive the
    // preview.
    const bool shown = sheets->showSharePreview(screen, content, [target = std::string(platform)](bool share) {
        fnd::log("share kit: the {} editor was {}; nothing went over the network", target,
                 share ? "confirmed" : "cancelled");
    });
    if (!shown) fnd::log("share kit: the {} editor could not be shown", platform);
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

void RecordingShareKit::setWeChatMessageType(int type) {
    calls.push_back("setWeChatMessageType " + std::to_string(type));
    // Keeps the value as well as the line, so a test can read the last type set.
    weChatMessageType = type;
}

void RecordingShareKit::setQQMessageType(int type) {
    calls.push_back("setQQMessageType " + std::to_string(type));
    qqMessageType = type;
}

void RecordingShareKit::setPlatformData(std::string_view platform, const std::string& title, const std::string& url) {
    calls.push_back("setPlatformData " + std::string(platform) + " " + title + " " + url);
    platformData[std::string(platform)] = {title, url};
}

// Copies the post into `posts` and completes it through complete(), that is, on a later pass of
// the main loop with postResponseCode.
void RecordingShareKit::post(const SharePost& given, const PresentingScreen&, ShareCompletion completion) {
    calls.push_back("post " + joined(given.platforms, ","));
    posts.push_back(given);
    complete(std::move(completion), postResponseCode);
}

void RecordingShareKit::openEditor(std::string_view platform, const std::string& text, const std::string& imageName,
                                   const PresentingScreen&, bool insideScreen) {
    calls.push_back("openEditor " + std::string(platform));
    editors.push_back({std::string(platform), text, imageName, insideScreen});
}

}  // namespace kits
