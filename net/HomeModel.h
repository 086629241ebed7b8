/*
 * Maps a reply's status texts and its "chip_list" onto one record; fillByKey walks the key table
 * below.
 */
#pragma once
// Home information reply; chip_list rows stay dictionaries.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct HomeModel {
    Text status;
    Text message;
    Text message_desc;
    // Empty by default, so a reply lacking "chip_list" still leaves a list.
    nlohmann::json chip_list = nlohmann::json::array();

    static std::span<const RecordField<HomeModel>> fields() {
        static constexpr RecordField<HomeModel> table[] = {
            textField("status", &HomeModel::status),
            textField("message", &HomeModel::message),
            textField("message_desc", &HomeModel::message_desc),
            listField("chip_list", &HomeModel::chip_list),
        };
        return table;
    }
};

}  // namespace zt
