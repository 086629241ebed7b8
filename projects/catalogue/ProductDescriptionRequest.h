#pragma once
// Asking the gateway for a product's description ("morve.app.api.productdetail", unsigned, with
// "sku_id"), the same way for the product detail and for a project's introduction:
// - no network: the toast "网络不通,请检查网络" and nothing is sent;
// - otherwise the progress box "正在加载" until the reply;
// - success (any letter case): the "sku" object of "result" as a discriptionModel (an empty one when
//   "result" or "sku" is missing); a null "result" shows nothing;
// - refusal: "获取详细信息失败"; transport failure: "网络连接失败！".
// The screen keeps the ticket; a new request supersedes the one before, so only the latest reply
// is shown.

#include "net/GatewayCall.h"
#include "net/discriptionModel.h"

#include <functional>
#include <memory>

namespace zt {

class ZQViewController;

struct ProductDescriptionRequest {
    static constexpr const char* unreachableMessage = "网络不通,请检查网络";
    static constexpr const char* loadingTitle = "正在加载";
    static constexpr const char* refusedMessage = "获取详细信息失败";
    static constexpr const char* failedMessage = "网络连接失败！";

    // The description of a reply, or none for a null "result".
    static std::optional<discriptionModel> descriptionOf(const nlohmann::json& reply);

    static GatewayTicket send(const std::shared_ptr<ZQViewController>& screen, const Text& skuId,
                              std::function<void(const discriptionModel&)> show);
};

}  // namespace zt
