#pragma once
// The time row between messages: its text label shows the time, centred, in small grey type.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace zt {

class ChatTimeCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 40;

    static std::shared_ptr<ChatTimeCell> make(std::string reuseIdentifier);

    explicit ChatTimeCell(std::string reuseIdentifier);
    ~ChatTimeCell() override;

    void layoutSubviews() override;
};

}  // namespace zt
