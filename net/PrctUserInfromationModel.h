/*
 * Holds a reply made of its envelope alone (status, message, description), kept as text and filled
 * through the key table.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct PrctUserInfromationModel {
    Text message;
    Text message_desc;
    Text status;

    // A static table: the span outlives the call.
    static std::span<const RecordField<PrctUserInfromationModel>> fields() {
        static constexpr RecordField<PrctUserInfromationModel> table[] = {
            textField("message", &PrctUserInfromationModel::message),
            textField("message_desc", &PrctUserInfromationModel::message_desc),
            textField("status", &PrctUserInfromationModel::status),
        };
        return table;
    }
};

}  // namespace zt
