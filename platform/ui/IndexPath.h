#pragma once
// The place of a row in a table (section, row) or of an item in a collection (section, item).
// Ordered by section, then row.

#include <compare>
#include <functional>

namespace ui {

struct IndexPath {
    int section = 0;
    int row = 0;

    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }
    static constexpr IndexPath forItem(int item, int section) { return {section, item}; }

    // The row under its collection name.
    constexpr int item() const { return row; }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace ui

template <>
struct std::hash<ui::IndexPath> {
    std::size_t operator()(const ui::IndexPath& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^ static_cast<unsigned>(p.row));
    }
};
