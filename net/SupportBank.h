/*
 * Bank-list reply of real-name verification: three text members plus the banks array kept as raw
 * JSON, all listed in fields() so a key-driven fill reaches each one.
 */
#pragma once
// Bank-list reply of real-name verification; bank rows stay dictionaries.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct SupportBank {
    Text message;
    Text message_desc;
    Text status;
    // Starts as an empty array, so a reply without banks still reads as a list.
    nlohmann::json banks = nlohmann::json::array();

    static std::span<const RecordField<SupportBank>> fields() {
        static constexpr RecordField<SupportBank> table[] = {
            textField("message", &SupportBank::message),
            textField("message_desc", &SupportBank::message_desc),
            textField("status", &SupportBank::status),
            listField("banks", &SupportBank::banks),
        };
        return table;
    }
};

}  // namespace zt
