#pragma once
// One bank of the gateway's list of banks that withdrawals may go to ("morve.app.api.querybanklist",
// an element of its "banks"), filled by key.

#include "net/KeyRule.h"

#include <span>
#include <vector>

namespace zt {

struct SupportBankDetail {
    Text bank_code;
    // Lower-cased, also the name of the bank's picture (see BankChooser::pictureName).
    Text bank_name;
    Text bankType;

    static std::span<const RecordField<SupportBankDetail>> fields() {
        static constexpr RecordField<SupportBankDetail> table[] = {
            textField("bank_code", &SupportBankDetail::bank_code),
            textField("bank_name", &SupportBankDetail::bank_name),
            textField("bankType", &SupportBankDetail::bankType),
        };
        return table;
    }
};

}  // namespace zt
