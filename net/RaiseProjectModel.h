/*
 * Holds one holding of an investment record, each value in a Text member, together with the table
 * that names the reply key for every member; amounts, dates and rates stay text here.
 */
#pragma once
// One holding: an element of InvestmentRecordModel::user_chip_list (no envelope).

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct RaiseProjectModel {
    Text user_chip_id;
    Text user_chip_name;
    Text user_chip_amount_original;
    Text user_chip_income_type;
    Text user_chip_buy_num;
    Text user_chip_buy_date;
    Text chip_beginDate;
    Text chip_EndDate;
    Text chip_income_rate;
    Text user_chip_status;

    // The keys mix their cases ("chip_beginDate", "chip_EndDate") and must keep them, since each
    // must equal the reply's key; the table is static, so the span outlives the call.
    static std::span<const RecordField<RaiseProjectModel>> fields() {
        static constexpr RecordField<RaiseProjectModel> table[] = {
            textField("user_chip_id", &RaiseProjectModel::user_chip_id),
            textField("user_chip_name", &RaiseProjectModel::user_chip_name),
            textField("user_chip_amount_original", &RaiseProjectModel::user_chip_amount_original),
            textField("user_chip_income_type", &RaiseProjectModel::user_chip_income_type),
            textField("user_chip_buy_num", &RaiseProjectModel::user_chip_buy_num),
            textField("user_chip_buy_date", &RaiseProjectModel::user_chip_buy_date),
            textField("chip_beginDate", &RaiseProjectModel::chip_beginDate),
            textField("chip_EndDate", &RaiseProjectModel::chip_EndDate),
            textField("chip_income_rate", &RaiseProjectModel::chip_income_rate),
            textField("user_chip_status", &RaiseProjectModel::user_chip_status),
        };
        return table;
    }
};

}  // namespace zt
