#pragma once
// The reply mapper: one operation per kind of gateway reply. Each makes a new record, fills it by
// the key rule (list fields start as empty lists) and never tests the status or reports an error.

#include "net/AlterPasswordModel.h"
#include "net/BandSportModel.h"
#include "net/ChangePassWordModel.h"
#include "net/ChangePwdModel.h"
#include "net/ChipInformationModel.h"
#include "net/CrowdDetailModel.h"
#include "net/CrowdListModel.h"
#include "net/ForgetModel.h"
#include "net/ForgetPwdModel.h"
#include "net/GetBuyObj.h"
#include "net/GetMessageModel.h"
#include "net/HomeModel.h"
#include "net/InvestmentRecordModel.h"
#include "net/LoginModel.h"
#include "net/MyAccountModel.h"
#include "net/OrderQueryModel.h"
#include "net/PayModel.h"
#include "net/PerctPersonModel.h"
#include "net/PrctUserInfromationModel.h"
#include "net/RegisterModel.h"
#include "net/RegisteredModel.h"
#include "net/SMSModel.h"
#include "net/SupportBank.h"
#include "net/UserCenterInformation.h"
#include "net/UserCenterModel.h"
#include "net/UserLastPayModel.h"
#include "net/discriptionModel.h"

#include <nlohmann/json.hpp>

namespace zt {

class URLDeal {
public:
    // The shared mapper (it holds nothing).
    static URLDeal& shareURLDeal();

    RegisterModel getRegistInfo(const nlohmann::json& info) const;
    GetMessageModel getSMSCodeInfo(const nlohmann::json& info) const;
    LoginModel getLoginInfo(const nlohmann::json& info) const;
    HomeModel getHomeInformationInfo(const nlohmann::json& info) const;
    ChipInformationModel getChipInformationInfo(const nlohmann::json& info) const;
    UserLastPayModel getUserNewPayInformationInfo(const nlohmann::json& info) const;
    PayModel getPayInfo(const nlohmann::json& info) const;
    OrderQueryModel getOrderQueryInfo(const nlohmann::json& info) const;
    BandSportModel getBandListInfo(const nlohmann::json& info) const;
    ChangePwdModel getChangePwdInfo(const nlohmann::json& info) const;
    ForgetPwdModel getForgetPwdInfo(const nlohmann::json& info) const;
    PrctUserInfromationModel getPrcUserinformationInfo(const nlohmann::json& info) const;
    InvestmentRecordModel getInvestmentRecordInfo(const nlohmann::json& info) const;
    MyAccountModel getMyAccountInfo(const nlohmann::json& info) const;
    UserCenterInformation getUserCenterInformationWithinfo(const nlohmann::json& info) const;
    CrowdListModel getCrowdListWithJsonInfo(const nlohmann::json& info) const;
    CrowdDetailModel getCrowdDetailInforWithJsonInfo(const nlohmann::json& info) const;
    GetBuyObj getCrowdPersonInformationWithJsonInfo(const nlohmann::json& info) const;
    RegisteredModel registeredModelWithJson(const nlohmann::json& info) const;
    AlterPasswordModel alterModelWithJson(const nlohmann::json& info) const;
    SMSModel smsModelWithJson(const nlohmann::json& info) const;
    ForgetModel getForgetWithJsonInfo(const nlohmann::json& info) const;
    PerctPersonModel getPerctPersonWithJsonInfo(const nlohmann::json& info) const;
    LoginModel getLoginWithJsonInfo(const nlohmann::json& info) const;
    ChangePassWordModel getChangePassWordWithJsonInfo(const nlohmann::json& info) const;
    discriptionModel getDiscriptionWithJsonInfo(const nlohmann::json& info) const;
    SupportBank getSupportBandListInfo(const nlohmann::json& info) const;
    UserCenterModel getPersonCenterInformationWithJsonInfo(const nlohmann::json& info) const;
};

}  // namespace zt
