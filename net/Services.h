#pragma once
// The gateway's service names, one constant each, shared by the client's screens and the sandbox
// gateway so that the two can never drift apart.

#include <string_view>

namespace zt::services {

inline constexpr std::string_view prefix = "morve.app.api.";

// Sign-in and identity.
inline constexpr std::string_view login = "morve.app.api.login";
inline constexpr std::string_view regest = "morve.app.api.regest";
inline constexpr std::string_view getverifymessage = "morve.app.api.getverifymessage";
inline constexpr std::string_view forgectpassword = "morve.app.api.forgectpassword";
inline constexpr std::string_view querybanklist = "morve.app.api.querybanklist";
inline constexpr std::string_view fillfullinfo = "morve.app.api.fillfullinfo";
inline constexpr std::string_view usertoken = "morve.app.api.usertoken";

// Projects.
inline constexpr std::string_view getmainlogo = "morve.app.api.getmainlogo";
inline constexpr std::string_view chiphome = "morve.app.api.chiphome";
inline constexpr std::string_view chipdetail = "morve.app.api.chipdetail";
inline constexpr std::string_view chiprecords = "morve.app.api.chiprecords";
inline constexpr std::string_view productlist = "morve.app.api.productlist";
inline constexpr std::string_view productdetail = "morve.app.api.productdetail";
inline constexpr std::string_view chipadd = "morve.app.api.chipadd";

// Support and payment.
inline constexpr std::string_view prepayguaranteeamt = "morve.app.api.prepayguaranteeamt";
inline constexpr std::string_view pay = "morve.app.api.pay";
inline constexpr std::string_view queryorder = "morve.app.api.queryorder";
inline constexpr std::string_view cancelorder = "morve.app.api.cancelorder";
inline constexpr std::string_view beforepay = "morve.app.api.beforepay";
inline constexpr std::string_view phonePay = "morve.app.api.phone.pay";
inline constexpr std::string_view phoneQueryorder = "morve.app.api.phone.queryorder";
inline constexpr std::string_view cashpay = "morve.app.cashpay";

// Holdings and user centre.
inline constexpr std::string_view q7mychips = "morve.app.api.q7mychips";
inline constexpr std::string_view payrecord = "morve.app.api.payrecord";
inline constexpr std::string_view phonePayrecord = "morve.app.api.phone.payrecord";
inline constexpr std::string_view myaccount = "morve.app.api.myaccount";
inline constexpr std::string_view phoneMyaccount = "morve.app.api.phone.myaccount";
inline constexpr std::string_view orderlist = "morve.app.api.orderlist";
inline constexpr std::string_view userinfo = "morve.app.api.userinfo";
inline constexpr std::string_view uploadpic = "morve.app.api.uploadpic";
inline constexpr std::string_view modifypassword = "morve.app.api.modifypassword";

// Friends and sharing.
inline constexpr std::string_view guaranteereqlist = "morve.app.api.guaranteereqlist";
inline constexpr std::string_view myguaranteelist = "morve.app.api.myguaranteelist";
inline constexpr std::string_view guaranteemelist = "morve.app.api.guaranteemelist";
inline constexpr std::string_view confirmguarantee = "morve.app.api.confirmguarantee";
inline constexpr std::string_view myfriendslist = "morve.app.api.myfriendslist";
inline constexpr std::string_view delmyfriend = "morve.app.api.delmyfriend";
inline constexpr std::string_view fuzzyqueryuser = "morve.app.api.fuzzyqueryuser";
inline constexpr std::string_view friendrequest = "morve.app.api.friendrequest";
inline constexpr std::string_view queryfriendreqlist = "morve.app.api.queryfriendreqlist";
inline constexpr std::string_view confirmaddfriend = "morve.app.api.confirmaddfriend";
inline constexpr std::string_view refusefriendreq = "morve.app.api.refusefriendreq";
inline constexpr std::string_view delfriendrequest = "morve.app.api.delfriendrequest";
inline constexpr std::string_view invitecredit = "morve.app.api.invitecredit";

// Services that change data although they are not signed (a friend request, agreeing, refusing,
// deleting, inviting). Like the signed ones, each request goes on a connection of its own, so that
// it is never sent twice.
inline constexpr std::string_view unsignedChanges[] = {friendrequest,    confirmaddfriend, refusefriendreq,
                                                       delfriendrequest, delmyfriend,      invitecredit,
                                                       confirmguarantee};

constexpr bool isUnsignedChange(std::string_view service) {
    for (const std::string_view name : unsignedChanges) {
        if (name == service) return true;
    }
    return false;
}

}  // namespace zt::services
