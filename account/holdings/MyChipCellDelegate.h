#pragma once
// How a holding card tells its owner which of its buttons was pressed, with the holding it shows.

#include "account/holdings/MyChipsModel.h"

namespace zt {

class MyChipCellDelegate {
public:
    virtual ~MyChipCellDelegate() = default;
    // "赎回"
    virtual void redemWithModel(const MyChipsModel& model) { (void)model; }
    // "寄售"; no card shows that button today.
    virtual void consignWithModel(const MyChipsModel& model) { (void)model; }
};

}  // namespace zt
