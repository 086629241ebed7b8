// Crowdfunding projects: the home banner, the project list, a project's detail and its supports.

#include "sandbox/Checks.h"
#include "sandbox/Service.h"

#include <fmt/format.h>

#include <charconv>
#include <functional>

namespace sandbox {

namespace {

constexpr int kMaxPageSize = 100;

struct Page {
    int start = 1;  // page number, from 1
    int size = 15;
    // Rows before this page.
    std::int64_t offset() const { return static_cast<std::int64_t>(start - 1) * size; }
};

// The reply for a page of rows. The statement asks for one row more than a page holds: that row
// is not sent, it only tells that more follow.
Json pageReply(Statement& rows, const Page& page, const std::function<Json(Statement& row)>& record) {
    Json result = Json::array();
    bool more = false;
    while (rows.step()) {
        if (static_cast<int>(result.size()) == page.size) {
            more = true;
            break;
        }
        result.push_back(record(rows));
    }
    Json reply = success("查询成功");
    reply["hasMore"] = more;
    reply["result"] = std::move(result);
    return reply;
}

std::optional<int> positiveNumber(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

// Absent paging fields take the defaults; present ones must be whole numbers in range.
std::optional<Page> pageOf(const ServiceRequest& request) {
    Page page;
    if (auto start = request.field("pageStart")) {
        auto n = positiveNumber(*start);
        if (!n || *n > 100000) return std::nullopt;
        page.start = *n;
    }
    if (auto size = request.field("pageSize")) {
        auto n = positiveNumber(*size);
        if (!n || *n > kMaxPageSize) return std::nullopt;
        page.size = *n;
    }
    return page;
}

constexpr const char* kProjectColumns =
    "p.project_id, p.user_id, p.sku_id, p.name, p.price, p.total_num, p.saled_num, p.num, p.active_start, "
    "p.active_end, p.create_date, p.modify_date, p.exp_date, p.picurl, p.income_type, p.project_desc, p.status, "
    "p.remark, p.merchant_id, p.rate, p.years, p.deposit_amt, p.deposit_type, p.channel_type, p.fast_channel, "
    "s.spu_id, s.spu_name, s.name, "
    "(SELECT COUNT(*) FROM supports r WHERE r.project_id = p.project_id AND r.status = '1')";

Json projectRecord(const ServiceContext& ctx, const Statement& row) {
    const std::string start = row.text(8), end = row.text(9), status = row.text(16);
    const long today = chinaDayNumber(ctx.now);
    long remaining = 0;
    if (status == "1" || status == "3") {
        if (auto last = dayNumber(end)) remaining = std::max(0L, *last - today);
    }
    const std::int64_t price = row.integer(4), total = row.integer(5);
    Json p;
    p["projectId"] = row.text(0);
    p["userId"] = row.text(1);
    p["sku_id"] = row.text(2);
    p["businessId"] = ctx.options.businessId;
    p["name"] = row.text(3);
    p["price"] = std::to_string(price);
    p["totalAmt"] = std::to_string(price * total);
    p["saledNum"] = std::to_string(row.integer(6));
    p["num"] = std::to_string(row.integer(7));
    p["totalNum"] = std::to_string(total);
    p["activeStartDate"] = start;
    p["activeEndDate"] = end;
    p["startDate"] = start + " 00:00:00";
    p["endDate"] = end + " 23:59:59";
    p["modifyDate"] = row.text(11);
    p["createDate"] = row.text(10);
    p["expDate"] = row.text(12);
    p["picurl"] = ctx.pictureList(row.text(13));
    p["income_type"] = row.text(14);
    p["projectDesc"] = row.text(15);
    p["status"] = status;
    p["remark"] = row.text(17);
    p["merchantId"] = row.text(18);
    p["rate"] = row.text(19);
    p["spu_id"] = row.text(25);
    p["spuName"] = row.text(26);
    p["remainingDays"] = std::to_string(remaining);
    p["channelType"] = row.text(23);
    p["deposit_amt"] = row.text(21);
    p["deposit_type"] = row.text(22);
    p["fastChannel"] = row.text(24);
    p["years"] = row.text(20);
    p["skuName"] = row.text(27);
    p["bttacc"] = "0";
    p["succNum"] = std::to_string(row.integer(28));
    return p;
}

bool projectExists(Database& db, const std::string& projectId) {
    auto statement = db.prepare("SELECT 1 FROM projects WHERE project_id = ?1");
    statement.bind(1, projectId);
    return statement.step();
}

}  // namespace

Json mainLogo(ServiceContext& ctx, const ServiceRequest&) {
    Json result = Json::array();
    auto rows =
        ctx.db.prepare("SELECT logoid, picurl, order_num, logodesc, create_date FROM banners ORDER BY order_num");
    while (rows.step()) {
        Json item;
        item["logoid"] = rows.text(0);
        item["businessId"] = ctx.options.businessId;
        item["picurl"] = ctx.pictureUrl(rows.text(1));
        item["orderNum"] = std::to_string(rows.integer(2));
        item["logodesc"] = rows.text(3);
        item["createDate"] = rows.text(4);
        result.push_back(std::move(item));
    }
    Json reply = success("查询成功");
    reply["result"] = std::move(result);
    return reply;
}

Json chipHome(ServiceContext& ctx, const ServiceRequest& request) {
    auto page = pageOf(request);
    if (!page) return refusal("分页参数不正确");
    // Open projects first, then the announced ones, then the closed ones, newest first within each.
    auto rows = ctx.db.prepare(fmt::format(
        "SELECT {} FROM projects p LEFT JOIN products s ON s.sku_id = p.sku_id "
        "ORDER BY CASE p.status WHEN '3' THEN 0 WHEN '1' THEN 1 WHEN '4' THEN 2 WHEN '2' THEN 3 ELSE 4 END, "
        "p.seq DESC LIMIT ?1 OFFSET ?2",
        kProjectColumns));
    rows.bind(1, page->size + 1).bind(2, page->offset());
    return pageReply(rows, *page, [&](Statement& row) { return projectRecord(ctx, row); });
}

Json chipDetail(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string projectId = request.value("chipId");
    if (projectId.empty()) return refusal("缺少项目编号");
    auto row = ctx.db.prepare(
        fmt::format("SELECT {} FROM projects p LEFT JOIN products s ON s.sku_id = p.sku_id WHERE p.project_id = ?1",
                    kProjectColumns));
    row.bind(1, projectId);
    if (!row.step()) return refusal("项目不存在");
    Json reply = success("查询成功");
    reply["result"] = projectRecord(ctx, row);
    return reply;
}

Json chipRecords(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string projectId = request.value("chipId");
    if (projectId.empty()) return refusal("缺少项目编号");
    auto page = pageOf(request);
    if (!page) return refusal("分页参数不正确");
    if (!projectExists(ctx.db, projectId)) return refusal("项目不存在");
    const auto status = request.field("status");
    auto rows = ctx.db.prepare(
        "SELECT id, project_id, phone, num, status, create_date, failed_date FROM supports "
        "WHERE project_id = ?1 AND (?2 IS NULL OR status = ?2) ORDER BY create_date DESC, id DESC "
        "LIMIT ?3 OFFSET ?4");
    rows.bind(1, projectId).bind(2, status).bind(3, page->size + 1).bind(4, page->offset());
    return pageReply(rows, *page, [&](Statement& row) {
        Json record;
        record["businessId"] = ctx.options.businessId;
        record["createDate"] = row.text(5);
        record["failedDate"] = row.text(6);
        record["id"] = std::to_string(row.integer(0));
        record["num"] = std::to_string(row.integer(3));
        record["projectId"] = row.text(1);
        record["status"] = row.text(4);
        // Supporters are shown to everyone: their number is masked and their account id withheld.
        record["phone"] = maskPhone(row.text(2));
        return record;
    });
}

}  // namespace sandbox
