// The paging rules of every paged list, driven by hand through the replies of the pages it asks
// for, and once against a gateway on loopback.
#include "net/PagedList.h"

#include "net/CrowdListModel.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "net/support/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using List = zt::PagedList<std::string>;

// One step of a scenario: a pull, or the answer to the n-th request asked for (from 0).
struct Step {
    // pullDown and pullUp drive the list; page, refuse and fail answer an earlier request with
    // rows, a gateway refusal or a transport failure.
    enum Kind { pullDown, pullUp, page, refuse, fail } kind;
    // Index into the replies the fetch has handed out, in the order they were asked for; this is
    // not the page number.
    int request = 0;
    std::vector<std::string> rows = {};
};

// Short builders, so each case can list its steps on one line.
Step down() { return {Step::pullDown}; }
Step up() { return {Step::pullUp}; }
Step answer(int request, std::vector<std::string> rows) { return {Step::page, request, std::move(rows)}; }
Step refuse(int request) { return {Step::refuse, request}; }
Step fail(int request) { return {Step::fail, request}; }

// A change in short: rows "=" replaced, "+" appended, "." unchanged; then H (header ends),
// F (footer ends), N (no more data), and "!message" or "!" for a failure.
std::string brief(const List::Change& c) {
    std::string text = c.rows == List::Rows::replaced ? "=" : c.rows == List::Rows::appended ? "+" : ".";
    // An append also records the index of its first new row, so "+2F" means rows were added from
    // position 2 on.
    if (c.rows == List::Rows::appended) text += std::to_string(c.firstNewRow);
    if (c.endHeader) text += "H";
    if (c.endFooter) text += "F";
    if (c.noMoreData) text += "N";
    // A transport failure has no refusal text, so it reads as a bare "!".
    if (c.failed) text += "!" + c.refusal.value_or("");
    return text;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    // The page each fetch asked for, in order, read back from the replies.
    std::vector<int> pagesAsked;
    std::vector<std::string> rows;
    int page;
    int next;  // the page the next pull-up asks for
    std::vector<std::string> changes;
    // By default a pull-up after an empty page asks for that same page again; askNext moves on
    // past it.
    List::AfterEmptyPage afterEmpty = List::AfterEmptyPage::askSame;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PagedListScenario : public ::testing::TestWithParam<Case> {};

TEST_P(PagedListScenario, FollowsThePagingRules) {
    const Case& c = GetParam();
    List list(15);
    list.setAfterEmptyPage(c.afterEmpty);
    std::vector<List::Reply> asked;
    std::vector<std::string> changes;
    // The fetch answers nothing itself: it keeps each Reply so the steps can answer requests later
    // and in any order, including stale ones after newer ones.
    list.setFetch([&](int, List::Reply reply) {
        asked.push_back(reply);
        return zt::GatewayTicket{};
    });
    list.setOnChange([&](const List::Change& change) { changes.push_back(brief(change)); });

    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::pullDown: list.reload(); break;
        case Step::pullUp: list.loadMore(); break;
        // at() throws if a step names a request not yet asked for, so a wrong script fails instead
        // of reading past the vector.
        case Step::page: asked.at(static_cast<std::size_t>(step.request)).rows(step.rows); break;
        case Step::refuse: asked.at(static_cast<std::size_t>(step.request)).refused("服务繁忙"); break;
        case Step::fail: asked.at(static_cast<std::size_t>(step.request)).failed(); break;
        }
    }

    std::vector<int> pages;
    for (const auto& reply : asked) pages.push_back(reply.page());
    EXPECT_EQ(pages, c.pagesAsked);
    EXPECT_EQ(list.rows(), c.rows);
    EXPECT_EQ(list.page(), c.page);
    EXPECT_EQ(list.nextPage(), c.next);
    EXPECT_EQ(changes, c.changes);
}

