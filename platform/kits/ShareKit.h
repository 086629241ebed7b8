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
// Sharing itself is not here yet; the target names and the response below are what it will use.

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
}  // namespace SharePlatform

// The outcome of a share, handed to its completion.
struct ShareResponse {
    static constexpr int success = 200;
    int responseCode = 0;
};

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

    // The schemes the kit owns now, in lower case.
    std::vector<std::string> ownSchemes() const;

private:
    std::string appKey_;
    std::string weChatAppId_;
    std::string weChatAppSecret_;
    std::string qqAppId_;
    std::string qqAppKey_;
    std::string webAddress_;
    std::optional<std::string> weiboRedirect_;
};

// Records every call, in order, one line each ("handleOpenURL <url>"), and answers
// handleOpenURLAnswer.
class RecordingShareKit : public ShareKit {
public:
    void setAppKey(const std::string& appKey) override;
    void setWeChatConfiguration(const std::string& appId, const std::string& appSecret,
                                const std::string& webAddress) override;
    void setQQConfiguration(const std::string& appId, const std::string& appKey,
                            const std::string& webAddress) override;
    void openWeiboSingleSignOn(const std::string& redirectAddress) override;
    bool handleOpenURL(const std::string& url) override;

    bool handleOpenURLAnswer = false;
    std::vector<std::string> calls;
};

}  // namespace kits
