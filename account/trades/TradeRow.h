#pragma once
// What a row of the trades list shows of an order, apart from the views.
//
// - Money: "<price>/<credit>", each "0" when absent or empty.
// - Type: always "认筹".
// - Status: the text of the order state code read as a whole number ("02" is 2): "初始化",
//   "成功", "失败", "处理中", "取消" for 1 to 5, empty for anything else (also no or no numeric code).

#include "net/MyTradeModel.h"

#include <string>

namespace zt {

struct TradeRow {
    static constexpr const char* typeText = "认筹";

    std::string name;
    std::string money;
    std::string time;
    std::string type;
    std::string status;

    static TradeRow from(const MyTradeModel& model);
    static std::string statusText(const Text& status);
};

}  // namespace zt
