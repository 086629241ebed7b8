// The modules of services fit together: services that change accounts, money or projects are
// signed whether or not a module serves them, a module that breaks the rules is caught, and every
// entry of the gateway's table goes over the wire as the sandbox reads it.

#include "sandbox/Gateway.h"
#include "sandbox/Service.h"
#include "sandbox/ServiceTable.h"
#include "tests/sandbox/support/SandboxClient.h"

#include "net/GatewayCall.h"
#include "net/Services.h"
#include "net/ToolOperation.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace {

namespace svc = zt::services;

// A handler that always succeeds, for modules built inside these tests.
sandbox::Json answer(sandbox::ServiceContext&, const sandbox::ServiceRequest&) {
    return sandbox::success();
}

void nothing(sandbox::Database&, double) {}

// An olderForm test that accepts any fields.
bool anyForm(const std::map<std::string, std::string>&) { return true; }

// Problems are reported as text, so a case matches on a substring and the wording around it may
// change.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(ServiceTableTest, ServicesThatChangeDataAreSignedServedOrNot) {
    const auto& table = sandbox::ServiceTable::standard();
    // gtest evaluates the streamed message only on failure, so front() runs only when problems is
    // not empty.
    EXPECT_TRUE(table.problems().empty()) << table.problems().front();
    // Each case gives whether a service is signed and the key naming its signature type. cashpay
    // alone uses signType.
    struct Case {
        std::string_view service;
        bool isSigned;
        std::string_view signTypeKey;
    } cases[] = {
        {svc::login, true, "sign_type"},          {svc::regest, true, "sign_type"},
        {svc::forgectpassword, true, "sign_type"}, {svc::fillfullinfo, true, "sign_type"},
        {svc::modifypassword, true, "sign_type"}, {svc::chipadd, true, "sign_type"},
        {svc::pay, true, "sign_type"},            {svc::cancelorder, true, "sign_type"},
        {svc::cashpay, true, "signType"},         {svc::chiphome, false, "sign_type"},
        {svc::getverifymessage, false, "sign_type"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.isSigned(c.service), c.isSigned) << c.service;
        EXPECT_EQ(table.signatureTypeKey(c.service), c.signTypeKey) << c.service;
    }
    EXPECT_TRUE(table.find(svc::login));
    EXPECT_TRUE(table.find(svc::cashpay));
    EXPECT_FALSE(table.find("morve.app.api.nosuchservice"));
}

// Every service in the client's list must have a handler in the standard table.
TEST(ServiceTableTest, EveryServiceTheClientNamesIsServed) {
    const sandbox::ServiceTable& table = sandbox::ServiceTable::standard();
    for (const zt::GatewayService* service : svc::all) {
        EXPECT_TRUE(table.find(service->name)) << service->name;
    }
}

// Each bad module is paired with a good one. "served twice" arises because good already serves
// chiphome, and "used twice" because the bad module reuses good's name. Good alone must report
// nothing.
TEST(ServiceTableTest, ModulesThatBreakTheRulesAreCaught) {
    using sandbox::ServiceModule;
    const ServiceModule good{.name = "good",
                             .services = {{.service = &svc::chiphome, .handler = answer}},
                             .seedSteps = {{.number = 1, .run = nothing}}};
    // An entry of its own under a name of the gateway's table, left unsigned.
    static constexpr zt::GatewayService unsignedPay{.name = svc::pay.name};
    struct Case {
        const char* name;
        ServiceModule module;
        const char* problem;
    } cases[] = {
        {"a money service described by the module itself", {.name = "m", .services = {{.service = &unsignedPay, .handler = answer}}},
         "not the gateway's entry"},
        {"an entry naming no service", {.name = "m", .services = {{.handler = answer}}}, "names no service"},
        {"an older form as sent that is not told apart",
         {.name = "m", .services = {{.service = &svc::uploadpic, .handler = answer}}}, "cannot tell"},
        {"an older form told apart that the service lacks",
         {.name = "m", .services = {{.service = &svc::userinfo, .handler = answer, .olderForm = anyForm}}},
         "does not have"},
        {"a service served twice", {.name = "m", .services = {{.service = &svc::chiphome, .handler = answer}}},
         "served twice"},
        {"a module name used twice", {.name = "good"}, "used twice"},
        {"no handler", {.name = "m", .services = {{.service = &svc::orderlist}}}, "no handler"},
        {"a step skipped", {.name = "m", .seedSteps = {{.number = 1, .run = nothing}, {.number = 3, .run = nothing}}},
         "seed step 3"},
    };
    for (const Case& c : cases) {
        // Every case builds its own table from the good module and that case's module.
        const auto problems = sandbox::ServiceTable({&good, &c.module}).problems();
        EXPECT_TRUE(mentions(problems, c.problem)) << c.name;
    }
    EXPECT_TRUE(sandbox::ServiceTable({&good}).problems().empty());
}

TEST(ServiceTableTest, AMoneyServiceDeclaredUnsignedIsSignedAnyway) {
    // The table is asked with the gateway's own pay entry and must answer signed, though the
    // module's entry under that name says otherwise.
    static constexpr zt::GatewayService unsignedPay{.name = svc::pay.name};
    const sandbox::ServiceModule careless{.name = "m", .services = {{.service = &unsignedPay, .handler = answer}}};
    EXPECT_TRUE(sandbox::ServiceTable({&careless}).isSigned(svc::pay));
}

