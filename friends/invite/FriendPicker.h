#pragma once
// The rows and toggles of the friend picker, without views (ZhuliFriendViewController wires it to
// its table, its refresh controls and its "发送" button).
//
// - The friends come from "morve.app.api.myfriendslist" (rows under "friendsList"), 30 a page,
//   through the one paged list: a page 1 replaces the rows (also when it is empty), so a pull-down
//   turns every toggle off; a later page adds its rows.
// - A toggle belongs to its friend, found by his id: a toggle that reports after the rows moved or
//   were replaced marks that friend, or nobody, never the row now at its old place.
// - The invitation goes to the marked friends in row order, each once, their ids joined by ";".

#include "net/FriendModel.h"
#include "net/FriendListReply.h"
#include "net/PagedList.h"

#include <functional>
#include <string>
#include <vector>

namespace zt {

class FriendPicker {
public:
    static constexpr int pageSize = 30;
    using List = PagedList<FriendModel>;
    using Fetch = List::Fetch;

    // Rows asked of the gateway for the user that `userId` names when a request goes out.
    explicit FriendPicker(std::function<std::string()> userId);
    // Rows that come from `fetch` (tests).
    explicit FriendPicker(Fetch fetch);
    FriendPicker(const FriendPicker&) = delete;
    FriendPicker& operator=(const FriendPicker&) = delete;

    // The friends-list request before its page fields are added.
    static GatewayCall listCall(const std::string& userId);
    // The rows of a reply, each not marked until the reply says otherwise.
    static std::vector<FriendModel> rowsOf(const FriendListReply& reply);
    // The invitation of the marked friends (ids already joined) to help on the project.
    static GatewayCall inviteCall(const std::string& inviterId, const std::string& joinedIds,
                                  const std::string& projectId);
    static std::string joinIds(const std::vector<std::string>& ids);

    void setOnChange(std::function<void(const List::Change&)> onChange) { onChange_ = std::move(onChange); }
    void reload() { list_.reload(); }
    void loadMore() { list_.loadMore(); }
    bool loading() const { return list_.loading(); }

    const std::vector<FriendModel>& datalist() const { return datalist_; }
    // Remembers in the shown record the place of the row that shows it.
    void setIndexPath(std::size_t row, int section);
    // Marks or unmarks the friend of `record` (by his id); false when no row holds him any more.
    bool setPicked(const FriendModel& record, bool picked);
    bool isPicked(const FriendModel& record) const { return record.helpType == std::optional<std::string>("1"); }
    // The ids of the marked friends, in row order, each once.
    std::vector<std::string> pickedIds() const;

private:
    void listChanged(const List::Change& change);

    List list_;
    std::vector<FriendModel> datalist_;
    std::function<void(const List::Change&)> onChange_;
};

}  // namespace zt
