#pragma once
// Pay reply. The pay screen refills one record from each reply: keys a later reply lacks keep their values.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct PayModel {
    Text message;
    Text message_desc;
    Text platform_order_details;
    Text orderNo;
    Text status;
    Text trade_result;
    Text trade_type;
    Text payUrl;
    Text orderSerialNo;

    static std::span<const RecordField<PayModel>> fields() {
        static constexpr RecordField<PayModel> table[] = {
            textField("message", &PayModel::message),
            textField("message_desc", &PayModel::message_desc),
            textField("platform_order_details", &PayModel::platform_order_details),
            textField("orderNo", &PayModel::orderNo),
            textField("status", &PayModel::status),
            textField("trade_result", &PayModel::trade_result),
            textField("trade_type", &PayModel::trade_type),
            textField("payUrl", &PayModel::payUrl),
            textField("orderSerialNo", &PayModel::orderSerialNo),
        };
        return table;
    }
};

}  // namespace zt
