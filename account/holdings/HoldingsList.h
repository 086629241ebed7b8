#pragma once
// The rows of the "我的众筹" list, paged (PagedList's rules: pages from 1, one request at a time,
// a pull-down starts the pages again whatever its outcome, an empty page 1 empties the list, the
// page advances only on rows, failures keep the rows), and
// tied to one user: the holdings of whoever was logged in when they were asked for.
//
// setUser() names the user whose holdings the list holds. Another user (or none, after a log-out)
// drops the rows and the page, and forgets the request in flight, so that a late reply meant for
// the earlier user is never shown to the next one. Without a user nothing is asked for.
//
// Main thread only.

#include "account/holdings/MyChipsModel.h"
#include "net/PagedList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class HoldingsList {
public:
    using List = PagedList<MyChipsModel>;
    using Change = List::Change;
    static constexpr int pageSize = 30;

    // Sets up the fetching of the user's pages on a new list.
    using Connect = std::function<void(List& list, const std::string& userId)>;

    // The gateway's "morve.app.api.q7mychips" by default.
    explicit HoldingsList(Connect connect = gateway());
    HoldingsList(const HoldingsList&) = delete;
    HoldingsList& operator=(const HoldingsList&) = delete;

    // "businessid" and "user_id" beside the page, unsigned.
    static Connect gateway();

    // True when the user changed, and with it the rows (now none).
    bool setUser(std::optional<std::string> userId);
    const std::optional<std::string>& user() const { return user_; }

    void setOnChange(std::function<void(const Change&)> onChange);

    // Page 1, and the next page; nothing without a user.
    void reload();
    void loadMore();

    const std::vector<MyChipsModel>& rows() const { return list_->rows(); }
    // The page a pull-up asks for: 1 before any page brought rows.
    int pageIndex() const { return list_->nextPage(); }
    bool loading() const { return list_->loading(); }
    bool noMoreData() const { return list_->noMoreData(); }

private:
    void makeList();

    Connect connect_;
    std::function<void(const Change&)> onChange_;
    std::optional<std::string> user_;
    std::unique_ptr<List> list_;
};

}  // namespace zt
