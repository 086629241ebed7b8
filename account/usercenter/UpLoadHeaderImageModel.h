#pragma once
// The head-picture upload reply as a record of its own. No screen makes one: the user centre reads
// that reply as an AlterPasswordModel, which has the same three fields.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct UpLoadHeaderImageModel {
    Text status;
    Text message;
    Text message_desc;

    static std::span<const RecordField<UpLoadHeaderImageModel>> fields() {
        static constexpr RecordField<UpLoadHeaderImageModel> table[] = {
            textField("status", &UpLoadHeaderImageModel::status),
            textField("message", &UpLoadHeaderImageModel::message),
            textField("message_desc", &UpLoadHeaderImageModel::message_desc),
        };
        return table;
    }
};

}  // namespace zt
