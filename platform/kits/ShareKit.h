#pragma once
// The social-share kit: configured at launch with the app key and the WeChat, QQ and Weibo values,
// and asked whether a URL handed to the program belongs to it.
//
// Returning URLs: each share target hands control back to the program through a URL scheme made
// from the configured ids. The stand-in owns exactly these schemes (compared without case), each
// once its target is configured:
//   WeChat  the WeChat app id itself ("wx" and 16 hexadecimal digits; "wx" is put in front of an
//           id that lacks it)
//   QQ      "tencent" + the QQ app id
//   Weibo   "wb" + the kit's app key, once Weibo single sign-on is on
// Every other URL, http and https included, is not the kit's.
//
// Sharing. A post goes to one or more targets by name (SharePlatform) with a text and a picture;
// the WeChat and QQ targets also carry the title and link set for them, as their message type
// asks. Its completion runs exactly once, on the main loop, never inside post(). A target's own
// editor (the Weibo one) takes a text and a picture and sends from there; its caller hears nothing.
//
// There is no network here: the stand-in shows a preview of what would be shared, with "分享" and
// "取消", and answers ShareResponse::success or ShareResponse::cancelled after the preview has
// closed; ShareResponse::failed for a post to no known target or when no preview can be shown.

#include "platform/kits/KitSheets.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits {

// The kit's names of its share targets.
namespace SharePlatform {
inline constexpr std::string_view weChatSession = "wxsession";
inline constexpr std::string_view weChatTimeline = "wxtimeline";
inline constexpr std::string_view qq = "qq";
inline constexpr std::string_view qzone = "qzone";
inline constexpr std::string_view sina = "sina";

// The target's name as a person knows it ("微信好友"); empty for a name that is none of the above.
std::string_view displayName(std::string_view platform);
}  // namespace SharePlatform

// The kit-wide kind of WeChat message: a web page (title, the text as description, the picture as
// thumbnail, the link).
namespace WeChatMessageType {
inline constexpr int webPage = 4;
}  // namespace WeChatMessageType

// The kind of QQ message: news (link, title, text and a preview of the picture).
namespace QQMessageType {
inline constexpr int news = 0;
}  // namespace QQMessageType

// The outcome of a share, handed to its completion.
struct ShareResponse {
    static constexpr int success = 200;
    static constexpr int cancelled = 5;
    static constexpr int failed = 6;
    int responseCode = 0;
};

struct ShareLocation {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const ShareLocation&, const ShareLocation&) = default;
};

struct SharePost {
    std::vector<std::string> platforms;
    std::string text;
    std::string imageName;  // asset name of the picture; empty for none
    std::optional<ShareLocation> location;
    std::optional<std::string> urlResource;
    friend bool operator==(const SharePost&, const SharePost&) = default;
};

// The title and link a target's messages carry.
struct SharePlatformData {
    std::string title;
    std::string url;
    friend bool operator==(const SharePlatformData&, const SharePlatformData&) = default;
};

using ShareCompletion = std::function<void(const ShareResponse& response)>;

class ShareKit {
public:
    virtual ~ShareKit() = default;

    // The kit the program uses: a StandInShareKit made on first use. Tests may replace it; null
    // goes back to a fresh stand-in on the next call.
    static std::shared_ptr<ShareKit> shared();
    static void setShared(std::shared_ptr<ShareKit> kit);

    virtual void setAppKey(const std::string& appKey) = 0;
    // The app secret and the QQ app key are secrets: they are never logged.
    virtual void setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                        const std::string& webAddress) = 0;
    virtual void setQQConfiguration(const std::string& appId, const std::string& appKey,
                                    const std::string& webAddress) = 0;
    virtual void openWeiboSingleSignOn(const std::string& redirectAddress) = 0;
    // True when the URL is one of the kit's own and it took it.
    virtual bool handleOpenURL(const std::string& url) = 0;

    virtual void setWeChatMessageType(int type) = 0;
    virtual void setQQMessageType(int type) = 0;
    // For "wxsession", "wxtimeline", "qq" and "qzone".
    virtual void setPlatformData(std::string_view platform, const std::string& title, const std::string& url) = 0;
    // Shares over the screen (see the top of this file).
    virtual void post(const SharePost& post, const PresentingScreen& screen, ShareCompletion completion) = 0;
    // Opens the target's own editor filled with the text and picture, inside the screen or over it.
    virtual void openEditor(std::string_view platform, const std::string& text, const std::string& imageName,
                            const PresentingScreen& screen, bool insideScreen) = 0;
};

class StandInShareKit : public ShareKit {
public:
    void setAppKey(const std::string& appKey) override;
    void setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                const std::string& webAddress) override;
    void setQQConfiguration(const std::string& appId, const std::string& appKey,
                            const std::string& webAddress) override;
    void openWeiboSingleSignOn(const std::string& redirectAddress) override;
    bool handleOpenURL(const std::string& url) override;
    void setWeChatMessageType(int type) override;
    void setQQMessageType(int type) override;
    void setPlatformData(std::string_view platform, const std::string& title, const std::string& url) override;
    void post(const SharePost& post, const PresentingScreen& screen, ShareCompletion completion) override;
    void openEditor(std::string_view platform, const std::string& text, const std::string& imageName,
                    const PresentingScreen& screen, bool insideScreen) override;

    // The schemes the kit owns now, in lower case.
    std::vector<std::string> ownSchemes() const;
    // What a post to these targets would show.
    SharePreviewContent previewOf(const SharePost& post) const;

private:
    std::string appKey_;
    std::string weChatAppId_;
    std::string weChatAppSecret_;
    std::string qqAppId_;
    std::string qqAppKey_;
    std::string webAddress_;
    std::optional<std::string> weiboRedirect_;
    int weChatMessageType_ = WeChatMessageType::webPage;
    int qqMessageType_ = QQMessageType::news;
    std::map<std::string, SharePlatformData, std::less<>> platformData_;
};

// Records every call, in order, one line each ("handleOpenURL <url>", "post wxsession,qq"), keeps
// every post and editor opening, answers handleOpenURLAnswer, and completes each post with
// postResponseCode on the next pass of the main loop.
class RecordingShareKit : public ShareKit {
public:
    void setAppKey(const std::string& appKey) override;
    void setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                const std::string& webAddress) override;
    void setQQConfiguration(const std::string& appId, const std::string& appKey,
                            const std::string& webAddress) override;
    void openWeiboSingleSignOn(const std::string& redirectAddress) override;
    bool handleOpenURL(const std::string& url) override;
    void setWeChatMessageType(int type) override;
    void setQQMessageType(int type) override;
    void setPlatformData(std::string_view platform, const std::string& title, const std::string& url) override;
    void post(const SharePost& post, const PresentingScreen& screen, ShareCompletion completion) override;
    void openEditor(std::string_view platform, const std::string& text, const std::string& imageName,
                    const PresentingScreen& screen, bool insideScreen) override;

    struct EditorOpening {
        std::string platform;
        std::string text;
        std::string imageName;
        bool insideScreen = false;
        friend bool operator==(const EditorOpening&, const EditorOpening&) = default;
    };

    bool handleOpenURLAnswer = false;
    int postResponseCode = ShareResponse::success;
    std::vector<std::string> calls;
    std::optional<int> weChatMessageType;
    std::optional<int> qqMessageType;
    std::map<std::string, SharePlatformData, std::less<>> platformData;
    std::vector<SharePost> posts;
    std::vector<EditorOpening> editors;
};

}  // namespace kits