// Every entry of the gateway's table, in each of its forms, sent by the client's own call and
// transport to the sandbox: a signed one is refused without its signature, and the sandbox reads
// each value as the client meant it, as it stands for a form that sends values so.
class WireTest : public testing::Test {
protected:
    void SetUp() override {
        sandbox::Options options = sandbox_test::SandboxClient::testOptions();
        // Each request that reached a handler is stored by service name under a lock, because
        // heard() reads the map from the test thread.
        options.heard = [this](const sandbox::ServiceRequest& request) {
            std::lock_guard lock(mutex_);
            heard_[request.service] = request.fields;
        };
        gateway_ = std::make_unique<sandbox::Gateway>(options);
        ASSERT_TRUE(gateway_->start());
        // This access uses the real signing key. Tests swap in a wrong key to force signature
        // failures.
        access_ = {gateway_->endpoint(), sandbox_test::kBusinessId, sandbox_test::kSigningKey};
    }

    // The fields the sandbox read from the last request of the service, if one passed its checks.
    std::optional<std::map<std::string, std::string>> heard(std::string_view service) {
        std::lock_guard lock(mutex_);
        const auto it = heard_.find(std::string(service));
        if (it == heard_.end()) return std::nullopt;
        auto fields = it->second;
        // The entry is erased on read, so a later check sees only newer requests.
        heard_.erase(it);
        return fields;
    }

    // The reply's "message_desc", as the call's own transport brings it.
    std::string send(const zt::GatewayCall& call, const zt::GatewayAccess& access) {
        // All three callbacks set done. desc stays "(no reply)" on a transport error and becomes
        // the reply's description otherwise. The run loop is spun until done, with a limit of 20.
        bool done = false;
        std::string desc = "(no reply)";
        auto ticket = call.send(
            zt::rawReply,
            [&](const nlohmann::json& reply) {
                desc = reply.value("message_desc", "");
                done = true;
            },
            [&](const nlohmann::json& reply, const std::string&) {
                desc = reply.value("message_desc", "");
                done = true;
            },
            [&](const zt::GatewayError&) { done = true; }, access);
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20));
        return desc;
    }

    std::unique_ptr<sandbox::Gateway> gateway_;
    zt::GatewayAccess access_;
    std::mutex mutex_;
    std::map<std::string, std::map<std::string, std::string>> heard_;
};

TEST_F(WireTest, EveryEntryReachesTheSandboxAsTheClientSendsIt) {
    using Form = zt::GatewayCall::Form;
    // A text that reads differently when field-decoded, or when taken as it stands.
    const std::string probe = "a+b c=值/";
    // What tells an older form apart, where its method does not.
    const std::map<std::string_view, std::pair<std::string, std::string>> olderMarks = {
        {svc::fillfullinfo.name, {"app_id", ""}},
        {svc::uploadpic.name, {"headphoto", zt::ToolOperation::base64EncodedStringFrom({0xFF, 0xD8, 0xFF, 0xE0})}},
    };
    // A wrong key produces a bad signature while every other part of the access stays the same.
    zt::GatewayAccess unsignedAccess = access_;
    unsignedAccess.signingKey = "not-the-key";
    int forms = 0;
    for (const zt::GatewayService* service : svc::all) {
        for (const Form form : {Form::usual, Form::older}) {
            // The older form is sent only for services that define one.
            if (form == Form::older && !service->olderForm) continue;
            SCOPED_TRACE(std::string(service->name) + (form == Form::older ? " (older form)" : ""));
            ++forms;
            zt::GatewayCall call(*service, form);
            call.value("probe", probe);
            // Where the older form's method cannot tell it apart, a marking field is added so the
            // sandbox reads it as that form.
            if (const auto mark = olderMarks.find(service->name); form == Form::older && mark != olderMarks.end()) {
                call.value(mark->second.first, mark->second.second);
            }
            const zt::ServiceForm& shape = form == Form::older ? *service->olderForm : service->form;

            if (service->isSigned) {
                // A signed service must refuse the wrong key with its signature error before any
                // handler sees the request.
                EXPECT_EQ(send(call, unsignedAccess), "签名错误");
                EXPECT_FALSE(heard(service->name));
            }
            send(call, access_);
            const auto fields = heard(service->name);
            ASSERT_TRUE(fields) << "refused before its handler";
            EXPECT_EQ(fields->at("probe"), probe);
            // The business id must arrive under whichever key the form uses, and forms without one
            // are skipped.
            if (!shape.businessIdKey.empty()) {
                EXPECT_EQ(fields->at(std::string(shape.businessIdKey)), sandbox_test::kBusinessId);
            }
            if (service->isSigned) {
                EXPECT_EQ(fields->at(std::string(service->signTypeKey)), "MD5");
            }
        }
    }
    // Each service is sent once, plus four older forms.
    EXPECT_EQ(forms, static_cast<int>(std::size(svc::all)) + 4);
}

TEST_F(WireTest, SignedServicesRefuseAnUnsignedForm) {
    sandbox_test::SandboxClient client(gateway_->endpoint());
    for (const zt::GatewayService* service : svc::all) {
        if (!service->isSigned) continue;
        SCOPED_TRACE(service->name);
        // The business id is included where the form has one, so the refusal can only concern
        // signing.
        zt::Dictionary fields{{"probe", "1"}};
        if (!service->form.businessIdKey.empty()) fields[std::string(service->form.businessIdKey)] = sandbox_test::kBusinessId;
        // Every signed service must refuse this call with the signature-type error, and its
        // handler must hear nothing.
        EXPECT_EQ(client.call(std::string(service->name), fields).desc(), "签名类型不正确");
        EXPECT_FALSE(heard(service->name));
    }
}

}  // namespace
