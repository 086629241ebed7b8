#pragma once
// One support of a project, filled by key from an element of the "morve.app.api.chiprecords"
// reply's "result". The detail shows phone, createDate and num; the rest passes unread. phone is
// another person's number: it is shown as the gateway sends it and never logged.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct BuyObj {
    Text businessId;
    Text createDate;
    Text failedDate;
    Text id;
    Text num;
    Text projectId;
    Text status;
    Text userId;
    Text phone;

    static std::span<const RecordField<BuyObj>> fields() {
        static constexpr RecordField<BuyObj> table[] = {
            textField("businessId", &BuyObj::businessId),
            textField("createDate", &BuyObj::createDate),
            textField("failedDate", &BuyObj::failedDate),
            textField("id", &BuyObj::id),
            textField("num", &BuyObj::num),
            textField("projectId", &BuyObj::projectId),
            textField("status", &BuyObj::status),
            textField("userId", &BuyObj::userId),
            textField("phone", &BuyObj::phone),
        };
        return table;
    }
};

}  // namespace zt