// Worked case: the pull-down asks for page 1 and a, b replace the rows ("=HF"); a pull-up asks for
// page 2 and c is appended at row 2 ("+2F"). The list ends on page 3, and the next pull-up would
// ask for 4.
INSTANTIATE_TEST_SUITE_P(
    Rules, PagedListScenario,
    ::testing::Values(Case{"PagesAppendAndAdvance",
                           {down(), answer(0, {"a", "b"}), up(), answer(1, {"c"}), up(), answer(2, {"d"})},
                           {1, 2, 3},
                           {"a", "b", "c", "d"},
                           3,
                           4,
                           {"=HF", "+2F", "+3F"}},
                      Case{"PullDownMakesAPullUpInFlightStale",
                           {down(), answer(0, {"a"}), up(), down(), answer(2, {"x"}), answer(1, {"b"})},
                           {1, 2, 1},
                           {"x"},
                           1,
                           2,
                           {"=HF", "=HF"}},
                      Case{"PullUpWhileARequestIsInFlightIsIgnored",
                           {down(), up(), up(), answer(0, {"a"}), up(), up(), answer(1, {"b"})},
                           {1, 2},
                           {"a", "b"},
                           2,
                           3,
                           {"=HF", "+1F"}},
                      Case{"OnlyTheLatestPullDownCounts",
                           {down(), down(), answer(0, {"old"}), answer(1, {"new"})},
                           {1, 1},
                           {"new"},
                           1,
                           2,
                           {"=HF"}},
                      Case{"EmptyPageOneReplacesTheRows",
                           {down(), answer(0, {"a"}), down(), answer(1, {})},
                           {1, 1},
                           {},
                           0,
                           1,
                           {"=HF", "=HFN"}},
                      Case{"PullUpAfterAnEmptyPageAsksForTheSamePageAgain",
                           {down(), answer(0, {"a"}), up(), answer(1, {}), up(), answer(2, {}), up(), answer(3, {"b"})},
                           {1, 2, 2, 2},
                           {"a", "b"},
                           2,
                           3,
                           {"=HF", ".FN", ".FN", "+1F"}},
                      Case{"AListThatMovesOnAsksForThePageAfterAnEmptyOne",
                           {down(), answer(0, {"a"}), up(), answer(1, {}), up(), answer(2, {}), up(), answer(3, {"d"})},
                           {1, 2, 3, 4},
                           {"a", "d"},
                           4,
                           5,
                           {"=HF", ".FN", ".FN", "+1F"},
                           List::AfterEmptyPage::askNext},
                      Case{"AfterAnEmptyPageOneAListThatMovesOnAsksForPageTwo",
                           {down(), answer(0, {}), up(), answer(1, {"b"})},
                           {1, 2},
                           {"b"},
                           2,
                           3,
                           {"=HFN", "+0F"},
                           List::AfterEmptyPage::askNext},
                      Case{"RefusalKeepsTheRowsAndThePage",
                           {down(), answer(0, {"a"}), up(), refuse(1), up(), answer(2, {"b"})},
                           {1, 2, 2},
                           {"a", "b"},
                           2,
                           3,
                           {"=HF", ".F!服务繁忙", "+1F"}},
                      Case{"TransportFailureOfAPullDownKeepsTheRows",
                           {down(), answer(0, {"a"}), down(), fail(1)},
                           {1, 1},
                           {"a"},
                           0,
                           1,
                           {"=HF", ".HF!"}},
                      // A pull-down starts the pages again as it goes out: after one that fails,
                      // the pull-up asks for page 1, and its rows replace the rows still shown.
                      Case{"PullUpAfterAFailedPullDownAsksForPageOneAndReplacesTheRows",
                           {down(), answer(0, {"a"}), up(), answer(1, {"b"}), down(), fail(2), up(), answer(3, {"x"})},
                           {1, 2, 1, 1},
                           {"x"},
                           1,
                           2,
                           {"=HF", "+1F", ".HF!", "=F"}},
                      Case{"AfterARefusedPullDownAnEmptyPageOneEmptiesTheList",
                           {down(), answer(0, {"a"}), up(), answer(1, {"b"}), down(), refuse(2), up(), answer(3, {})},
                           {1, 2, 1, 1},
                           {},
                           0,
                           1,
                           {"=HF", "+1F", ".HF!服务繁忙", "=FN"}},
                      Case{"AListThatMovesOnAsksForPageOneAfterAFailedPullDown",
                           {down(), answer(0, {"a"}), up(), answer(1, {}), up(), answer(2, {"c"}), down(), fail(3),
                            up(), answer(4, {"x"}), up()},
                           {1, 2, 3, 1, 1, 2},
                           {"x"},
                           1,
                           2,
                           {"=HF", ".FN", "+1F", ".HF!", "=F"},
                           List::AfterEmptyPage::askNext},
                      Case{"FirstPullUpAsksForPageOne", {up(), answer(0, {"a"})}, {1}, {"a"}, 1, 2, {"=F"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The test passes when answering a reply after its list is destroyed does not touch the destroyed
// list.
TEST(PagedList, ReplyOutlivingItsListDoesNothing) {
    std::vector<List::Reply> asked;
    {
        List list;
        list.setFetch([&](int, List::Reply reply) {
            asked.push_back(reply);
            return zt::GatewayTicket{};
        });
        list.reload();
    }
    asked.at(0).rows({"a"});  // the screen and its list are gone: nothing to reach
}

TEST(PagedList, AnOwnerMayPullAgainFromItsHandler) {
    List list;
    std::vector<List::Reply> asked;
    // The fetch answers at once from inside the fetch call, so every change handler runs while
    // reload or loadMore is still on the stack.
    list.setFetch([&](int page, List::Reply reply) {
        // Answers at once, as a cached page would.
        asked.push_back(reply);
        reply.rows({"row " + std::to_string(page)});
        return zt::GatewayTicket{};
    });
    int pulls = 0;
    list.setOnChange([&](const List::Change&) {
        // The handler pulls again from inside itself twice: reload brings row 1, the two nested
        // loadMore calls bring rows 2 and 3, and the third change stops the loop.
        if (++pulls < 3) list.loadMore();
    });
    list.reload();
    EXPECT_EQ(list.rows(), (std::vector<std::string>{"row 1", "row 2", "row 3"}));
    // After nested pulls that were answered at once, the list must not be left marked as loading.
    EXPECT_FALSE(list.loading());
}

struct ChipRow {
    zt::Text projectId;
    // The field table maps the JSON key projectId onto the member, so recordsFromList can build
    // rows from the reply's result array.
    static std::span<const zt::RecordField<ChipRow>> fields() {
        static constexpr zt::RecordField<ChipRow> table[] = {zt::textField("projectId", &ChipRow::projectId)};
        return table;
    }
};

TEST(PagedList, PagesComeFromTheGatewayAsPageStartAndPageSize) {
    testsupport::ScriptedGateway gateway;
    gateway.answer([](const httplib::Request& req, httplib::Response& res) {
        const std::string page = testsupport::decodedField(req.get_param_value("pageStart"));
        nlohmann::json rows = nlohmann::json::array();
        // Page 3 comes back as an empty list with no end marker, which is the empty-page case.
        if (page != "3") rows = {{{"projectId", "P" + page + "a"}}, {{"projectId", "P" + page + "b"}}};
        res.set_content(nlohmann::json{{"status", "SUCCESS"}, {"result", rows}}.dump(), "application/json");
    });

    // 30 is the page size; the gateway must see it as pageSize on every request.
    zt::PagedList<ChipRow> list(30);
    // The first function builds each call, the second maps the JSON reply into a CrowdListModel,
    // and the third turns its result into rows.
    list.fetchFromGateway(
        [] { return zt::GatewayCall(zt::services::chiphome).value("businessid", "bus_1"); },
        &zt::URLDeal::getCrowdListWithJsonInfo,
        [](const zt::CrowdListModel& reply) { return zt::recordsFromList<ChipRow>(reply.result); });
    std::vector<bool> noMore;
    list.setOnChange([&](const zt::PagedList<ChipRow>::Change& change) { noMore.push_back(change.noMoreData); });

    list.reload();
    // Each pull is settled before the next one, because a pull-up while a request is still in
    // flight is ignored.
    gateway.settle(1);
    list.loadMore();
    gateway.settle(2);
    list.loadMore();
    gateway.settle(3);
    list.loadMore();  // no end marker: the empty page is asked for again
    gateway.settle(4);

    std::vector<std::string> ids;
    for (const auto& row : list.rows()) ids.push_back(row.projectId.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"P1a", "P1b", "P2a", "P2b"}));
    // Pages 1 and 2 carry rows, so there is more data; the empty page 3 and its repeat both report
    // no more data.
    EXPECT_EQ(noMore, (std::vector<bool>{false, false, true, true}));
    const auto received = gateway.received();
    ASSERT_EQ(received.size(), 4u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(testsupport::decodedField(received[i].get_param_value("pageStart")),
                  std::to_string(std::min<std::size_t>(i + 1, 3)));
        EXPECT_EQ(testsupport::decodedField(received[i].get_param_value("pageSize")), "30");
        EXPECT_EQ(received[i].get_param_value("d_service"), "morve.app.api.chiphome");
    }
}

TEST(PagedList, AReplyRefusedByTheGatewayCarriesTheMessageItsCallNames) {
    testsupport::ScriptedGateway gateway;
    int sent = 0;
    // With descThenMessage the refusal shows message_desc, and with message it shows message,
    // given the same FAIL reply.
    for (const auto& [rule, shown] : {std::pair{zt::Refusal::descThenMessage, "请稍后再试"},
                                     std::pair{zt::Refusal::message, "系统繁忙"}}) {
        gateway.reply({{"status", "FAIL"}, {"message", "系统繁忙"}, {"message_desc", "请稍后再试"}});
        zt::PagedList<ChipRow> list;
        list.fetchFromGateway([rule = rule] { return zt::GatewayCall(zt::services::chiphome).refusal(rule); },
                              &zt::URLDeal::getCrowdListWithJsonInfo,
                              [](const zt::CrowdListModel& reply) { return zt::recordsFromList<ChipRow>(reply.result); });
        std::optional<std::string> refusal;
        list.setOnChange([&](const zt::PagedList<ChipRow>::Change& change) { refusal = change.refusal; });
        list.reload();
        // settle takes the running total of requests across both rounds, because one gateway
        // serves both lists.
        gateway.settle(++sent);
        EXPECT_EQ(refusal, std::optional<std::string>(shown));
        // A refused first page adds no rows.
        EXPECT_TRUE(list.rows().empty());
    }
}

}  // namespace
