/*
 * Keeps one paged list of guarantees per segment, and for each a shown copy built from that list's
 * rows and the confirmations made here. Segment 0 asks guaranteereqlist, 1 asks myguaranteelist
 * and any other asks guaranteemelist, each with the user id read at fetch time. A confirmation
 * goes through confirmationSent and then either confirmed or confirmationEnded. confirmed removes
 * the record from segment 0 and pins it to the top of segment 1 until that segment's next first
 * page. reset discards the lists and the marks together and builds fresh lists.
 */
#include "friends/help/HelpLists.h"

#include "net/Services.h"

#include <algorithm>

namespace zt {

namespace {

bool validSegment(int segment) { return segment >= 0 && segment < HelpLists::segmentCount; }

}  // namespace

HelpLists::HelpLists(std::function<std::string()> userId)
    : HelpLists(Fetch([userId = std::move(userId)](int segment, int page, List::Reply reply) {
          return List::sendPage(
              callFor(segment, userId ? userId() : std::string()).refusal(Refusal::messageThenDesc, refusedPageMessage),
              page, pageSize, &HelpListReply::fromReply,
              [segment](const HelpListReply& record) { return rowsOf(segment, record); }, std::move(reply));
      })) {}

// The lists are built at construction, so every valid segment has a list before any reload.
HelpLists::HelpLists(Fetch fetch) : fetch_(std::move(fetch)) { build(); }

GatewayCall HelpLists::callFor(int segment, const std::string& userId) {
    switch (segment) {
    // Segment 1 sends the id under "userid_accept"; the others send it under "user_id".
    case 0: return GatewayCall(services::guaranteereqlist).value("user_id", userId);
    case 1:
        return GatewayCall(services::myguaranteelist).value("userid_accept", userId);
    // The default branch covers every segment other than 0 and 1, negatives included. The public
    // methods keep segments in range with validSegment.
    default: return GatewayCall(services::guaranteemelist).value("user_id", userId);
    }
}

std::vector<HelpModel> HelpLists::rowsOf(int segment, const HelpListReply& reply) {
    // Segment 0 reads its rows from guaranteeReqList; every other segment reads them from result.
    return recordsFromList<HelpModel>(segment == 0 ? reply.guaranteeReqList : reply.result);
}

void HelpLists::build() {
    for (int segment = 0; segment < segmentCount; ++segment) {
        auto list = std::make_unique<List>(pageSize);
        list->setFetch([this, segment](int page, List::Reply reply) {
            return fetch_ ? fetch_(segment, page, std::move(reply)) : GatewayTicket();
        });
        // The lists live and die with this object, so they may call back into it.
        list->setOnChange([this, segment](const List::Change& change) {
            // A page 1 of "我已支持" lists the confirmed guarantees in the gateway's order: they are
            // no longer kept at its top.
            if (segment == 1 && change.rows == List::Rows::replaced) confirmedRows_.clear();
            rebuild(segment);
            if (auto handler = onChange_) handler(segment, change);
        });
        // Replacing a list destroys the old one together with its callbacks. Clearing shown_ makes
        // rows() empty until a page arrives.
        lists_[static_cast<std::size_t>(segment)] = std::move(list);
        shown_[static_cast<std::size_t>(segment)].clear();
    }
}

void HelpLists::reset() {
    // The marks are cleared first, so the fresh lists show every row the gateway sends.
    sending_.clear();
    confirmedIds_.clear();
    confirmedRows_.clear();
    build();
}

void HelpLists::reload(int segment) {
    if (validSegment(segment)) lists_[static_cast<std::size_t>(segment)]->reload();
}

void HelpLists::loadMore(int segment) {
    if (validSegment(segment)) lists_[static_cast<std::size_t>(segment)]->loadMore();
}

bool HelpLists::loading(int segment) const {
    return validSegment(segment) && lists_[static_cast<std::size_t>(segment)]->loading();
}

int HelpLists::page(int segment) const {
    return validSegment(segment) ? lists_[static_cast<std::size_t>(segment)]->page() : 0;
}

const std::vector<HelpModel>& HelpLists::rows(int segment) const {
    static const std::vector<HelpModel> none;
    // A static empty vector keeps the returned reference valid for an out-of-range segment.
    return validSegment(segment) ? shown_[static_cast<std::size_t>(segment)] : none;
}

void HelpLists::setIndexPath(int segment, const ui::IndexPath& indexPath) {
    if (!validSegment(segment)) return;
    auto& shown = shown_[static_cast<std::size_t>(segment)];
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < shown.size()) {
        shown[static_cast<std::size_t>(indexPath.row)].indexPath = indexPath;
    }
}

void HelpLists::rebuild(int segment) {
    auto& shown = shown_[static_cast<std::size_t>(segment)];
    const auto& paged = lists_[static_cast<std::size_t>(segment)]->rows();
    shown.clear();
    if (segment == 0) {
        for (const auto& row : paged) {
            // Confirmed records are dropped from segment 0. With g2 confirmed, a page of g1, g2,
            // g3 shows g1 and g3.
            if (!confirmedIds_.contains(key(row))) shown.push_back(row);
        }
    } else if (segment == 1) {
        // Pinned rows come first, newest first because confirmed inserts at the front. Paged rows
        // follow, skipping ids already pinned. With g2 pinned and a page of g1, g2, the rows are
        // g2, g1.
        shown = confirmedRows_;
        std::set<std::string> pinned;
        for (const auto& row : confirmedRows_) pinned.insert(key(row));
        for (const auto& row : paged) {
            if (!pinned.contains(key(row))) shown.push_back(row);
        }
    } else {
        shown = paged;
    }
}

bool HelpLists::canConfirm(const HelpModel& record) const {
    // Without an id there is nothing to name in a confirmation.
    if (key(record).empty()) return false;
    return !sending_.contains(key(record)) && !confirmedIds_.contains(key(record));
}

void HelpLists::confirmationSent(const HelpModel& record) {
    if (!key(record).empty()) sending_.insert(key(record));
}

void HelpLists::confirmationEnded(const HelpModel& record) { sending_.erase(key(record)); }

void HelpLists::confirmed(const HelpModel& record) {
    if (key(record).empty()) return;
    sending_.erase(key(record));
    // A second confirmation of the same id returns here and adds no second pinned row; sending_
    // has been cleared either way.
    if (!confirmedIds_.insert(key(record)).second) return;
    HelpModel row = record;
    // The index path is dropped because the row's place in segment 1 differs from its place in
    // segment 0.
    row.indexPath.reset();
    confirmedRows_.insert(confirmedRows_.begin(), std::move(row));
    // Both copies are rebuilt, but onChange_ is not called here, so the caller has to refresh its
    // views itself.
    rebuild(0);
    rebuild(1);
}

}  // namespace zt
