#pragma once
// The reuse queues of a table's or a collection's cells, by reuse identifier. A cell that leaves the
// screen is kept for its identifier (a cell without one is dropped) and handed out again prepared for
// reuse. A data source that makes a new cell for every row never takes cells back, so each queue
// keeps only about a screenful.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

template <typename Cell>
class CellRecycler {
public:
    static constexpr std::size_t kMinimumQueue = 8;

    // Keeps `cell` for its identifier while the queue is shorter than a screenful of `onScreen` cells.
    void keep(const std::shared_ptr<Cell>& cell, std::size_t onScreen) {
        const auto& id = cell->reuseIdentifier();
        if (!id) return;
        auto& queue = queues_[*id];
        if (queue.size() < std::max(kMinimumQueue, onScreen + 2)) queue.push_back(cell);
    }

    // A kept cell with this identifier, prepared for reuse; none when the queue is empty.
    std::shared_ptr<Cell> take(const std::string& identifier) {
        auto it = queues_.find(identifier);
        if (it == queues_.end() || it->second.empty()) return nullptr;
        auto cell = std::move(it->second.back());
        it->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }

private:
    std::unordered_map<std::string, std::vector<std::shared_ptr<Cell>>> queues_;
};

}  // namespace ui
