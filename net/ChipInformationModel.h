/*
 * Reads the chip-information reply. Plain keys fill Text members, and picture_url_list stays raw
 * JSON. record_list is the one converted field: its lambda turns the JSON list into
 * UserLastPayModel records through recordsFromList. The lambda assigns rather than appends, so
 * filling the same record twice leaves only the second list.
 */
#pragma once
// Chip information reply; record_list elements become UserLastPayModel records.

#include "net/UserLastPayModel.h"
#include "net/KeyRule.h"

#include <span>
#include <vector>

namespace zt {

struct ChipInformationModel {
    Text status;
    Text message;
    Text message_desc;
    // Starts as an empty array, so a default-made record holds [] rather than null.
    nlohmann::json picture_url_list = nlohmann::json::array();
    Text project_url;
    // Filled only through the converted row in fields(); a default-made record has an empty list.
    std::vector<UserLastPayModel> record_list;
    Text phone_no;
    Text last_buy_date;
    Text buy_number;

    static std::span<const RecordField<ChipInformationModel>> fields() {
        static constexpr RecordField<ChipInformationModel> table[] = {
            textField("status", &ChipInformationModel::status),
            textField("message", &ChipInformationModel::message),
            textField("message_desc", &ChipInformationModel::message_desc),
            listField("picture_url_list", &ChipInformationModel::picture_url_list),
            textField("project_url", &ChipInformationModel::project_url),
            convertedField<ChipInformationModel>("record_list", [](ChipInformationModel& r, const nlohmann::json& v) { r.record_list = recordsFromList<UserLastPayModel>(v); }),
            textField("phone_no", &ChipInformationModel::phone_no),
            textField("last_buy_date", &ChipInformationModel::last_buy_date),
            textField("buy_number", &ChipInformationModel::buy_number),
        };
        return table;
    }
};

}  // namespace zt
