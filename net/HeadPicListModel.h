#pragma once
// One banner item, filled by key from an element of the "morve.app.api.getmainlogo" reply's
// "result". Only picurl (one picture URL) is read.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct HeadPicListModel {
    Text logoid;
    Text businessId;
    Text picurl;
    Text orderNum;
    Text logodesc;
    Text createDate;

    static std::span<const RecordField<HeadPicListModel>> fields() {
        static constexpr RecordField<HeadPicListModel> table[] = {
            textField("logoid", &HeadPicListModel::logoid),
            textField("businessId", &HeadPicListModel::businessId),
            textField("picurl", &HeadPicListModel::picurl),
            textField("orderNum", &HeadPicListModel::orderNum),
            textField("logodesc", &HeadPicListModel::logodesc),
            textField("createDate", &HeadPicListModel::createDate),
        };
        return table;
    }
};

}  // namespace zt
