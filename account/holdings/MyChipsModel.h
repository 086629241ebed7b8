#pragma once
// One holding of the "我的众筹" tab, filled by key from an element of the "morve.app.api.q7mychips"
// reply's "result"; undeclared keys are ignored. picUrl is a ";"-joined list whose first URL is the
// picture; price is the principal paid. indexPath is not part of the reply: the list sets it each
// time the row is shown.

#include "net/KeyRule.h"
#include "platform/ui/IndexPath.h"

#include <optional>
#include <span>

namespace zt {

struct MyChipsModel {
    Text picUrl;
    Text name;
    Text buyNum;
    Text price;
    Text date;
    Text rate;
    Text status;
    Text personalChipId;
    std::optional<ui::IndexPath> indexPath;

    static std::span<const RecordField<MyChipsModel>> fields() {
        static constexpr RecordField<MyChipsModel> table[] = {
            textField("picUrl", &MyChipsModel::picUrl),
            textField("name", &MyChipsModel::name),
            textField("buyNum", &MyChipsModel::buyNum),
            textField("price", &MyChipsModel::price),
            textField("date", &MyChipsModel::date),
            textField("rate", &MyChipsModel::rate),
            textField("status", &MyChipsModel::status),
            textField("personalChipId", &MyChipsModel::personalChipId),
        };
        return table;
    }
};

}  // namespace zt
