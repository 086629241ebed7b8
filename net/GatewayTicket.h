#pragma once
// The hold a screen keeps on a gateway request in flight (GatewayCall.h sends them). Apart so that a
// class that only keeps a ticket need not see the whole call.

#include <memory>

namespace zt {

namespace detail {
struct PendingCall;
}

class [[nodiscard]] GatewayTicket {
public:
    GatewayTicket() = default;
    explicit GatewayTicket(std::weak_ptr<detail::PendingCall> pending) : pending_(std::move(pending)) {}
    GatewayTicket(GatewayTicket&& other) noexcept = default;
    // The ticket held before is superseded: its reply is dropped.
    GatewayTicket& operator=(GatewayTicket&& other) noexcept;
    GatewayTicket(const GatewayTicket&) = delete;
    GatewayTicket& operator=(const GatewayTicket&) = delete;
    ~GatewayTicket() { cancel(); }

    // The reply will be dropped; the callbacks are released now.
    void cancel();
    // Sent, current, and not answered yet.
    bool pending() const;

private:
    std::weak_ptr<detail::PendingCall> pending_;
};

}  // namespace zt
