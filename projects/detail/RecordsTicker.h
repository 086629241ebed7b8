#pragma once
// The row the support-record ticker highlights, apart from its timer. Each tick moves one row on;
// with three records or fewer it highlights nothing; past the last row it wraps to row 0. A
// restart (the records came again) begins from row 0, so the first tick highlights row 1, also
// when the list has shrunk meanwhile.

#include <cstddef>
#include <optional>

namespace zt {

class RecordsTicker {
public:
    // Fewer records than this fit the panel without moving.
    static constexpr std::size_t minimumRows = 4;

    int row() const { return i_; }
    void restart() { i_ = 0; }
    // The row to highlight now, for a list of `count` records.
    std::optional<int> tick(std::size_t count);

private:
    int i_ = 0;
};

}  // namespace zt
