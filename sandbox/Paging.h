#pragma once
// The page a list request asks for: "pageStart" from 1 and "pageSize", both optional. Absent
// fields take the defaults; present ones must be whole numbers in range, or the request is refused.

#include "sandbox/Service.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sandbox {

struct Paging {
    static constexpr int kMaxStart = 100000;
    static constexpr int kMaxSize = 100;

    int start = 1;
    int size = 0;
    std::int64_t offset() const { return static_cast<std::int64_t>(start - 1) * size; }
};

std::optional<Paging> pagingOf(const ServiceRequest& request, int defaultSize);

// The reply for a page of rows with "hasMore" and "result". The statement asks for one row more
// than a page holds (LIMIT size + 1): that row is not sent, it only tells that more follow.
Json pageReply(Statement& rows, const Paging& page, const std::function<Json(Statement& row)>& record);

// The rule the page fields follow, for other whole-number fields (record ids): decimal digits
// only, in [lowest, highest]; nothing otherwise.
std::optional<int> wholeNumber(const std::string& text, int lowest, int highest);

}  // namespace sandbox
