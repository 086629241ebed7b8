/*
 * Fills the three envelope texts by key and keeps "banks" as raw JSON; banks starts as an empty
 * array, so a default-made record holds [] rather than null.
 */
#pragma once
// Supported-banks reply; bank rows stay dictionaries.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct BandSportModel {
    Text message;
    Text message_desc;
    Text status;
    nlohmann::json banks = nlohmann::json::array();

    static std::span<const RecordField<BandSportModel>> fields() {
        static constexpr RecordField<BandSportModel> table[] = {
            textField("message", &BandSportModel::message),
            textField("message_desc", &BandSportModel::message_desc),
            textField("status", &BandSportModel::status),
            listField("banks", &BandSportModel::banks),
        };
        return table;
    }
};

}  // namespace zt
