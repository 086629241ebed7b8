#include "net/URLDeal.h"

namespace zt {

namespace {

template <class R>
R mapped(const nlohmann::json& info) {
    R record;
    fillByKey(record, info);
    return record;
}

}  // namespace

URLDeal& URLDeal::shareURLDeal() {
    static URLDeal instance;
    return instance;
}

RegisterModel URLDeal::getRegistInfo(const nlohmann::json& info) const { return mapped<RegisterModel>(info); }
GetMessageModel URLDeal::getSMSCodeInfo(const nlohmann::json& info) const { return mapped<GetMessageModel>(info); }
LoginModel URLDeal::getLoginInfo(const nlohmann::json& info) const { return mapped<LoginModel>(info); }
HomeModel URLDeal::getHomeInformationInfo(const nlohmann::json& info) const { return mapped<HomeModel>(info); }
ChipInformationModel URLDeal::getChipInformationInfo(const nlohmann::json& info) const { return mapped<ChipInformationModel>(info); }
UserLastPayModel URLDeal::getUserNewPayInformationInfo(const nlohmann::json& info) const { return mapped<UserLastPayModel>(info); }
PayModel URLDeal::getPayInfo(const nlohmann::json& info) const { return mapped<PayModel>(info); }
OrderQueryModel URLDeal::getOrderQueryInfo(const nlohmann::json& info) const { return mapped<OrderQueryModel>(info); }
BandSportModel URLDeal::getBandListInfo(const nlohmann::json& info) const { return mapped<BandSportModel>(info); }
ChangePwdModel URLDeal::getChangePwdInfo(const nlohmann::json& info) const { return mapped<ChangePwdModel>(info); }
ForgetPwdModel URLDeal::getForgetPwdInfo(const nlohmann::json& info) const { return mapped<ForgetPwdModel>(info); }
PrctUserInfromationModel URLDeal::getPrcUserinformationInfo(const nlohmann::json& info) const { return mapped<PrctUserInfromationModel>(info); }
InvestmentRecordModel URLDeal::getInvestmentRecordInfo(const nlohmann::json& info) const { return mapped<InvestmentRecordModel>(info); }
MyAccountModel URLDeal::getMyAccountInfo(const nlohmann::json& info) const { return mapped<MyAccountModel>(info); }
UserCenterInformation URLDeal::getUserCenterInformationWithinfo(const nlohmann::json& info) const { return mapped<UserCenterInformation>(info); }
CrowdListModel URLDeal::getCrowdListWithJsonInfo(const nlohmann::json& info) const { return mapped<CrowdListModel>(info); }
CrowdDetailModel URLDeal::getCrowdDetailInforWithJsonInfo(const nlohmann::json& info) const { return mapped<CrowdDetailModel>(info); }
GetBuyObj URLDeal::getCrowdPersonInformationWithJsonInfo(const nlohmann::json& info) const { return mapped<GetBuyObj>(info); }
RegisteredModel URLDeal::registeredModelWithJson(const nlohmann::json& info) const { return mapped<RegisteredModel>(info); }
AlterPasswordModel URLDeal::alterModelWithJson(const nlohmann::json& info) const { return mapped<AlterPasswordModel>(info); }
SMSModel URLDeal::smsModelWithJson(const nlohmann::json& info) const { return mapped<SMSModel>(info); }
ForgetModel URLDeal::getForgetWithJsonInfo(const nlohmann::json& info) const { return mapped<ForgetModel>(info); }
PerctPersonModel URLDeal::getPerctPersonWithJsonInfo(const nlohmann::json& info) const { return mapped<PerctPersonModel>(info); }
LoginModel URLDeal::getLoginWithJsonInfo(const nlohmann::json& info) const { return mapped<LoginModel>(info); }
ChangePassWordModel URLDeal::getChangePassWordWithJsonInfo(const nlohmann::json& info) const { return mapped<ChangePassWordModel>(info); }
discriptionModel URLDeal::getDiscriptionWithJsonInfo(const nlohmann::json& info) const { return mapped<discriptionModel>(info); }
SupportBank URLDeal::getSupportBandListInfo(const nlohmann::json& info) const { return mapped<SupportBank>(info); }
UserCenterModel URLDeal::getPersonCenterInformationWithJsonInfo(const nlohmann::json& info) const { return mapped<UserCenterModel>(info); }

}  // namespace zt
