#pragma once
// The user agreement ("墨岚众筹协议"), pushed from registration: a web view showing the page at
// `ruleUrl`, which starts as the settings' agreement address. The page loads at every appearance;
// the progress box "正在加载" shows while it loads, and a failed load takes the box away and says so.

#include "app/ZQViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace zt {

class UserReadController : public ZQViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* failedMessage = "网络连接失败，请重试！";

    UserReadController();

    std::string ruleUrl;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didStartLoad(ui::WebView& web) override;
    void didFinishLoad(ui::WebView& web) override;
    void didFailLoadWithError(ui::WebView& web, const std::string& error) override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

private:
    std::shared_ptr<ui::WebView> webView_;
};

}  // namespace zt
