/*
 * Builds every reply record through one template, mapped, which default-constructs the record and
 * hands the JSON on to fillByKey. Each public operation is a single call to mapped with its record
 * type, and none reads or checks the reply itself, so what a record holds depends on fillByKey and
 * that record's fields() table. The mapper is a function-local static, created on first use; C++
 * makes that first construction thread-safe.
 */
#include "net/URLDeal.h"

#include <utility>

namespace zt {

namespace {

// R must be default-constructible and accepted by fillByKey; mapped returns whatever fillByKey
// leaves in the fresh record and adds no check of its own.
template <class R>
R mapped(nlohmann::json&& info) {
    R record;
    fillByKey(record, std::move(info));
    return record;
}

}  // namespace

URLDeal& URLDeal::shareURLDeal() {
    // Constructed once, on the first call, and shared by every caller after that; URLDeal has no
    // members, so sharing it carries nothing from one call to the next.
    static URLDeal instance;
    return instance;
}

// The parameter is passed on with std::move, first into mapped and then into fillByKey, so this
// file makes no copy of the reply.
RegisterModel URLDeal::getRegistInfo(nlohmann::json info) const { return mapped<RegisterModel>(std::move(info)); }
GetMessageModel URLDeal::getSMSCodeInfo(nlohmann::json info) const { return mapped<GetMessageModel>(std::move(info)); }
// getLoginInfo and getLoginWithJsonInfo both map to LoginModel by the same path, so they give
// equal records for the same reply.
LoginModel URLDeal::getLoginInfo(nlohmann::json info) const { return mapped<LoginModel>(std::move(info)); }
HomeModel URLDeal::getHomeInformationInfo(nlohmann::json info) const { return mapped<HomeModel>(std::move(info)); }
ChipInformationModel URLDeal::getChipInformationInfo(nlohmann::json info) const { return mapped<ChipInformationModel>(std::move(info)); }
UserLastPayModel URLDeal::getUserNewPayInformationInfo(nlohmann::json info) const { return mapped<UserLastPayModel>(std::move(info)); }
PayModel URLDeal::getPayInfo(nlohmann::json info) const { return mapped<PayModel>(std::move(info)); }
OrderQueryModel URLDeal::getOrderQueryInfo(nlohmann::json info) const { return mapped<OrderQueryModel>(std::move(info)); }
// Despite the similar names, getBandListInfo yields BandSportModel while getSupportBandListInfo
// yields SupportBank.
BandSportModel URLDeal::getBandListInfo(nlohmann::json info) const { return mapped<BandSportModel>(std::move(info)); }
ChangePwdModel URLDeal::getChangePwdInfo(nlohmann::json info) const { return mapped<ChangePwdModel>(std::move(info)); }
ForgetPwdModel URLDeal::getForgetPwdInfo(nlohmann::json info) const { return mapped<ForgetPwdModel>(std::move(info)); }
PrctUserInfromationModel URLDeal::getPrcUserinformationInfo(nlohmann::json info) const { return mapped<PrctUserInfromationModel>(std::move(info)); }
InvestmentRecordModel URLDeal::getInvestmentRecordInfo(nlohmann::json info) const { return mapped<InvestmentRecordModel>(std::move(info)); }
MyAccountModel URLDeal::getMyAccountInfo(nlohmann::json info) const { return mapped<MyAccountModel>(std::move(info)); }
// UserCenterInformation reads 13 keys, all of them also read by UserCenterModel in
// getPersonCenterInformationWithJsonInfo, which adds card_no, bankcode and bankname.
UserCenterInformation URLDeal::getUserCenterInformationWithinfo(nlohmann::json info) const { return mapped<UserCenterInformation>(std::move(info)); }
CrowdListModel URLDeal::getCrowdListWithJsonInfo(nlohmann::json info) const { return mapped<CrowdListModel>(std::move(info)); }
CrowdDetailModel URLDeal::getCrowdDetailInforWithJsonInfo(nlohmann::json info) const { return mapped<CrowdDetailModel>(std::move(info)); }
GetBuyObj URLDeal::getCrowdPersonInformationWithJsonInfo(nlohmann::json info) const { return mapped<GetBuyObj>(std::move(info)); }
RegisteredModel URLDeal::registeredModelWithJson(nlohmann::json info) const { return mapped<RegisteredModel>(std::move(info)); }
AlterPasswordModel URLDeal::alterModelWithJson(nlohmann::json info) const { return mapped<AlterPasswordModel>(std::move(info)); }
SMSModel URLDeal::smsModelWithJson(nlohmann::json info) const { return mapped<SMSModel>(std::move(info)); }
ForgetModel URLDeal::getForgetWithJsonInfo(nlohmann::json info) const { return mapped<ForgetModel>(std::move(info)); }
PerctPersonModel URLDeal::getPerctPersonWithJsonInfo(nlohmann::json info) const { return mapped<PerctPersonModel>(std::move(info)); }
LoginModel URLDeal::getLoginWithJsonInfo(nlohmann::json info) const { return mapped<LoginModel>(std::move(info)); }
ChangePassWordModel URLDeal::getChangePassWordWithJsonInfo(nlohmann::json info) const { return mapped<ChangePassWordModel>(std::move(info)); }
// The argument should be the product's "sku" object, as discriptionModel describes, rather than
// the reply that wraps it.
discriptionModel URLDeal::getDiscriptionWithJsonInfo(nlohmann::json info) const { return mapped<discriptionModel>(std::move(info)); }
SupportBank URLDeal::getSupportBandListInfo(nlohmann::json info) const { return mapped<SupportBank>(std::move(info)); }
UserCenterModel URLDeal::getPersonCenterInformationWithJsonInfo(nlohmann::json info) const { return mapped<UserCenterModel>(std::move(info)); }

}  // namespace zt
