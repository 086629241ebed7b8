#pragma once
// The invitation page that a friend opens from a shared link: the project and who invites.

#include "sandbox/Database.h"
#include "sandbox/Options.h"

#include <string>
#include <string_view>

namespace sandbox {

struct Page {
    int status = 200;
    std::string html;
};

// Every value that comes from the link or the data is escaped before it reaches the page.
Page renderInvitePage(Database& db, const Options& options, const std::string& pictureBase,
                      const std::string& businessId, const std::string& invitationCode, const std::string& projectId,
                      double now);

}  // namespace sandbox
