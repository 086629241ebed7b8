#pragma once
// The gateway's services, one entry each: what the client sends and the sandbox gateway expects.
// The screens' calls (GatewayCall) and the sandbox's service modules both read these entries, so
// that the two can never drift apart.

#include <optional>
#include <string_view>

namespace zt {

// How one form of a service goes on the wire.
struct ServiceForm {
    // A GET with the request as its query, instead of a form POST.
    bool get = false;
    // Values as they stand (the transport only percent-escapes them), not field-encoded.
    bool valuesAsSent = false;
    // The key the business id goes under ("businessid", "businessId" or "business_id"); empty: none.
    std::string_view businessIdKey;
};

struct GatewayService {
    std::string_view name;  // the "d_service" value
    // Signed: "MD5" under signTypeKey, and "sign" over the plain values.
    bool isSigned = false;
    std::string_view signTypeKey = "sign_type";
    // It changes data, so each request goes on a connection of its own and is never sent twice.
    bool changesData = false;
    ServiceForm form;
    // The form of its own in which an older screen calls it, if one does.
    std::optional<ServiceForm> olderForm;

    constexpr operator std::string_view() const { return name; }
    friend constexpr bool operator==(const GatewayService& service, std::string_view name) {
        return service.name == name;
    }
    template <class Stream>
    friend auto& operator<<(Stream& out, const GatewayService& service) {
        return out << service.name;
    }
};

namespace services {

inline constexpr std::string_view prefix = "morve.app.api.";

inline constexpr ServiceForm businessid{.businessIdKey = "businessid"};
inline constexpr ServiceForm businessId{.businessIdKey = "businessId"};
inline constexpr ServiceForm business_id{.businessIdKey = "business_id"};
inline constexpr ServiceForm asSent{.valuesAsSent = true};

// Sign-in and identity.
inline constexpr GatewayService login{
    .name = "morve.app.api.login", .isSigned = true, .changesData = true, .form = businessid};
inline constexpr GatewayService regest{
    .name = "morve.app.api.regest", .isSigned = true, .changesData = true, .form = businessid};
inline constexpr GatewayService getverifymessage{.name = "morve.app.api.getverifymessage"};
inline constexpr GatewayService forgectpassword{
    .name = "morve.app.api.forgectpassword", .isSigned = true, .changesData = true, .form = businessid};
inline constexpr GatewayService querybanklist{
    .name = "morve.app.api.querybanklist",
    .form = business_id,
    .olderForm = ServiceForm{.get = true, .valuesAsSent = true, .businessIdKey = "business_id"}};
// The older profile form sends its values as they are, and "app_id" instead of a business id.
inline constexpr GatewayService fillfullinfo{.name = "morve.app.api.fillfullinfo",
                                             .isSigned = true,
                                             .changesData = true,
                                             .form = businessid,
                                             .olderForm = asSent};
inline constexpr GatewayService usertoken{.name = "morve.app.api.usertoken", .form = businessid};

// Projects.
inline constexpr GatewayService getmainlogo{.name = "morve.app.api.getmainlogo", .form = businessId};
inline constexpr GatewayService chiphome{.name = "morve.app.api.chiphome", .form = businessId};
inline constexpr GatewayService chipdetail{.name = "morve.app.api.chipdetail"};
inline constexpr GatewayService chiprecords{.name = "morve.app.api.chiprecords", .form = businessId};
inline constexpr GatewayService productlist{.name = "morve.app.api.productlist", .form = business_id};
inline constexpr GatewayService productdetail{.name = "morve.app.api.productdetail"};
inline constexpr GatewayService chipadd{
    .name = "morve.app.api.chipadd", .isSigned = true, .changesData = true, .form = businessId};

// Support and payment.
inline constexpr GatewayService prepayguaranteeamt{.name = "morve.app.api.prepayguaranteeamt", .form = business_id};
inline constexpr GatewayService pay{
    .name = "morve.app.api.pay", .isSigned = true, .changesData = true, .form = businessid};
inline constexpr GatewayService queryorder{.name = "morve.app.api.queryorder"};
inline constexpr GatewayService cancelorder{
    .name = "morve.app.api.cancelorder", .isSigned = true, .changesData = true, .form = businessid};
inline constexpr GatewayService beforepay{.name = "morve.app.api.beforepay", .form = asSent};
inline constexpr GatewayService phonePay{
    .name = "morve.app.api.phone.pay", .isSigned = true, .changesData = true, .form = asSent};
inline constexpr GatewayService phoneQueryorder{.name = "morve.app.api.phone.queryorder", .form = asSent};
inline constexpr GatewayService cashpay{.name = "morve.app.cashpay",
                                        .isSigned = true,
                                        .signTypeKey = "signType",
                                        .changesData = true,
                                        .form = businessId};

// Holdings and user centre.
inline constexpr GatewayService q7mychips{.name = "morve.app.api.q7mychips", .form = businessid};
inline constexpr GatewayService payrecord{
    .name = "morve.app.api.payrecord", .form = {.valuesAsSent = true, .businessIdKey = "businessid"}};
inline constexpr GatewayService phonePayrecord{.name = "morve.app.api.phone.payrecord", .form = asSent};
inline constexpr GatewayService myaccount{.name = "morve.app.api.myaccount", .form = businessid};
inline constexpr GatewayService phoneMyaccount{.name = "morve.app.api.phone.myaccount"};
inline constexpr GatewayService orderlist{.name = "morve.app.api.orderlist"};
inline constexpr GatewayService userinfo{
    .name = "morve.app.api.userinfo", .olderForm = ServiceForm{.get = true, .valuesAsSent = true}};
// The older profile screen sends the picture itself, as it is.
inline constexpr GatewayService uploadpic{.name = "morve.app.api.uploadpic", .olderForm = asSent};
inline constexpr GatewayService modifypassword{
    .name = "morve.app.api.modifypassword", .isSigned = true, .changesData = true, .form = businessid};

// Friends and sharing. Asking, agreeing, refusing, deleting and inviting change data although
// they are not signed.
inline constexpr GatewayService guaranteereqlist{.name = "morve.app.api.guaranteereqlist", .form = business_id};
inline constexpr GatewayService myguaranteelist{.name = "morve.app.api.myguaranteelist", .form = businessid};
inline constexpr GatewayService guaranteemelist{.name = "morve.app.api.guaranteemelist", .form = business_id};
inline constexpr GatewayService confirmguarantee{
    .name = "morve.app.api.confirmguarantee", .changesData = true, .form = business_id};
inline constexpr GatewayService myfriendslist{.name = "morve.app.api.myfriendslist"};
inline constexpr GatewayService delmyfriend{.name = "morve.app.api.delmyfriend", .changesData = true};
inline constexpr GatewayService fuzzyqueryuser{.name = "morve.app.api.fuzzyqueryuser"};
inline constexpr GatewayService friendrequest{.name = "morve.app.api.friendrequest", .changesData = true};
inline constexpr GatewayService queryfriendreqlist{.name = "morve.app.api.queryfriendreqlist"};
inline constexpr GatewayService confirmaddfriend{.name = "morve.app.api.confirmaddfriend", .changesData = true};
inline constexpr GatewayService refusefriendreq{.name = "morve.app.api.refusefriendreq", .changesData = true};
inline constexpr GatewayService delfriendrequest{.name = "morve.app.api.delfriendrequest", .changesData = true};
inline constexpr GatewayService invitecredit{
    .name = "morve.app.api.invitecredit", .changesData = true, .form = businessid};

// Every entry above, once.
inline constexpr const GatewayService* all[] = {
    &login,          &regest,          &getverifymessage, &forgectpassword,  &querybanklist,   &fillfullinfo,
    &usertoken,      &getmainlogo,     &chiphome,         &chipdetail,       &chiprecords,     &productlist,
    &productdetail,  &chipadd,         &prepayguaranteeamt, &pay,            &queryorder,      &cancelorder,
    &beforepay,      &phonePay,        &phoneQueryorder,  &cashpay,          &q7mychips,       &payrecord,
    &phonePayrecord, &myaccount,       &phoneMyaccount,   &orderlist,        &userinfo,        &uploadpic,
    &modifypassword, &guaranteereqlist, &myguaranteelist, &guaranteemelist,  &confirmguarantee, &myfriendslist,
    &delmyfriend,    &fuzzyqueryuser,  &friendrequest,    &queryfriendreqlist, &confirmaddfriend, &refusefriendreq,
    &delfriendrequest, &invitecredit,
};

// The entry of a "d_service" value; nullptr for a name the gateway does not know.
constexpr const GatewayService* find(std::string_view name) {
    for (const GatewayService* service : all) {
        if (service->name == name) return service;
    }
    return nullptr;
}

}  // namespace services
}  // namespace zt
