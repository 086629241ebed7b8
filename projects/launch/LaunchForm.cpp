/*
 * Pure checks and value building for the launch form, with no views and no state.
 */
#include "projects/launch/LaunchForm.h"

namespace zt {

// Returns only the first empty field's message; a text of blanks is not empty and passes.
std::optional<std::string> LaunchForm::emptyFieldMessage(const Input& input) {
    if (input.name.empty()) return "项目名称不能为空";
    if (input.startDate.empty()) return "发起时间不能为空！";
    if (input.endDate.empty()) return "结束时间不能为空";
    if (input.shares.empty()) return "众筹份数不能为空！";
    return std::nullopt;
}

std::optional<LaunchForm::Values> LaunchForm::values(const CrowdBeganListModel& product, const Text& userId,
                                                     const std::string& businessId, const Input& input) {
    // The user id and sku_id must be present and non-empty. Price, skudesc and picurl only need to
    // be present, so an empty one passes. businessId and the typed input are not checked here.
    if (!userId || userId->empty() || !product.sku_id || product.sku_id->empty() || !product.price ||
        !product.skudesc || !product.picurl) {
        return std::nullopt;
    }
    // Both dates go twice: as the project's active period and as its start and end.
    return Values{{"userId", *userId},
                  {"sku_id", *product.sku_id},
                  {"name", input.name},
                  {"price", *product.price},
                  {"totalNum", input.shares},
                  {"businessId", businessId},
                  {"activeStartDate", input.startDate},
                  {"activeEndDate", input.endDate},
                  {"startDate", input.startDate},
                  {"endDate", input.endDate},
                  {"skudesc", *product.skudesc},
                  {"picurl", *product.picurl}};
}

}  // namespace zt
