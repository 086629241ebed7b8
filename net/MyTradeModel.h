/*
 * Holds one order row of the trades list as text members, with a table that names the reply key
 * each member is filled from.
 */
#pragma once
// One order of the trades list: an element of the "morve.app.api.orderlist" reply's "results".

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct MyTradeModel {
    Text productname;
    Text price;
    Text paydate;
    Text type;
    Text status;
    Text deposit_amt;
    Text credit_amt;

    // Each entry pairs a reply key with its member; the static table outlives every call, so the
    // span handed back never dangles.
    static std::span<const RecordField<MyTradeModel>> fields() {
        static constexpr RecordField<MyTradeModel> table[] = {
            textField("productname", &MyTradeModel::productname),
            textField("price", &MyTradeModel::price),
            textField("paydate", &MyTradeModel::paydate),
            textField("type", &MyTradeModel::type),
            textField("status", &MyTradeModel::status),
            textField("deposit_amt", &MyTradeModel::deposit_amt),
            textField("credit_amt", &MyTradeModel::credit_amt),
        };
        return table;
    }
};

}  // namespace zt
