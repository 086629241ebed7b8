#pragma once
// The invitation link of one project: the invitation page's address with the business id, the
// inviting user's invitation code and the project id as its query, in that order.
//
// Each value is percent-encoded (UTF-8, all but ASCII letters, digits and "-._~"), so that a value
// holding "&", "=", "#", a blank or Chinese text reaches the page as it was and cannot add or
// change a field of the query.

#include <string>
#include <string_view>

namespace zt {

// `pageAddress` is scheme://host:port/path without a query (FirmSettings::invitePageEndpoint()).
std::string invitationLink(std::string_view pageAddress, std::string_view businessId,
                           std::string_view invitationCode, std::string_view projectId);

}  // namespace zt
