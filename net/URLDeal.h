#pragma once
// The reply mapper: one operation per kind of gateway reply. Each makes a new record, fills it by
// the key rule (list fields start as empty lists) and never tests the status or reports an error.
// The reply is taken by value: one handed over with std::move gives its lists to the record
// instead of having them copied.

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

    RegisterModel getRegistInfo(nlohmann::json info) const;
    GetMessageModel getSMSCodeInfo(nlohmann::json info) const;
    LoginModel getLoginInfo(nlohmann::json info) const;
    HomeModel getHomeInformationInfo(nlohmann::json info) const;
    ChipInformationModel getChipInformationInfo(nlohmann::json info) const;
    UserLastPayModel getUserNewPayInformationInfo(nlohmann::json info) const;
    PayModel getPayInfo(nlohmann::json info) const;
    OrderQueryModel getOrderQueryInfo(nlohmann::json info) const;
    BandSportModel getBandListInfo(nlohmann::json info) const;
    ChangePwdModel getChangePwdInfo(nlohmann::json info) const;
    ForgetPwdModel getForgetPwdInfo(nlohmann::json info) const;
    PrctUserInfromationModel getPrcUserinformationInfo(nlohmann::json info) const;
    InvestmentRecordModel getInvestmentRecordInfo(nlohmann::json info) const;
    MyAccountModel getMyAccountInfo(nlohmann::json info) const;
    UserCenterInformation getUserCenterInformationWithinfo(nlohmann::json info) const;
    CrowdListModel getCrowdListWithJsonInfo(nlohmann::json info) const;
    CrowdDetailModel getCrowdDetailInforWithJsonInfo(nlohmann::json info) const;
    GetBuyObj getCrowdPersonInformationWithJsonInfo(nlohmann::json info) const;
    RegisteredModel registeredModelWithJson(nlohmann::json info) const;
    AlterPasswordModel alterModelWithJson(nlohmann::json info) const;
    SMSModel smsModelWithJson(nlohmann::json info) const;
    ForgetModel getForgetWithJsonInfo(nlohmann::json info) const;
    PerctPersonModel getPerctPersonWithJsonInfo(nlohmann::json info) const;
    LoginModel getLoginWithJsonInfo(nlohmann::json info) const;
    ChangePassWordModel getChangePassWordWithJsonInfo(nlohmann::json info) const;
    discriptionModel getDiscriptionWithJsonInfo(nlohmann::json info) const;
    SupportBank getSupportBandListInfo(nlohmann::json info) const;
    UserCenterModel getPersonCenterInformationWithJsonInfo(nlohmann::json info) const;
};

}  // namespace zt
