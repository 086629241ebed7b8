/*
 * Holds the three envelope texts of the reply; fields() pairs each JSON key with the member it
 * fills, in a constant table built once and returned as a span over it.
 */
#pragma once
// Password-change reply (also the head-picture upload reply).

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct AlterPasswordModel {
    Text message;
    Text message_desc;
    Text status;

    static std::span<const RecordField<AlterPasswordModel>> fields() {
        static constexpr RecordField<AlterPasswordModel> table[] = {
            textField("message", &AlterPasswordModel::message),
            textField("message_desc", &AlterPasswordModel::message_desc),
            textField("status", &AlterPasswordModel::status),
        };
        return table;
    }
};

}  // namespace zt
