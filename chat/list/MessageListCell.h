#pragma once
// A row of the conversation list: round head picture, red unread badge, the other party's name,
// the abstract of the latest message and its time. Labels are made at their first text.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class TableView;
}

namespace zt {

class MessageListCell : public ui::TableViewCell {
public:
    static constexpr const char* kIdentifier = "Cell";
    static constexpr double kRowHeight = 100;

    static std::shared_ptr<MessageListCell> cellWithTableView(ui::TableView& tableView);
    MessageListCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setChatObjectNameString(const std::string& text);
    void setAbstractString(const std::string& text);
    void setTimeString(const std::string& text);
    void setMessageNumString(const std::string& text);
    // Shows or hides the badge.
    void showOrHiddenCell(bool shows);

    std::shared_ptr<ui::ImageView> headerIVBtn;
    std::shared_ptr<ui::View> messageNumView;
    std::shared_ptr<ui::Label> messageNumLabel;
    std::string messageNumString;
    std::shared_ptr<ui::Label> chatObjectNameLabel;
    std::string chatObjectNameString;
    std::shared_ptr<ui::Label> abstractLabel;
    std::string abstractString;
    std::shared_ptr<ui::Label> timeLabel;
    std::string timeString;
    std::string picUrl;
    std::string userName;
    std::shared_ptr<ui::View> lineView;

private:
    static double screenWidth();
};

}  // namespace zt
