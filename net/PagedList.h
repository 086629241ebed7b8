#pragma once
// The rows of a paged list and the paging rules every paged list follows (no views here: a screen
// wires it to its table and its refresh controls).
//
//     list_.fetchFromGateway(
//         [] { return GatewayCall(services::chiphome).refusal(Refusal::message); },
//         &URLDeal::getCrowdListWithJsonInfo,
//         [](const CrowdListModel& reply) { return recordsFromList<ChipRow>(reply.result); });
//     list_.setOnChange([weak](const PagedList<ChipRow>::Change& change) {
//         auto self = weak.lock();
//         if (!self) return;
//         if (change.rows != PagedList<ChipRow>::Rows::unchanged) self->table->reloadData();
//         if (change.endHeader) self->header->endRefreshing();
//         if (change.endFooter) change.noMoreData ? self->footer->endRefreshingWithNoMoreData()
//                                                 : self->footer->endRefreshing();
//         if (change.failed) self->toast(change.refusal.value_or("网络连接失败！"));
//     });
//     list_.reload();                      // the header's pull-down, and the first load
//     list_.loadMore();                    // the footer's pull-up
//
// The rules:
// - Pages are numbered from 1; with fetchFromGateway the page travels as decimal text in
//   "pageStart", beside the screen's "pageSize".
// - A pull-down starts the numbering again as it goes out, whatever becomes of it: after one that
//   was refused or not answered, the next pull-up asks for page 1, whose rows then replace the
//   rows still shown rather than go under them.
// - One request at a time. A pull-down supersedes whatever is in flight (a pull-up's reply that
//   comes after it is stale and dropped); a pull-up while a request is in flight is ignored.
// - Every request carries the page it asked for and a generation; only the reply of the request
//   in flight counts.
// - A page 1 that arrives (asked by a pull-down or a pull-up) replaces the rows, also when it is
//   empty. A later page with rows is appended, and only then does the page number advance.
// - An empty page changes nothing but is no end marker: the next pull-up asks the gateway again,
//   for the same page (the default) or, for a list whose page number moves on with every reply,
//   the page after it (AfterEmptyPage::askNext). An empty page 1 empties the list.
// - A refusal or a transport failure leaves the rows and the page number as the request found
//   them (for a pull-down: back at the start).
// - Each current reply ends the footer's refreshing, and the header's when it answered a pull-down.
//
// Main thread only, like the screens.

#include "net/GatewayCall.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt {

template <class Row>
class PagedList {
public:
    enum class Rows { unchanged, replaced, appended };
    // What a pull-up after an empty page asks for.
    enum class AfterEmptyPage { askSame, askNext };

    // What a reply changed, for the owner to show.
    struct Change {
        Rows rows = Rows::unchanged;
        std::size_t firstNewRow = 0;   // appended: the index of the first new row
        bool endHeader = false;        // the header's refreshing ends
        bool endFooter = false;        // the footer's refreshing ends
        bool noMoreData = false;       // the last page that came was empty
        bool failed = false;           // refused or not answered
        std::optional<std::string> refusal;  // failed by a refusal: its message
    };

private:
    struct Core;

public:
    // What the request of one page reports back; calls on a stale request do nothing.
    class Reply {
    public:
        Reply(std::weak_ptr<Core> core, int page, std::uint64_t generation)
            : core_(std::move(core)), page_(page), generation_(generation) {}

        void rows(std::vector<Row> rows) const { report(Outcome{std::move(rows), false, std::nullopt}); }
        void refused(std::string message) const { report(Outcome{{}, true, std::move(message)}); }
        void failed() const { report(Outcome{{}, true, std::nullopt}); }

        int page() const { return page_; }
        std::uint64_t generation() const { return generation_; }

        struct Outcome {
            std::vector<Row> rows;
            bool failed;
            std::optional<std::string> refusal;
        };

    private:
        void report(Outcome outcome) const {
            if (auto core = core_.lock()) core->answer(page_, generation_, std::move(outcome));
        }

        std::weak_ptr<Core> core_;
        int page_;
        std::uint64_t generation_;
    };

    // Asks for one page; the answer goes to `reply`. The ticket lets a pull-down cancel the request
    // it supersedes.
    using Fetch = std::function<GatewayTicket(int page, Reply reply)>;

    explicit PagedList(int pageSize = 15) : core_(std::make_shared<Core>()) { core_->pageSize = pageSize; }
    PagedList(const PagedList&) = delete;
    PagedList& operator=(const PagedList&) = delete;

    // Where the changes go (see Change).
    void setOnChange(std::function<void(const Change&)> onChange) { core_->onChange = std::move(onChange); }

    void setFetch(Fetch fetch) { core_->fetch = std::move(fetch); }

