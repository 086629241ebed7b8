/*
 * Reads a list request's page fields and builds the page's reply. wholeNumber checks each field's
 * text, and pagingOf uses the defaults for absent fields. pageReply reads at most one row past the
 * page to tell whether more follow.
 */
#include "sandbox/Paging.h"

#include <charconv>
#include <string>

namespace sandbox {

std::optional<int> wholeNumber(const std::string& text, int lowest, int highest) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot read, so the end check refuses "12a". Text
    // too large for an int sets an error and is refused. A leading "+" or space fails, while "-3"
    // parses and is then refused when lowest is 1.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<Paging> pagingOf(const ServiceRequest& request, int defaultSize) {
    Paging page{.start = 1, .size = defaultSize};
    if (auto text = request.field("pageStart")) {
        auto n = wholeNumber(*text, 1, Paging::kMaxStart);
        if (!n) return std::nullopt;
        page.start = *n;
    }
    if (auto text = request.field("pageSize")) {
        auto n = wholeNumber(*text, 1, Paging::kMaxSize);
        if (!n) return std::nullopt;
        page.size = *n;
    }
    return page;
}

Json pageReply(Statement& rows, const Paging& page, const std::function<Json(Statement& row)>& record) {
    Json result = Json::array();
    bool more = false;
    while (rows.step()) {
        // The row after a full page is read but not sent: with size 20, the 21st row only sets
        // hasMore.
        if (static_cast<int>(result.size()) == page.size) {
            more = true;
            break;
        }
        result.push_back(record(rows));
    }
    Json reply = success("查询成功");
    reply["hasMore"] = more;
    reply["result"] = std::move(result);
    return reply;
}

}  // namespace sandbox
