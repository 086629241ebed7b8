// A page in the web view: an agreement as a server would send it, shown as text under a
// navigation bar.
#include "platform/foundation/RunLoop.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace shell::shots {
namespace {

const char* const kPage = R"(<!DOCTYPE html>
<html><head><title>用户使用协议</title><style>body{font-size:14px}</style>
<script>document.write('never run')</script></head>
<body>
<h1>用户使用协议</h1>
<p>欢迎您使用本平台提供的众筹服务。请您在注册之前仔细阅读本协议的全部条款，您点击同意即表示您已充分理解并接受本协议。</p>
<h2>第一条 账户</h2>
<p>用户应当使用本人手机号码注册，并妥善保管账户密码。因用户保管不善造成的损失，由用户自行承担。</p>
<h2>第二条 实名认证</h2>
<p>用户在支持项目、为亲友助力或提现之前，应当完成实名认证，提供真实姓名、身份证号码及提现银行卡。</p>
<h2>第三条 资金安全</h2>
<p>项目募集的资金由合作银行统一托管，平台不触碰用户资金。项目未能在截止日期前募满的，已支付的款项将原路退回。</p>
<h2>第四条 风险提示</h2>
<p>众筹项目的预期收益不代表实际收益，用户应根据自身的风险承受能力审慎决定是否支持项目。</p>
<p>本协议的解释权归平台所有。&copy; 2026</p>
</body></html>)";

class PageScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        setTitle("用户使用协议");
        auto view = this->view();
        web_ = std::make_shared<ui::WebView>(view->bounds());
        web_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
        // A server of our own: the page arrives as a fetch would bring it, on the main loop.
        web_->setFetcher([](const std::string&, std::function<void(ui::WebResponse)> done) {
            fnd::RunLoop::main().post([done = std::move(done)] { done({200, kPage, "", "text/html"}); });
        });
        view->addSubview(web_);
        web_->loadURL("http://127.0.0.1:7771/agreement.html");
    }

private:
    std::shared_ptr<ui::WebView> web_;
};

void buildPage(Headless& h) {
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<PageScreen>());
    ui::setRootViewController(*h.window(), nav);
    h.runUntilIdle();
}

[[maybe_unused]] const bool page = add("webPage", buildPage);

}  // namespace
}  // namespace shell::shots
