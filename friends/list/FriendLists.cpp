#include "friends/list/FriendLists.h"

#include "net/Services.h"

namespace zt {

FriendLists::FriendLists(std::function<std::string()> userId)
    : FriendLists(Fetch([userId = std::move(userId)](Kind kind, int page, List::Reply reply) {
          return List::sendPage(
              callFor(kind, userId ? userId() : std::string()), page, pageSize, &FriendListReply::fromReply,
              [kind](const FriendListReply& record) { return rowsOf(kind, record); }, std::move(reply));
      })) {}

FriendLists::FriendLists(Fetch fetch) : fetch_(std::move(fetch)) { build(); }

GatewayCall FriendLists::callFor(Kind kind, const std::string& userId) {
    return GatewayCall(kind == Kind::friends ? services::myfriendslist : services::queryfriendreqlist)
        .value("userid", userId);
}

std::vector<FriendModel> FriendLists::rowsOf(Kind kind, const FriendListReply& reply) {
    return recordsFromList<FriendModel>(kind == Kind::friends ? reply.friendsList : reply.requestList);
}

void FriendLists::build() {
    for (Kind kind : {Kind::friends, Kind::requests}) {
        auto list = std::make_unique<List>(pageSize);
        // The page number moves on with every answered page, also an empty one.
        list->setAfterEmptyPage(List::AfterEmptyPage::askNext);
        list->setFetch([this, kind](int page, List::Reply reply) {
            if (page == 1) kind == Kind::friends ? friendMarks_.firstPageAsked() : requestMarks_.firstPageAsked();
            return fetch_ ? fetch_(kind, page, std::move(reply)) : GatewayTicket();
        });
        // The lists live and die with this object, so they may call back into it.
        list->setOnChange([this, kind](const List::Change& change) {
            if (change.rows == List::Rows::replaced) {
                kind == Kind::friends ? friendMarks_.firstPageArrived() : requestMarks_.firstPageArrived();
            }
            rebuild(kind);
            if (auto handler = onChange_) handler(kind, change);
        });
        lists_[index(kind)] = std::move(list);
        shown_[index(kind)].clear();
    }
}

void FriendLists::reset() {
    acting_.clear();
    friendMarks_.clear();
    requestMarks_.clear();
    build();
}

void FriendLists::reload(Kind kind) { lists_[index(kind)]->reload(); }

void FriendLists::loadMore(Kind kind) { lists_[index(kind)]->loadMore(); }

bool FriendLists::loading(Kind kind) const { return lists_[index(kind)]->loading(); }

int FriendLists::pageIndex(Kind kind) const { return lists_[index(kind)]->nextPage(); }

const std::vector<FriendModel>& FriendLists::rows(Kind kind) const { return shown_[index(kind)]; }

const FriendModel* FriendLists::at(Kind kind, int row) const {
    const auto& shown = shown_[index(kind)];
    return row >= 0 && static_cast<std::size_t>(row) < shown.size() ? &shown[static_cast<std::size_t>(row)] : nullptr;
}

void FriendLists::setIndexPath(Kind kind, int row) {
    auto& shown = shown_[index(kind)];
    if (row >= 0 && static_cast<std::size_t>(row) < shown.size()) {
        shown[static_cast<std::size_t>(row)].indexPath = FriendModel::IndexPath{0, row};
    }
}

std::string FriendLists::keyOf(Kind kind, const FriendModel& record) {
    return kind == Kind::friends ? record.friend_userid.value_or("") : record.requestid.value_or("");
}

namespace {
std::string actionKey(FriendLists::Kind kind, const std::string& key) {
    return (kind == FriendLists::Kind::friends ? "friend:" : "request:") + key;
}
}  // namespace

bool FriendLists::canAct(Kind kind, const FriendModel& record) const {
    const std::string key = keyOf(kind, record);
    return !key.empty() && !acting_.contains(actionKey(kind, key));
}

void FriendLists::actionSent(Kind kind, const FriendModel& record) {
    acting_.insert(actionKey(kind, keyOf(kind, record)));
}

void FriendLists::actionEnded(Kind kind, const FriendModel& record) {
    acting_.erase(actionKey(kind, keyOf(kind, record)));
}

void FriendLists::friendDeleted(const FriendModel& friendRecord) {
    actionEnded(Kind::friends, friendRecord);
    friendMarks_.mark(keyOf(Kind::friends, friendRecord), std::nullopt);
    rebuild(Kind::friends);
}

void FriendLists::requestAgreed(const FriendModel& request) {
    actionEnded(Kind::requests, request);
    requestMarks_.mark(keyOf(Kind::requests, request), std::nullopt);
    FriendModel added = request;
    added.indexPath.reset();
    friendMarks_.mark(keyOf(Kind::friends, request), std::move(added));
    rebuild(Kind::requests);
    rebuild(Kind::friends);
}

void FriendLists::requestRefused(const FriendModel& request) {
    actionEnded(Kind::requests, request);
    const std::string key = keyOf(Kind::requests, request);
    // A request taken out meanwhile stays out.
    if (const auto* mark = requestMarks_.find(key); mark && !*mark) return;
    requestMarks_.mark(key, std::string(ignoredStatus));
    rebuild(Kind::requests);
}

void FriendLists::requestDeleted(const FriendModel& request) {
    actionEnded(Kind::requests, request);
    requestMarks_.mark(keyOf(Kind::requests, request), std::nullopt);
    rebuild(Kind::requests);
}

void FriendLists::rebuild(Kind kind) {
    auto& shown = shown_[index(kind)];
    const auto& paged = lists_[index(kind)]->rows();
    shown.clear();
    if (kind == Kind::friends) {
        for (const auto& [key, added] : friendMarks_.newestFirst()) {
            if (*added) shown.push_back(**added);
        }
        for (const auto& row : paged) {
            if (!friendMarks_.find(keyOf(kind, row))) shown.push_back(row);
        }
        return;
    }
    for (const auto& row : paged) {
        const auto* mark = requestMarks_.find(keyOf(kind, row));
        if (!mark) {
            shown.push_back(row);
        } else if (*mark) {
            shown.push_back(row);
            shown.back().status = **mark;
        }
    }
}

}  // namespace zt
