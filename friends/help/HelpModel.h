#pragma once
// One friends'-help guarantee as the three guarantee lists deliver it, filled by the key rule.
// `creditAmt` stays the gateway's text: the rows show it as it came. `indexPath` is the place of
// the row that last showed the record.

#include "net/KeyRule.h"
#include "platform/ui/IndexPath.h"

#include <optional>
#include <span>
#include <string>

namespace zt {

struct HelpModel {
    Text id;
    Text userid_invite;
    Text userid_accept;
    Text createDate;
    Text modifyDate;
    Text businessid;
    Text status;
    Text project_id;
    Text username;
    Text pic_url;
    Text phone;
    Text creditAmt;
    std::optional<ui::IndexPath> indexPath;

    // The name a row shows: the user name, or the phone number when the name is empty or missing.
    std::string displayName() const {
        if (username && !username->empty()) return *username;
        return phone.value_or("");
    }
    // The amount a row shows: "%@ ¥" with the amount's text (empty when there is none).
    std::string amountText() const { return creditAmt.value_or("") + " ¥"; }

    static std::span<const RecordField<HelpModel>> fields() {
        static constexpr RecordField<HelpModel> table[] = {
            textField("id", &HelpModel::id),
            textField("userid_invite", &HelpModel::userid_invite),
            textField("userid_accept", &HelpModel::userid_accept),
            textField("createDate", &HelpModel::createDate),
            textField("modifyDate", &HelpModel::modifyDate),
            textField("businessid", &HelpModel::businessid),
            textField("status", &HelpModel::status),
            textField("project_id", &HelpModel::project_id),
            textField("username", &HelpModel::username),
            textField("pic_url", &HelpModel::pic_url),
            textField("phone", &HelpModel::phone),
            textField("creditAmt", &HelpModel::creditAmt),
        };
        return table;
    }
};

// The reply of the guarantee services: the request list comes under "guaranteeReqList", the
// given and received lists under "result"; the confirmation reads only the status and message.
struct HelpListReply {
    Text status;
    Text message;
    Text message_desc;
    nlohmann::json guaranteeReqList = nlohmann::json::array();
    nlohmann::json result = nlohmann::json::array();

    static HelpListReply fromReply(const nlohmann::json& reply) {
        HelpListReply record;
        fillByKey(record, reply);
        return record;
    }

    static std::span<const RecordField<HelpListReply>> fields() {
        static constexpr RecordField<HelpListReply> table[] = {
            textField("status", &HelpListReply::status),
            textField("message", &HelpListReply::message),
            textField("message_desc", &HelpListReply::message_desc),
            listField("guaranteeReqList", &HelpListReply::guaranteeReqList),
            listField("result", &HelpListReply::result),
        };
        return table;
    }
};

}  // namespace zt
