/*
 * Maps a holdings reply onto envelope texts and typed rows; fillByKey applies the key table below.
 */
#pragma once
// Holdings reply; each element of "user_chip_list" becomes a RaiseProjectModel, in order.

#include "net/RaiseProjectModel.h"
#include "net/KeyRule.h"

#include <span>
#include <vector>

namespace zt {

struct InvestmentRecordModel {
    Text message;
    Text message_desc;
    Text status;
    std::vector<RaiseProjectModel> user_chip_list;

    static std::span<const RecordField<InvestmentRecordModel>> fields() {
        // The lambda captures nothing, so it converts to the function pointer the constexpr table
        // stores; the value arrives const, so rows are copied even from a moved dictionary.
        static constexpr RecordField<InvestmentRecordModel> table[] = {
            textField("message", &InvestmentRecordModel::message),
            textField("message_desc", &InvestmentRecordModel::message_desc),
            textField("status", &InvestmentRecordModel::status),
            convertedField<InvestmentRecordModel>("user_chip_list", [](InvestmentRecordModel& r, const nlohmann::json& v) { r.user_chip_list = recordsFromList<RaiseProjectModel>(v); }),
        };
        return table;
    }
};

}  // namespace zt
