#pragma once
// The reply of the friends services: the friends ("friendsList" of "morve.app.api.myfriendslist"),
// the received friend requests ("requestList" of "morve.app.api.queryfriendreqlist") or the users
// found ("userList" of "morve.app.api.fuzzyqueryuser"), each element a FriendModel; and the bare
// status of the friend actions (delete, request, agree, refuse, delete request).

#include "net/KeyRule.h"

#include <nlohmann/json.hpp>

#include <span>

namespace zt {

struct FriendListReply {
    Text status;
    Text message;
    Text message_desc;
    nlohmann::json friendsList = nlohmann::json::array();
    nlohmann::json requestList = nlohmann::json::array();
    nlohmann::json userList = nlohmann::json::array();

    static FriendListReply fromReply(const nlohmann::json& reply) {
        FriendListReply record;
        fillByKey(record, reply);
        return record;
    }

    static std::span<const RecordField<FriendListReply>> fields() {
        static constexpr RecordField<FriendListReply> table[] = {
            textField("status", &FriendListReply::status),
            textField("message", &FriendListReply::message),
            textField("message_desc", &FriendListReply::message_desc),
            listField("friendsList", &FriendListReply::friendsList),
            listField("requestList", &FriendListReply::requestList),
            listField("userList", &FriendListReply::userList),
        };
        return table;
    }
};

}  // namespace zt
