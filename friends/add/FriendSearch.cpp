/*
 * Keeps the paged results of one search text together with a copy, shown_, whose rows carry their
 * type. Every list change and every change in request state rebuilds that copy from the list's
 * rows and the asked marks. Requests are tracked by friend_userid: in asking_ while under way and
 * in asked_ after success. asked_ is told when a first page is asked and when one replaces the
 * rows. The default constructor fetches from the gateway with the current search text; the other
 * uses any given fetch.
 */
#include "friends/add/FriendSearch.h"

#include "net/Services.h"

namespace zt {

FriendSearch::FriendSearch()
    : FriendSearch(Fetch([](const std::string& keyinfo, int page, List::Reply reply) {
          // Each page asks for pageSize (15) records and reads the rows from the reply's userList.
          return List::sendPage(
              callFor(keyinfo), page, pageSize, &FriendListReply::fromReply,
              [](const FriendListReply& record) { return recordsFromList<FriendModel>(record.userList); },
              std::move(reply));
      })) {}

FriendSearch::FriendSearch(Fetch fetch) : fetch_(std::move(fetch)), list_(pageSize) {
    // The page number moves on with every answered page, also an empty one.
    list_.setAfterEmptyPage(List::AfterEmptyPage::askNext);
    // The list lives and dies with this object, so it may call back into it.
    list_.setFetch([this](int page, List::Reply reply) {
        // asked_ learns that a first page was asked before that page is fetched.
        if (page == 1) asked_.firstPageAsked();
        // Without a fetch, an empty GatewayTicket is returned and nothing is sent.
        return fetch_ ? fetch_(searchStr_, page, std::move(reply)) : GatewayTicket();
    });
    list_.setOnChange([this](const List::Change& change) {
        // Only a page that replaces the rows counts as a first page arriving; appended pages leave
        // the marks alone.
        if (change.rows == List::Rows::replaced) asked_.firstPageArrived();
        rebuild();
        // The handler is copied before the call, so it still runs to its end even if it replaces
        // onChange_.
        if (auto handler = onChange_) handler(change);
    });
}

GatewayCall FriendSearch::callFor(const std::string& keyinfo) {
    return GatewayCall(services::fuzzyqueryuser).value("keyinfo", keyinfo).refusal(Refusal::messageThenDesc);
}

GatewayCall FriendSearch::requestCall(const std::string& userId, const FriendModel& record) {
    return GatewayCall(services::friendrequest)
        .value("userid", userId)
        .value("friend_userid", record.friend_userid)
        .refusal(Refusal::messageThenDesc);
}

bool FriendSearch::search(const std::string& text) {
    // A refused empty text leaves searchStr_ as it was, so later pull-downs still search the
    // previous text.
    if (text.empty()) return false;
    searchStr_ = text;
    return reload();
}

bool FriendSearch::reload() {
    if (searchStr_.empty()) return false;
    list_.reload();
    return true;
}

bool FriendSearch::loadMore() {
    if (searchStr_.empty()) return false;
    list_.loadMore();
    return true;
}

const FriendModel* FriendSearch::at(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size() ? &shown_[static_cast<std::size_t>(row)] : nullptr;
}

void FriendSearch::setIndexPath(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < shown_.size()) {
        // The section is always 0, since the results form one section.
        shown_[static_cast<std::size_t>(row)].indexPath = FriendModel::IndexPath{0, row};
    }
}

bool FriendSearch::isSelf(const FriendModel& record, const std::string& userId) {
    // A record without friend_userid is never the user himself.
    return record.friend_userid.has_value() && *record.friend_userid == userId;
}

bool FriendSearch::canAsk(const FriendModel& record, const std::string& userId) const {
    const std::string key = keyOf(record);
    // A record without an id cannot be asked: there is nothing to send, and it would share the
    // empty key with every other record that lacks an id.
    return !key.empty() && !isSelf(record, userId) && !asking_.contains(key) && !asked_.find(key);
}

bool FriendSearch::asking(const FriendModel& record) const { return asking_.contains(keyOf(record)); }

void FriendSearch::requestSent(const FriendModel& record) {
    asking_.insert(keyOf(record));
    rebuild();
}

void FriendSearch::requestEnded(const FriendModel& record, bool succeeded) {
    asking_.erase(keyOf(record));
    // A failed request only clears asking_, so the row offers "添加好友" again.
    if (succeeded) asked_.mark(keyOf(record), true);
    rebuild();
}

void FriendSearch::rebuild() {
    shown_ = list_.rows();
    for (auto& row : shown_) row.type = asked_.find(keyOf(row)) ? askedType : notAskedType;
}

}  // namespace zt
