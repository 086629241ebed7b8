/*
 * Keeps the friend picker's rows on top of one paged list. The list fetches pages and reports
 * changes, and listChanged mirrors them into datalist_. The marks the user sets live only in that
 * copy, keyed by friend id. The static helpers build the friends-list and invitation requests and
 * turn a reply into rows.
 */
#include "friends/invite/FriendPicker.h"

#include "net/Services.h"

#include <algorithm>
#include <set>

namespace zt {

namespace {

// These are the helpType texts for a marked and an unmarked friend; isPicked compares against the
// same "1".
constexpr const char* kPicked = "1";
constexpr const char* kNotPicked = "0";

}  // namespace

FriendPicker::FriendPicker(std::function<std::string()> userId)
    : FriendPicker(Fetch([userId = std::move(userId)](int page, List::Reply reply) {
          return List::sendPage(listCall(userId ? userId() : std::string()), page, pageSize,
                                &FriendListReply::fromReply, &FriendPicker::rowsOf, std::move(reply));
      })) {}

FriendPicker::FriendPicker(Fetch fetch) : list_(pageSize) {
    list_.setFetch(std::move(fetch));
    // The list lives and dies with this object, so it may call back into it.
    list_.setOnChange([this](const List::Change& change) { listChanged(change); });
}

GatewayCall FriendPicker::listCall(const std::string& userId) {
    // A refused page whose reply says nothing tells what an unanswered one does.
    return GatewayCall(services::myfriendslist)
        .value("userid", userId)
        .refusal(Refusal::messageThenDesc, "网络连接失败！");
}

std::vector<FriendModel> FriendPicker::rowsOf(const FriendListReply& reply) {
    std::vector<FriendModel> rows;
    // A reply whose friendsList is missing or is not an array gives no rows instead of failing.
    if (!reply.friendsList.is_array()) return rows;
    for (const auto& element : reply.friendsList) {
        FriendModel row;
        // This is set before filling, so an element that carries its own helpType overrides it,
        // and one that does not stays unmarked.
        row.helpType = kNotPicked;
        fillByKey(row, element);
        rows.push_back(std::move(row));
    }
    return rows;
}

GatewayCall FriendPicker::inviteCall(const std::string& inviterId, const std::string& joinedIds,
                                     const std::string& projectId) {
    return GatewayCall(services::invitecredit)
        .value("userid_invite", inviterId)
        .value("userid_accept", joinedIds)
        .value("project_id", projectId)
        .refusal(Refusal::messageThenDesc);
}

// For {"a","b","c"} this gives "a;b;c"; one id comes back alone, and an empty list gives an empty
// string.
std::string FriendPicker::joinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (const auto& id : ids) {
        if (!joined.empty()) joined += ';';
        joined += id;
    }
    return joined;
}

void FriendPicker::listChanged(const List::Change& change) {
    // A replaced page 1 overwrites the copy, which drops every mark.
    if (change.rows == List::Rows::replaced) {
        datalist_ = list_.rows();
    } else if (change.rows == List::Rows::appended) {
        const auto& rows = list_.rows();
        datalist_.insert(datalist_.end(), rows.begin() + static_cast<std::ptrdiff_t>(change.firstNewRow), rows.end());
    }
    // The handler is copied before the call, so a handler that replaces or clears onChange_ while
    // it runs does not destroy itself; an empty one is skipped.
    if (auto handler = onChange_) handler(change);
}

void FriendPicker::setIndexPath(std::size_t row, int section) {
    // An out-of-range row is ignored; the stored path is (section, row).
    if (row < datalist_.size()) datalist_[row].indexPath = FriendModel::IndexPath{section, static_cast<int>(row)};
}

bool FriendPicker::setPicked(const FriendModel& record, bool picked) {
    const std::string id = record.friend_userid.value_or("");
    // A record without an id marks nobody and reports false.
    if (id.empty()) return false;
    bool found = false;
    // Every row with that id changes, not just the first, so duplicate rows stay in step; the
    // record's position is never used.
    for (auto& row : datalist_) {
        if (row.friend_userid.value_or("") != id) continue;
        row.helpType = picked ? kPicked : kNotPicked;
        found = true;
    }
    return found;
}

std::vector<std::string> FriendPicker::pickedIds() const {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto& row : datalist_) {
        const std::string id = row.friend_userid.value_or("");
        // seen.insert(...).second is false for a repeat, so a friend listed twice is sent once, at
        // his first place.
        if (isPicked(row) && !id.empty() && seen.insert(id).second) ids.push_back(id);
    }
    return ids;
}

}  // namespace zt