    void setAfterEmptyPage(AfterEmptyPage rule) { core_->afterEmpty = rule; }

    // Pages from the gateway: the screen's call for the list (service, its own values and its
    // refusal rule), to which "pageStart" and "pageSize" are added, the reply's mapper, and the rows
    // in a reply.
    template <class Mapper, class RowsOf>
    void fetchFromGateway(std::function<GatewayCall()> call, Mapper mapper, RowsOf rowsOf) {
        const int pageSize = core_->pageSize;
        setFetch([call = std::move(call), mapper, rowsOf = std::move(rowsOf), pageSize](int page, Reply reply) {
            return sendPage(call(), page, pageSize, mapper, rowsOf, std::move(reply));
        });
    }

    // One page of the call, answered to `reply`: for a fetch of its own (one that also notes what
    // it asked, or whose call depends on more than the page).
    template <class Mapper, class RowsOf>
    static GatewayTicket sendPage(GatewayCall call, int page, int pageSize, Mapper mapper, RowsOf rowsOf,
                                  Reply reply) {
        using Record = detail::MappedRecord<Mapper>;
        return call.value("pageStart", std::to_string(page))
            .value("pageSize", std::to_string(pageSize))
            .send(
                mapper, [reply, rowsOf = std::move(rowsOf)](const Record& record) { reply.rows(rowsOf(record)); },
                [reply](const Record&, const std::string& message) { reply.refused(message); },
                [reply](const GatewayError&) { reply.failed(); });
    }

    // The pull-down: page 1, superseding anything in flight; the numbering starts again.
    void reload() { core_->reload(); }
    // The pull-up: the next page, unless a request is in flight.
    void loadMore() { core_->loadMore(); }

    const std::vector<Row>& rows() const { return core_->rows; }
    // The last page that brought rows since the last pull-down went out; 0 before any.
    int page() const { return core_->page; }
    // The page the next pull-up asks for.
    int nextPage() const { return core_->nextPage(); }
    int pageSize() const { return core_->pageSize; }
    bool loading() const { return core_->inFlight.has_value(); }
    bool noMoreData() const { return core_->noMoreData; }

private:
    struct InFlight {
        int page;
        std::uint64_t generation;
        bool pullDown;
    };

    struct Core : std::enable_shared_from_this<Core> {
        std::vector<Row> rows;
        int page = 0;
        int answered = 0;  // the last page answered since the last pull-down, with rows or empty
        int pageSize = 15;
        bool noMoreData = false;
        AfterEmptyPage afterEmpty = AfterEmptyPage::askSame;
        std::uint64_t generation = 0;
        std::optional<InFlight> inFlight;
        GatewayTicket ticket;
        Fetch fetch;
        std::function<void(const Change&)> onChange;

        void request(int wanted, bool pullDown) {
            ticket.cancel();  // superseded before the next request goes out
            const std::uint64_t current = ++generation;
            inFlight = InFlight{wanted, current, pullDown};
            if (!fetch) return;
            GatewayTicket sent = fetch(wanted, Reply(this->weak_from_this(), wanted, current));
            // A fetch may have answered at once, and its answer may have asked again.
            if (inFlight && inFlight->generation == current) ticket = std::move(sent);
        }

        void reload() {
            page = 0;
            answered = 0;
            request(1, true);
        }

        int nextPage() const { return (afterEmpty == AfterEmptyPage::askNext ? std::max(page, answered) : page) + 1; }

        void loadMore() {
            if (!inFlight) request(nextPage(), false);
        }

        void answer(int answered, std::uint64_t from, typename Reply::Outcome outcome) {
            if (!inFlight || inFlight->generation != from || inFlight->page != answered) return;  // stale
            const bool pullDown = inFlight->pullDown;
            inFlight.reset();
            Change change;
            change.endHeader = pullDown;
            change.endFooter = true;
            if (outcome.failed) {
                change.failed = true;
                change.refusal = std::move(outcome.refusal);
            } else if (answered == 1) {
                rows = std::move(outcome.rows);
                page = rows.empty() ? 0 : 1;
                this->answered = 1;
                noMoreData = rows.empty();
                change.rows = Rows::replaced;
            } else if (outcome.rows.empty()) {
                this->answered = answered;
                noMoreData = true;
            } else {
                change.rows = Rows::appended;
                change.firstNewRow = rows.size();
                for (auto& row : outcome.rows) rows.push_back(std::move(row));
                page = answered;
                this->answered = answered;
                noMoreData = false;
            }
            change.noMoreData = noMoreData;
            tell(change);
        }

        void tell(const Change& change) {
            // A copy: the owner may replace its handler, or ask again, while it runs.
            if (auto handler = onChange) handler(change);
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace zt
