/*
 * Renders the invitation page for one project, with the inviter's nickname when an invitation code
 * is given. Every lookup failure returns the same 404 page: a business id other than the
 * configured one, an empty or unknown project id, or a code that matches no user. On success it
 * reads one project row and builds a card from it. The card shows the cover picture, price, target
 * count, rate, share sold, days remaining and the description, all wrapped by frame.
 */
#include "sandbox/InvitePage.h"

#include "sandbox/Checks.h"

#include "platform/foundation/HtmlEscape.h"

#include <fmt/format.h>

namespace sandbox {

using fnd::escapeHtml;

namespace {

// Wraps a body in a whole HTML document. Only the title is escaped here; the body goes in as
// given, so callers must escape what they put in it. The doubled braces are literal braces for
// fmt.
std::string frame(std::string_view title, const std::string& body) {
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>{}</title><style>body{{font-family:sans-serif;margin:0;background:#f0eef3;color:#333}}"
        ".card{{background:#fff;margin:12px;border-radius:4px;overflow:hidden}}"
        ".card img{{width:100%;display:block}}.card div{{padding:12px}}"
        ".figures{{display:flex;justify-content:space-around;text-align:center}}"
        ".gold{{color:#fdd40e;font-size:22px}}</style></head><body>{}</body></html>\n",
        escapeHtml(title), body);
}

// The not-found page, a single fixed card, so a wrong business id, project or code give the same
// answer.
Page notFound() {
    return Page{404, frame("紫桐众筹", "<div class=\"card\"><div><h2>项目不存在或已下线</h2></div></div>")};
}

}  // namespace

Page renderInvitePage(Database& db, const Options& options, const std::string& pictureBase,
                      const std::string& businessId, const std::string& invitationCode, const std::string& projectId,
                      double now) {
    // The business id is checked, and an empty project id refused, before any query runs.
    if (businessId != options.businessId || projectId.empty()) return notFound();
    auto project = db.prepare(
        "SELECT name, price, total_num, saled_num, rate, active_end, picurl, project_desc, status FROM projects "
        "WHERE project_id = :project_id");
    project.bind(":project_id", projectId);
    if (!project.step()) return notFound();

    std::string inviter;
    if (!invitationCode.empty()) {
        auto user = db.prepare("SELECT nickname FROM users WHERE invitation_code = :code");
        user.bind(":code", invitationCode);
        // A code that names nobody is a wrong link, as a wrong project is.
        if (!user.step()) return notFound();
        inviter = user.text("nickname");
    }
    const std::string pictures = project.text("picurl");
    // The cover is the first entry of the ';'-separated list: "a.jpg;b.jpg" gives "a.jpg". With no
    // ';', find returns npos and the whole string is kept. An empty picurl leaves no image.
    const std::string cover = pictures.substr(0, pictures.find(';'));
    long remaining = 0;
    // Days left are the end day minus today's China day number, floored at 0: end 100 and today 97
    // gives 3. An active_end that does not parse leaves 0.
    if (auto end = dayNumber(project.text("active_end"))) remaining = std::max(0L, *end - chinaDayNumber(now));
    const auto total = project.integer("total_num"), sold = project.integer("saled_num");
    // Sold over total, as a percentage to two places: 37 of 200 gives "18.50%". A total of 0 or
    // less gives "0.00%" without dividing.
    const std::string percent = total > 0 ? fmt::format("{:.2f}%", 100.0 * static_cast<double>(sold) / total) : "0.00%";

    std::string body = "<div class=\"card\">";
    // The base and the cover are joined first, then escaped as one attribute value.
    if (!cover.empty()) body += fmt::format("<img src=\"{}\" alt=\"\">", escapeHtml(pictureBase + cover));
    body += "<div>";
    if (!inviter.empty()) body += fmt::format("<p>{} 邀请您为这个项目助力</p>", escapeHtml(inviter));
    body += fmt::format("<h2>{}</h2>", escapeHtml(project.text("name")));
    body += fmt::format(
        "<div class=\"figures\"><div><div>￥{}</div>每份</div><div><div>{}份</div>目标</div>"
        "<div><div class=\"gold\">{}</div>收益</div></div>",
        project.integer("price"), total, escapeHtml(project.text("rate")));
    body += fmt::format("<p>已认筹 {}，剩余 {} 天</p>", percent, remaining);
    body += fmt::format("<p>{}</p>", escapeHtml(project.text("project_desc")));
    if (!invitationCode.empty()) body += fmt::format("<p>邀请码：{}</p>", escapeHtml(invitationCode));
    body += "</div></div>";
    return Page{200, frame(project.text("name"), body)};
}

}  // namespace sandbox
