/*
 * Holds a reply that carries nothing but its envelope: status, message and its description, each
 * as text.
 */
#pragma once
// Reply envelope only.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct PerctPersonModel {
    Text message;
    Text message_desc;
    Text status;

    // A static table, so the span stays valid.
    static std::span<const RecordField<PerctPersonModel>> fields() {
        static constexpr RecordField<PerctPersonModel> table[] = {
            textField("message", &PerctPersonModel::message),
            textField("message_desc", &PerctPersonModel::message_desc),
            textField("status", &PerctPersonModel::status),
        };
        return table;
    }
};

}  // namespace zt
