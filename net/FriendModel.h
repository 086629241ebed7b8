#pragma once
// A friend, a received friend request, a user found by the user search or a friend offered by the
// invitation picker: one record for all of them. The text fields come from one element of a reply
// list by the key rule; `status`, `type` and `helpType` are also written by the client and are
// compared as text ("0", "1", "5"). `indexPath` is the place of the row that last showed the
// record, set by the list that shows it.

#include "net/KeyRule.h"

#include <optional>
#include <span>

namespace zt {

struct FriendModel {
    // A table's place of a row; net/ knows no views, so a list converts from ui::IndexPath.
    struct IndexPath {
        int section = 0;
        int row = 0;
        friend bool operator==(const IndexPath&, const IndexPath&) = default;
    };

    Text requestid;
    Text friend_username;
    Text friend_userid;
    Text friend_picurl;
    Text friend_phone;
    std::optional<IndexPath> indexPath;
    Text status;    // request: "0" pending, "5" ignored
    Text type;      // search result: "0", "1" once a friend request to the user succeeded
    Text helpType;  // picker: "1" picked, "0" not

    // The name a row shows: the user name, or the phone number when the name is empty or missing.
    std::string displayName() const {
        if (friend_username && !friend_username->empty()) return *friend_username;
        return friend_phone.value_or("");
    }

    static std::span<const RecordField<FriendModel>> fields() {
        static constexpr RecordField<FriendModel> table[] = {
            textField("requestid", &FriendModel::requestid),
            textField("friend_username", &FriendModel::friend_username),
            textField("friend_userid", &FriendModel::friend_userid),
            textField("friend_picurl", &FriendModel::friend_picurl),
            textField("friend_phone", &FriendModel::friend_phone),
            textField("status", &FriendModel::status),
            textField("type", &FriendModel::type),
            textField("helpType", &FriendModel::helpType),
        };
        return table;
    }
};

}  // namespace zt
