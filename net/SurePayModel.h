#pragma once
// Help-credit quota reply ("morve.app.api.prepayguaranteeamt"): the user's quota, the credit per
// share and the most shares that credit may pay. Amounts are texts; the payment screen reads them
// as exact money.

#include "net/KeyRule.h"

#include <nlohmann/json.hpp>

#include <span>

namespace zt {

struct SurePayModel {
    Text status;
    Text message;
    Text message_desc;
    Text user_guarantee_amt;
    Text valid_maxguarantee_num;
    Text guarantee_amt;
    nlohmann::json result = nlohmann::json::array();

    static std::span<const RecordField<SurePayModel>> fields() {
        static constexpr RecordField<SurePayModel> table[] = {
            textField("status", &SurePayModel::status),
            textField("message", &SurePayModel::message),
            textField("message_desc", &SurePayModel::message_desc),
            textField("user_guarantee_amt", &SurePayModel::user_guarantee_amt),
            textField("valid_maxguarantee_num", &SurePayModel::valid_maxguarantee_num),
            textField("guarantee_amt", &SurePayModel::guarantee_amt),
            listField("result", &SurePayModel::result),
        };
        return table;
    }

    // A new record filled from the whole reply.
    static SurePayModel fromReply(const nlohmann::json& reply) {
        SurePayModel model;
        fillByKey(model, reply);
        return model;
    }
};

}  // namespace zt
