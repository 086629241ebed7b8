#pragma once
// The two lists of the friends screen, without views: the friends ("morve.app.api.myfriendslist",
// rows under "friendsList") and the received friend requests ("morve.app.api.queryfriendreqlist",
// rows under "requestList"), 15 rows a page, and what the actions on their rows change.
//
// - Each list is a paged list of its own; a reply changes only the list it was asked for. Its
//   page number moves on with every page answered, with rows or empty, so a pull-up after an
//   empty page asks for the page after it.
// - Actions act on the record, found by its identity ("friend_userid" of a friend, "requestid" of a
//   request), never by a row index: deleting a friend removes him; agreeing puts the request's
//   sender at the top of the friends (once, whatever the friends list holds already) and takes the
//   request out; refusing marks it ignored ("5"); deleting a request takes it out. A change is
//   kept over reloads that were asked before it (RowMarks).
// - One action at a time per record: a record whose action is under way takes no second one.
// - Everything follows one user: reset() forgets the rows, the marks and the actions.

#include "friends/RowMarks.h"
#include "net/FriendListReply.h"
#include "net/FriendModel.h"
#include "net/PagedList.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zt {

class FriendLists {
public:
    static constexpr int pageSize = 15;
    static constexpr const char* ignoredStatus = "5";
    enum class Kind { friends = 0, requests = 1 };
    using List = PagedList<FriendModel>;
    using OnChange = std::function<void(Kind kind, const List::Change& change)>;
    using Fetch = std::function<GatewayTicket(Kind kind, int page, List::Reply reply)>;

    // Lists that ask the gateway for the user that `userId` names when a request goes out.
    explicit FriendLists(std::function<std::string()> userId);
    // Lists whose pages come from `fetch` (tests).
    explicit FriendLists(Fetch fetch);
    FriendLists(const FriendLists&) = delete;
    FriendLists& operator=(const FriendLists&) = delete;

    // A list's gateway request without its page fields.
    static GatewayCall callFor(Kind kind, const std::string& userId);
    static std::vector<FriendModel> rowsOf(Kind kind, const FriendListReply& reply);

    void setOnChange(OnChange onChange) { onChange_ = std::move(onChange); }

    void reload(Kind kind);
    void loadMore(Kind kind);
    bool loading(Kind kind) const;
    // The page the next pull-up asks for.
    int pageIndex(Kind kind) const;

    const std::vector<FriendModel>& rows(Kind kind) const;
    const std::vector<FriendModel>& friendList() const { return rows(Kind::friends); }
    const std::vector<FriendModel>& askFriendList() const { return rows(Kind::requests); }
    // The record shown at a row, if any.
    const FriendModel* at(Kind kind, int row) const;
    // Remembers in the record at `row` the place of the row that shows it.
    void setIndexPath(Kind kind, int row);

    // The identity an action goes by: "friend_userid" of a friend, "requestid" of a request.
    static std::string keyOf(Kind kind, const FriendModel& record);
    // Whether an action may start on the record now; actionSent() holds it until actionEnded().
    bool canAct(Kind kind, const FriendModel& record) const;
    void actionSent(Kind kind, const FriendModel& record);
    void actionEnded(Kind kind, const FriendModel& record);

    // The gateway's answers to the actions, each ending the record's action.
    void friendDeleted(const FriendModel& friendRecord);
    void requestAgreed(const FriendModel& request);
    void requestRefused(const FriendModel& request);
    void requestDeleted(const FriendModel& request);

    // Another user: everything is forgotten and replies to earlier requests are dropped.
    void reset();

private:
    void build();
    void rebuild(Kind kind);
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    Fetch fetch_;
    OnChange onChange_;
    std::array<std::unique_ptr<List>, 2> lists_;
    std::array<std::vector<FriendModel>, 2> shown_;
    // Friends by "friend_userid": a record added at the top, or none for a friend deleted.
    RowMarks<std::optional<FriendModel>> friendMarks_;
    // Requests by "requestid": the status they now have, or none for a request taken out.
    RowMarks<std::optional<std::string>> requestMarks_;
    std::set<std::string> acting_;  // keys of records whose action is under way, by kind
};

}  // namespace zt
