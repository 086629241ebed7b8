/*
 * Holds an order-query reply, the envelope's status and messages plus the trade result, each kept
 * as text.
 */
#pragma once
// Order-query reply.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct OrderQueryModel {
    Text status;
    Text message;
    Text message_desc;
    Text trade_result;

    // The span points into a static table, so callers may keep it.
    static std::span<const RecordField<OrderQueryModel>> fields() {
        static constexpr RecordField<OrderQueryModel> table[] = {
            textField("status", &OrderQueryModel::status),
            textField("message", &OrderQueryModel::message),
            textField("message_desc", &OrderQueryModel::message_desc),
            textField("trade_result", &OrderQueryModel::trade_result),
        };
        return table;
    }
};

}  // namespace zt
