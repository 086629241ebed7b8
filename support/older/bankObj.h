#pragma once
// One supported bank of the bank-list reply, as the older pay screen keeps it.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct bankObj {
    Text bank_code;
    Text bank_name;

    static std::span<const RecordField<bankObj>> fields() {
        static constexpr RecordField<bankObj> table[] = {
            textField("bank_code", &bankObj::bank_code),
            textField("bank_name", &bankObj::bank_name),
        };
        return table;
    }
};

}  // namespace zt
