#pragma once
// Project-detail reply; result is the project's detail object (null when absent).

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct CrowdDetailModel {
    Text status;
    Text message;
    Text message_desc;
    nlohmann::json result;  // object, or null

    static std::span<const RecordField<CrowdDetailModel>> fields() {
        static constexpr RecordField<CrowdDetailModel> table[] = {
            textField("status", &CrowdDetailModel::status),
            textField("message", &CrowdDetailModel::message),
            textField("message_desc", &CrowdDetailModel::message_desc),
            objectField("result", &CrowdDetailModel::result),
        };
        return table;
    }
};

}  // namespace zt
