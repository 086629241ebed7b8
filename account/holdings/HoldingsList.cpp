#include "account/holdings/HoldingsList.h"

#include "net/CrowdListModel.h"
#include "net/Services.h"
#include "net/URLDeal.h"

#include <utility>

namespace zt {

HoldingsList::HoldingsList(Connect connect) : connect_(std::move(connect)) { makeList(); }

HoldingsList::Connect HoldingsList::gateway() {
    return [](List& list, const std::string& userId) {
        list.fetchFromGateway(
            [userId] {
                return GatewayCall(services::q7mychips)
                    .value("user_id", userId)
                    .refusal(Refusal::message);
            },
            // The reply has the shape of every list reply: "status", "message", "result".
            &URLDeal::getCrowdListWithJsonInfo,
            [](const CrowdListModel& reply) { return recordsFromList<MyChipsModel>(reply.result); });
    };
}

void HoldingsList::makeList() {
    // The old list goes with its ticket, so its reply can no longer arrive.
    list_ = std::make_unique<List>(pageSize);
    if (user_ && connect_) connect_(*list_, *user_);
    list_->setOnChange([this](const Change& change) {
        if (onChange_) onChange_(change);
    });
}

bool HoldingsList::setUser(std::optional<std::string> userId) {
    if (userId == user_) return false;
    user_ = std::move(userId);
    makeList();
    return true;
}

void HoldingsList::setOnChange(std::function<void(const Change&)> onChange) { onChange_ = std::move(onChange); }

void HoldingsList::reload() {
    if (user_) list_->reload();
}

void HoldingsList::loadMore() {
    if (user_) list_->loadMore();
}

}  // namespace zt
