// The modules of services fit together: services that change accounts, money or projects are
// signed whether or not a module serves them, and a module that breaks the rules is caught.

#include "sandbox/Gateway.h"
#include "sandbox/ServiceTable.h"

#include "net/Services.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace svc = zt::services;

sandbox::Json answer(sandbox::ServiceContext&, const sandbox::ServiceRequest&) {
    return sandbox::success();
}

void nothing(sandbox::Database&, double) {}

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(ServiceTableTest, ServicesThatChangeDataAreSignedServedOrNot) {
    const auto& table = sandbox::ServiceTable::standard();
    EXPECT_TRUE(table.problems().empty()) << table.problems().front();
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

TEST(ServiceTableTest, EveryServiceTheClientNamesIsServed) {
    const sandbox::ServiceTable& table = sandbox::ServiceTable::standard();
    for (std::string_view service :
         {svc::login, svc::regest, svc::getverifymessage, svc::forgectpassword, svc::querybanklist,
          svc::fillfullinfo, svc::usertoken, svc::getmainlogo, svc::chiphome, svc::chipdetail, svc::chiprecords,
          svc::productlist, svc::productdetail, svc::chipadd, svc::prepayguaranteeamt, svc::pay, svc::queryorder,
          svc::cancelorder, svc::beforepay, svc::phonePay, svc::phoneQueryorder, svc::cashpay, svc::q7mychips,
          svc::payrecord, svc::phonePayrecord, svc::myaccount, svc::phoneMyaccount, svc::orderlist, svc::userinfo,
          svc::uploadpic, svc::modifypassword, svc::guaranteereqlist, svc::myguaranteelist, svc::guaranteemelist,
          svc::confirmguarantee, svc::myfriendslist, svc::delmyfriend, svc::fuzzyqueryuser, svc::friendrequest,
          svc::queryfriendreqlist, svc::confirmaddfriend, svc::refusefriendreq, svc::delfriendrequest,
          svc::invitecredit}) {
        EXPECT_TRUE(table.find(service)) << service;
    }
}

TEST(ServiceTableTest, ModulesThatBreakTheRulesAreCaught) {
    using sandbox::ServiceModule;
    const ServiceModule good{.name = "good",
                             .services = {{.name = svc::chiphome, .handler = answer}},
                             .seedSteps = {{.number = 1, .run = nothing}}};
    struct Case {
        const char* name;
        ServiceModule module;
        const char* problem;
    } cases[] = {
        {"a money service left unsigned", {.name = "m", .services = {{.name = svc::pay, .handler = answer}}},
         "must be signed"},
        {"withdrawal with the usual signature-type field",
         {.name = "m", .services = {{.name = svc::cashpay, .handler = answer, .isSigned = true}}},
         "signature type"},
        {"a service served twice", {.name = "m", .services = {{.name = svc::chiphome, .handler = answer}}},
         "served twice"},
        {"a module name used twice", {.name = "good"}, "used twice"},
        {"no handler", {.name = "m", .services = {{.name = svc::userinfo}}}, "no handler"},
        {"a step skipped", {.name = "m", .seedSteps = {{.number = 1, .run = nothing}, {.number = 3, .run = nothing}}},
         "seed step 3"},
    };
    for (const Case& c : cases) {
        const auto problems = sandbox::ServiceTable({&good, &c.module}).problems();
        EXPECT_TRUE(mentions(problems, c.problem)) << c.name;
    }
    EXPECT_TRUE(sandbox::ServiceTable({&good}).problems().empty());
}

TEST(ServiceTableTest, AMoneyServiceDeclaredUnsignedIsSignedAnyway) {
    const sandbox::ServiceModule careless{.name = "m", .services = {{.name = svc::pay, .handler = answer}}};
    EXPECT_TRUE(sandbox::ServiceTable({&careless}).isSigned(svc::pay));
}

}  // namespace
