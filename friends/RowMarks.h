#pragma once
// What the user changed in the rows of a gateway list (a friend deleted or added, a request
// ignored or deleted, a user asked), kept by the record's identity until the gateway's own list
// shows it: a mark is forgotten when a first page arrives that was asked for after the mark was
// made. So a reload that went out before the change cannot bring the old row back, and one asked
// after it replaces the marks with the gateway's list.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zt {

template <class V>
class RowMarks {
public:
    void mark(const std::string& key, V value) { marks_[key] = Stamped{std::move(value), ++stamp_}; }

    const V* find(const std::string& key) const {
        auto it = marks_.find(key);
        return it == marks_.end() ? nullptr : &it->second.value;
    }

    // The marks, the newest first.
    std::vector<std::pair<std::string, const V*>> newestFirst() const {
        std::vector<std::pair<std::uint64_t, std::pair<std::string, const V*>>> stamped;
        for (const auto& [key, mark] : marks_) stamped.push_back({mark.stamp, {key, &mark.value}});
        std::sort(stamped.begin(), stamped.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::pair<std::string, const V*>> out;
        for (auto& s : stamped) out.push_back(std::move(s.second));
        return out;
    }

    // A first page was asked for: the marks made until now are in the gateway's answer to it.
    void firstPageAsked() { asked_ = stamp_; }
    // That first page arrived.
    void firstPageArrived() {
        std::erase_if(marks_, [this](const auto& entry) { return entry.second.stamp <= asked_; });
    }
    void clear() {
        marks_.clear();
        asked_ = stamp_;
    }

private:
    struct Stamped {
        V value;
        std::uint64_t stamp = 0;
    };
    std::map<std::string, Stamped> marks_;
    std::uint64_t stamp_ = 0;
    std::uint64_t asked_ = 0;
};

}  // namespace zt
