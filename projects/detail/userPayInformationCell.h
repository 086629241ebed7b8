#pragma once
// One support record in the detail's records panel: the supporter's phone, the time of the
// support and its number of shares ("%@", no unit). Made by the interface-file builder
// "userPayInformationCell" (registered here) with the outlets phoneLabel, dateLabel and
// numberLabel; every layout pass sets the three fonts to the system font of 16 on a 320-point-wide
// screen, 17 on a 375-point-wide one and 18 on any other. A selected row shows a pale gold band.

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "projects/detail/BuyObj.h"

#include <memory>
#include <optional>

namespace zt {

class userPayInformationCell : public ui::TableViewCell {
public:
    static constexpr const char* interfaceFile = "userPayInformationCell";
    static constexpr const char* reuseIdentifierName = "userInforationCell";

    explicit userPayInformationCell(std::optional<std::string> reuseIdentifier = reuseIdentifierName);
    ~userPayInformationCell() override;

    // Registers the builder of the interface file (once).
    static void registerInterfaceFile();
    // A new cell from the interface file, its outlets wired; none when the file cannot be had.
    static std::shared_ptr<userPayInformationCell> loadFromInterfaceFile();
    // A cell from the table's reuse queue, else a new one from the interface file.
    static std::shared_ptr<userPayInformationCell> initCellWithTableView(ui::TableView& tableView);
    // The font size of the labels for a main screen of this width.
    static double fontSizeForScreenWidth(double width);

    std::shared_ptr<ui::Label> phoneLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> numberLabel;

    const std::optional<BuyObj>& buyModel() const { return buyModel_; }
    void setBuyModel(const BuyObj& model);

    void layoutSubviews() override;

private:
    std::optional<BuyObj> buyModel_;
};

}  // namespace zt
