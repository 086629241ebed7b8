#pragma once
// What the invitation tests share: gateway calls answered by the fixture's sandbox, the sample
// data's projects, and making the two sample users friends through the friends services (the
// sample data keeps them strangers).

#include "net/CrowdDetailInfoModel.h"
#include "net/GatewayCall.h"
#include "program/fixture/ScreenFixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace invite_test {

inline constexpr const char* kVerifiedId = "10000001";
inline constexpr const char* kUnverifiedId = "10000002";
inline constexpr const char* kVerifiedNickname = "桐友0001";
inline constexpr const char* kVerifiedCode = "ZT8K2M";

// The whole reply of one call (a transport failure throws).
nlohmann::json call(fixture::ScreenFixture& f, const zt::GatewayCall& call);
// A project of the home list in that status ("3" in progress), with its id and name.
zt::CrowdDetailInfoModel projectInStatus(fixture::ScreenFixture& f, std::string_view status);
// Friends from now on (a request from the first, agreed by the second).
void befriend(fixture::ScreenFixture& f, const std::string& from, const std::string& to);
// The guarantees asked of the user that the friends'-help tab lists ("guaranteeReqList").
nlohmann::json askedOf(fixture::ScreenFixture& f, const std::string& userId);
// Requests of a service the sandbox has received.
int received(fixture::ScreenFixture& f, std::string_view service);

}  // namespace invite_test
