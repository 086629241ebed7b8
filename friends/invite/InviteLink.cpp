/*
 * Appends the three encoded values to the page address as a fixed query: address A with values b,
 * c and p gives A?businessid=b&invitation_code=c&projectId=p.
 */
#include "friends/invite/InviteLink.h"

#include "net/ToolOperation.h"

namespace zt {

std::string invitationLink(std::string_view pageAddress, std::string_view businessId,
                           std::string_view invitationCode, std::string_view projectId) {
    std::string link(pageAddress);
    link += "?businessid=";
    link += encodeUrlString(businessId);
    link += "&invitation_code=";
    link += encodeUrlString(invitationCode);
    link += "&projectId=";
    link += encodeUrlString(projectId);
    return link;
}

}  // namespace zt
