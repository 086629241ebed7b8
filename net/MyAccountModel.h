/*
 * Holds one account-summary reply as text members, with a table that ties each reply key to the
 * member it fills.
 */
#pragma once
// Account summary reply: assets, help credit, withdrawable amount, income.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct MyAccountModel {
    Text message;
    Text message_desc;
    Text status;
    Text crowd_amt;
    Text credit_amt;
    Text withdrow_amt;
    Text income_amt;

    // The table is a function-local static, so the returned span stays valid for the whole
    // program; each key must equal the reply's own spelling, "withdrow_amt" included.
    static std::span<const RecordField<MyAccountModel>> fields() {
        static constexpr RecordField<MyAccountModel> table[] = {
            textField("message", &MyAccountModel::message),
            textField("message_desc", &MyAccountModel::message_desc),
            textField("status", &MyAccountModel::status),
            textField("crowd_amt", &MyAccountModel::crowd_amt),
            textField("credit_amt", &MyAccountModel::credit_amt),
            textField("withdrow_amt", &MyAccountModel::withdrow_amt),
            textField("income_amt", &MyAccountModel::income_amt),
        };
        return table;
    }
};

}  // namespace zt
