// Registration and real-name verification beyond the accounts module: enough banks that the real-name
// screen's chooser scrolls (one of them without a picture of its own), and the user agreement's page.
// The services themselves (codes, registration, banks, real-name data) are the accounts module's.

#include "sandbox/services/IdentityServices.h"

#include "sandbox/Service.h"

#include <array>

namespace sandbox {

namespace {

struct Bank {
    const char* code;
    const char* name;
};

// After the accounts module's eight. "RCB" has no picture in the client's assets: the chooser shows
// its name instead.
constexpr std::array<Bank, 10> kMoreBanks = {{
    {"0302", "CITIC"},
    {"0303", "CEB"},
    {"0304", "HXB"},
    {"0306", "CGB"},
    {"0307", "PAB"},
    {"0309", "CIB"},
    {"0310", "SPDB"},
    {"0313", "BOB"},
    {"0314", "BOSH"},
    {"0402", "RCB"},
}};

void seedMoreBanks(Database& db, double) {
    auto last = db.prepare("SELECT COALESCE(MAX(sort), 0) AS sort FROM banks");
    last.step();
    auto sort = last.integer("sort");
    for (const Bank& bank : kMoreBanks) {
        db.prepare("INSERT OR IGNORE INTO banks (bank_code, bank_name, bank_type, sort) VALUES (:code, :name, '1', :sort)")
            .bind(":code", bank.code)
            .bind(":name", bank.name)
            .bind(":sort", ++sort)
            .run();
    }
}

}  // namespace

const std::string& agreementPage() {
    static const std::string page = R"HTML(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="UTF-8"><title>用户使用协议</title></head>
<body>
<h1>用户使用协议</h1>
<p>欢迎使用紫桐众筹。本协议是您与平台之间就注册、登录及使用本平台服务所订立的协议。请您在注册前仔细阅读本协议的全部内容。</p>
<p>一、账户注册。您应使用本人的手机号码注册，并通过短信验证码完成验证。您应妥善保管账户和密码，因保管不善造成的损失由您自行承担。</p>
<p>二、实名认证。支持项目、亲友助力及提现前，您须完成实名认证，提供真实的姓名、身份证号码及本人名下的银行卡。平台依法保护您的个人信息。</p>
<p>三、风险提示。众筹项目存在市场风险，项目收益不作保证。请您根据自身情况谨慎决定是否支持项目。</p>
<p>四、协议变更。平台可根据需要修改本协议，修改后的协议在平台公布后生效。</p>
<p>这是沙盒环境中的示例文本。</p>
</body></html>
)HTML";
    return page;
}

namespace {

HttpResponse agreement(ServiceContext&, const HttpRequest&) {
    return HttpResponse::of(200, agreementPage(), "text/html;charset=UTF-8");
}

}  // namespace

const ServiceModule& identityServices() {
    static const ServiceModule module{
        .name = "identity",
        .schema = "",
        .services = {},
        .seedSteps =
            {
                {.number = 1, .what = "ten more banks, one without a picture", .run = seedMoreBanks},
            },
        .routes = {{.method = "GET", .pattern = kAgreementPath, .handler = agreement}},
    };
    return module;
}

}  // namespace sandbox
