#pragma once
// The user search of "添加好友" without views: "morve.app.api.fuzzyqueryuser" with the accepted
// search text under "keyinfo", 15 results a page (rows under "userList"), and the friend requests
// sent from the results ("morve.app.api.friendrequest").
//
// - A search text of length 0 is refused; any other is taken as typed (blanks too) and asks for
//   page 1; pull-downs and pull-ups search with the last accepted text.
// - Every result's `type` is "0", or "1" once a friend request to that user succeeded: found by
//   "friend_userid", never by row. A new first page that was asked after the request shows "0"
//   again.
// - The user himself cannot be asked; a user takes one request at a time.

#include "friends/RowMarks.h"
#include "net/FriendListReply.h"
#include "net/FriendModel.h"
#include "net/PagedList.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zt {

class FriendSearch {
public:
    static constexpr int pageSize = 15;
    static constexpr const char* notAskedType = "0";
    static constexpr const char* askedType = "1";
    using List = PagedList<FriendModel>;
    using Fetch = std::function<GatewayTicket(const std::string& keyinfo, int page, List::Reply reply)>;

    // A search that asks the gateway.
    FriendSearch();
    // A search whose pages come from `fetch` (tests).
    explicit FriendSearch(Fetch fetch);
    FriendSearch(const FriendSearch&) = delete;
    FriendSearch& operator=(const FriendSearch&) = delete;

    static GatewayCall callFor(const std::string& keyinfo);
    static GatewayCall requestCall(const std::string& userId, const FriendModel& record);

    void setOnChange(std::function<void(const List::Change&)> onChange) { onChange_ = std::move(onChange); }

    // Takes a new search text and asks for its first page; false (nothing sent) for an empty text.
    bool search(const std::string& text);
    // The pull-down: page 1 of the last accepted text; false when there is none yet.
    bool reload();
    // The pull-up; false when there is no search yet.
    bool loadMore();
    bool loading() const { return list_.loading(); }
    const std::string& searchStr() const { return searchStr_; }
    int pageIndex() const { return list_.nextPage(); }

    const std::vector<FriendModel>& rows() const { return shown_; }
    const FriendModel* at(int row) const;
    void setIndexPath(int row);

    // Whether a friend request to the record may go out now for the user `userId`.
    static bool isSelf(const FriendModel& record, const std::string& userId);
    bool canAsk(const FriendModel& record, const std::string& userId) const;
    bool asking(const FriendModel& record) const;
    void requestSent(const FriendModel& record);
    // The request's outcome: asked (type "1") when it succeeded.
    void requestEnded(const FriendModel& record, bool succeeded);

private:
    void rebuild();
    static std::string keyOf(const FriendModel& record) { return record.friend_userid.value_or(""); }

    Fetch fetch_;
    List list_;
    std::function<void(const List::Change&)> onChange_;
    std::string searchStr_;
    std::vector<FriendModel> shown_;
    RowMarks<bool> asked_;
    std::set<std::string> asking_;
};

}  // namespace zt
