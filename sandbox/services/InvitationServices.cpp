// Invitations to help on a project ("morve.app.api.invitecredit"): a user asks friends of his,
// chosen by their ids ("userid_accept", joined by ";"), for a guarantee on a project in progress.
// The invitation page that a shared link opens is InvitePage.cpp.
//
// The project must exist and be in progress (status "3"); every id must name a friend of the
// inviter (the friends module's friendships) and not the inviter himself; otherwise nothing is
// written. Each friend gets one guarantee asked of him (status "0", the friends'-help tab's
// request list) for the credit of one share (kGuaranteeCentsPerShare, the support module's
// figure), all in one transaction. A friend who already has an asked guarantee from the same
// inviter for the same project gets no second one, so sending the same invitation again changes
// nothing.

#include "sandbox/Checks.h"
#include "sandbox/Service.h"
#include "sandbox/services/FriendsServices.h"
#include "sandbox/services/SupportServices.h"

#include "net/Services.h"

#include <set>
#include <string>
#include <vector>

namespace sandbox {

namespace {

constexpr const char* kAsked = "0";
constexpr const char* kInProgress = "3";

// The ids in the order given, each once; none when a piece is empty ("a;;b", "a;").
std::optional<std::vector<std::string>> idsOf(const std::string& joined) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = joined.find(';', start);
        std::string id = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (id.empty()) return std::nullopt;
        if (seen.insert(id).second) ids.push_back(std::move(id));
        if (end == std::string::npos) return ids;
        start = end + 1;
    }
}

Json invite(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string inviter = request.value("userid_invite");
    if (inviter.empty() || !userExists(ctx.db, inviter)) return refusal("用户不存在");

    const std::string projectId = request.value("project_id");
    auto project = ctx.db.prepare("SELECT status FROM projects WHERE project_id = :project_id");
    project.bind(":project_id", projectId);
    if (projectId.empty() || !project.step()) return refusal("项目不存在");
    if (project.text("status") != kInProgress) return refusal("项目不在认筹期");

    const std::string joined = request.value("userid_accept");
    if (joined.empty()) return refusal("请选择好友");
    const auto ids = idsOf(joined);
    if (!ids) return refusal("好友参数不正确");
    for (const std::string& id : *ids) {
        if (id == inviter) return refusal("不能邀请自己");
        if (!areFriends(ctx.db, inviter, id)) return refusal("对方不是您的好友");
    }

    const std::string now = chinaDateTime(ctx.now);
    Transaction transaction(ctx.db);
    for (const std::string& id : *ids) {
        ctx.db
            .prepare(
                "INSERT INTO guarantees (userid_invite, userid_accept, project_id, credit_cents, status, create_date, "
                "modify_date) SELECT :invite, :accept, :project_id, :cents, :status, :now, :now WHERE NOT EXISTS "
                "(SELECT 1 FROM guarantees WHERE userid_invite = :invite AND userid_accept = :accept AND "
                "project_id = :project_id AND status = :status)")
            .bind(":invite", inviter)
            .bind(":accept", id)
            .bind(":project_id", projectId)
            .bind(":cents", kGuaranteeCentsPerShare)
            .bind(":status", kAsked)
            .bind(":now", now)
            .run();
    }
    transaction.commit();
    return success("邀请成功");
}

}  // namespace

const ServiceModule& invitationServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "invitations",
        .schema = "",
        .services =
            {
                {.service = &svc::invitecredit, .handler = invite},
            },
        .seedSteps = {},
    };
    return module;
}

}  // namespace sandbox
