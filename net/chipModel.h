/*
 * Declares fifteen text fields and a fields() table that pairs each key with its same-named
 * member. Fourteen keys share the asset prefix in camel case; businessid is the one without it and
 * is all lower case, spelled like discriptionModel's field of that name. Since matching goes by
 * exact key text, a reply that spells these keys differently leaves the fields at their defaults.
 */
#pragma once
// A crowdfunding asset. No reply is mapped onto it; filled by key, it ignores keys it does not
// declare.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct chipModel {
    Text assetBaseCode;
    Text assetCode;
    Text assetCreateDt;
    Text assetEndDt;
    Text assetInterestRate;
    // Amounts, counts and the interest rate are all held as Text, not numbers; any arithmetic must
    // convert them first.
    Text assetItemAmt;
    Text assetItemEveryAmt;
    Text assetItemNum;
    Text assetItemSelled;
    Text assetLinkman;
    Text assetName;
    Text assetStartDt;
    Text assetStatus;
    Text assetType;
    Text businessid;

    static std::span<const RecordField<chipModel>> fields() {
        // Static constexpr: built at compile time, its 15 rows follow member order, and the
        // returned span never dangles.
        static constexpr RecordField<chipModel> table[] = {
            textField("assetBaseCode", &chipModel::assetBaseCode),
            textField("assetCode", &chipModel::assetCode),
            textField("assetCreateDt", &chipModel::assetCreateDt),
            textField("assetEndDt", &chipModel::assetEndDt),
            textField("assetInterestRate", &chipModel::assetInterestRate),
            textField("assetItemAmt", &chipModel::assetItemAmt),
            textField("assetItemEveryAmt", &chipModel::assetItemEveryAmt),
            textField("assetItemNum", &chipModel::assetItemNum),
            textField("assetItemSelled", &chipModel::assetItemSelled),
            textField("assetLinkman", &chipModel::assetLinkman),
            textField("assetName", &chipModel::assetName),
            textField("assetStartDt", &chipModel::assetStartDt),
            textField("assetStatus", &chipModel::assetStatus),
            textField("assetType", &chipModel::assetType),
            textField("businessid", &chipModel::businessid),
        };
        return table;
    }
};

}  // namespace zt
