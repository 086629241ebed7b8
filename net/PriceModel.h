#pragma once
// One dated price of a product: an element of the "price" list of a product-detail reply's
// "result".

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct PriceModel {
    Text date;
    Text price;

    static std::span<const RecordField<PriceModel>> fields() {
        static constexpr RecordField<PriceModel> table[] = {
            textField("date", &PriceModel::date),
            textField("price", &PriceModel::price),
        };
        return table;
    }
};

}  // namespace zt
