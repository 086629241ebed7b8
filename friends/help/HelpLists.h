#pragma once
// The three guarantee lists of the "亲友助力" tab and what a confirmation does to them, without
// views (the tab wires it to its tables and refresh controls).
//
// - Segment 0 "我要支持" asks "morve.app.api.guaranteereqlist" (rows under "guaranteeReqList"),
//   1 "我已支持" "morve.app.api.myguaranteelist" and 2 "支持我的" "morve.app.api.guaranteemelist"
//   (rows under "result"); 30 rows a page. Each segment is a paged list of its own, so a reply only
//   ever changes the segment and the page it was asked for, and its change names that segment.
// - A refusal is told by the reply's "message" (else the usual refusal text).
// - Confirming: a guarantee whose confirmation is under way, or that was confirmed, is not sent
//   again; one without an id cannot be confirmed (and holds up no other). A confirmed guarantee
//   leaves segment 0, also when a reload sent before the confirmation still lists it, and shows at
//   the top of segment 1 once, however often segment 1 lists it too, until the next page 1 of
//   segment 1 shows the gateway's own order.
// - Everything follows one user: reset() forgets the rows, the pages and the confirmations.

#include "friends/help/HelpModel.h"
#include "net/PagedList.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt {

class HelpLists {
public:
    static constexpr int segmentCount = 3;
    static constexpr int pageSize = 30;
    // A refused page whose reply says nothing.
    static constexpr const char* refusedPageMessage = "网络连接失败！";
    using List = PagedList<HelpModel>;
    using OnChange = std::function<void(int segment, const List::Change& change)>;
    // The request of a segment before its page fields are added (service, business id, user id).
    using MakeCall = std::function<GatewayCall(int segment)>;

    // Lists that ask the gateway, for the user that `userId` names when a request goes out.
    explicit HelpLists(std::function<std::string()> userId);
    // Lists whose pages come from `fetch` (tests).
    using Fetch = std::function<GatewayTicket(int segment, int page, List::Reply reply)>;
    explicit HelpLists(Fetch fetch);
    HelpLists(const HelpLists&) = delete;
    HelpLists& operator=(const HelpLists&) = delete;

    // The gateway request of a segment as the lists send it (without "pageStart"/"pageSize").
    static GatewayCall callFor(int segment, const std::string& userId);
    // The rows a reply brings for a segment.
    static std::vector<HelpModel> rowsOf(int segment, const HelpListReply& reply);

    void setOnChange(OnChange onChange) { onChange_ = std::move(onChange); }

    // The pull-down (page 1) and the pull-up (the next page) of a segment.
    void reload(int segment);
    void loadMore(int segment);
    bool loading(int segment) const;
    int page(int segment) const;

    // The rows a segment shows.
    const std::vector<HelpModel>& rows(int segment) const;
    // Remembers in a shown record the place of the row that shows it.
    void setIndexPath(int segment, const ui::IndexPath& indexPath);

    // Whether a tap on a guarantee may send its confirmation now.
    bool canConfirm(const HelpModel& record) const;
    // The confirmation of `record` went out; until it ends, canConfirm is false for it.
    void confirmationSent(const HelpModel& record);
    // The gateway confirmed `record` (the record as it was when sent). Nothing more when it was
    // confirmed already.
    void confirmed(const HelpModel& record);
    // The confirmation was refused or not answered: the guarantee may be tapped again.
    void confirmationEnded(const HelpModel& record);

    // Forgets everything (another user); replies to earlier requests are dropped.
    void reset();

private:
    void build();
    void rebuild(int segment);
    static std::string key(const HelpModel& record) { return record.id.value_or(""); }

    Fetch fetch_;
    OnChange onChange_;
    std::array<std::unique_ptr<List>, segmentCount> lists_;
    std::array<std::vector<HelpModel>, segmentCount> shown_;
    std::set<std::string> sending_;
    std::set<std::string> confirmedIds_;
    std::vector<HelpModel> confirmedRows_;  // newest first
};

}  // namespace zt
