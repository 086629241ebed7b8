// Crowdfunding projects: the home banner, the project list, a project's detail and its supports;
// the banners, products, projects and supports, with 47 sample projects in every status. The
// second step reshapes the oldest open projects for the detail screen (ProjectServices.h): few
// supports, sold out, dates that do not read, a detail without most fields, a refused detail.

#include "sandbox/Checks.h"
#include "sandbox/Paging.h"
#include "sandbox/Pictures.h"
#include "sandbox/SampleData.h"
#include "sandbox/SampleProduct.h"
#include "sandbox/Service.h"
#include "sandbox/services/ProjectServices.h"

#include "net/Services.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <functional>
#include <random>

namespace sandbox {

namespace {

// The module's tables. A support's status is '1' for a successful payment and '2' for a failed
// one, which also has a failed_date. detail_quirks holds, per project, a comma-separated list of
// reply fields that chipDetail removes, or a refusal text it answers instead. The index on
// supports matches the per-project, per-status and by-date lookups below. Every statement is
// CREATE ... IF NOT EXISTS, so running the schema again keeps existing rows.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS banners (
  logoid TEXT PRIMARY KEY, picurl TEXT NOT NULL, order_num INTEGER NOT NULL, logodesc TEXT, create_date TEXT);
CREATE TABLE IF NOT EXISTS products (
  sku_id TEXT PRIMARY KEY, spu_id TEXT NOT NULL, spu_name TEXT NOT NULL, name TEXT NOT NULL, skudesc TEXT,
  inner_desc TEXT, address TEXT, province TEXT, city TEXT, county TEXT, support_detail TEXT, picurl TEXT,
  price TEXT, rate TEXT, merchant_id TEXT, linkman TEXT, persion_limit TEXT, deposit_amt TEXT,
  create_date TEXT, modify_date TEXT, expiry_date TEXT, status TEXT);
CREATE TABLE IF NOT EXISTS projects (
  project_id TEXT PRIMARY KEY, seq INTEGER NOT NULL UNIQUE, user_id TEXT, sku_id TEXT REFERENCES products(sku_id),
  name TEXT NOT NULL, price INTEGER NOT NULL, total_num INTEGER NOT NULL, saled_num INTEGER NOT NULL,
  num INTEGER NOT NULL, active_start TEXT NOT NULL, active_end TEXT NOT NULL, create_date TEXT, modify_date TEXT,
  exp_date TEXT, picurl TEXT, income_type TEXT, project_desc TEXT, status TEXT NOT NULL, remark TEXT,
  merchant_id TEXT, rate TEXT, years TEXT, deposit_amt TEXT, deposit_type TEXT, channel_type TEXT,
  fast_channel TEXT);
CREATE TABLE IF NOT EXISTS supports (
  id INTEGER PRIMARY KEY, project_id TEXT NOT NULL REFERENCES projects(project_id), user_id TEXT,
  phone TEXT NOT NULL, num INTEGER NOT NULL, status TEXT NOT NULL, create_date TEXT NOT NULL, failed_date TEXT);
CREATE INDEX IF NOT EXISTS supports_by_project ON supports (project_id, status, create_date);
CREATE TABLE IF NOT EXISTS detail_quirks (
  project_id TEXT PRIMARY KEY REFERENCES projects(project_id), missing_fields TEXT NOT NULL DEFAULT '',
  refusal TEXT);
)SQL";

// Passed to pagingOf by both paged services, chipHome and chipRecords.
constexpr int kPageSize = 15;

// A project with its product's names and the number of its successful supports.
constexpr const char* kProjectColumns =
    "p.project_id AS project_id, p.user_id AS user_id, p.sku_id AS sku_id, p.name AS name, p.price AS price, "
    "p.total_num AS total_num, p.saled_num AS saled_num, p.num AS num, p.active_start AS active_start, "
    "p.active_end AS active_end, p.create_date AS create_date, p.modify_date AS modify_date, "
    "p.exp_date AS exp_date, p.picurl AS picurl, p.income_type AS income_type, p.project_desc AS project_desc, "
    "p.status AS status, p.remark AS remark, p.merchant_id AS merchant_id, p.rate AS rate, p.years AS years, "
    "p.deposit_amt AS deposit_amt, p.deposit_type AS deposit_type, p.channel_type AS channel_type, "
    "p.fast_channel AS fast_channel, s.spu_id AS spu_id, s.spu_name AS spu_name, s.name AS sku_name, "
    "(SELECT COUNT(*) FROM supports r WHERE r.project_id = p.project_id AND r.status = '1') AS succ_num";

// Builds one reply record from a row selected with kProjectColumns. Every number is written as
// text. totalAmt is price times total shares, for example 1000 × 200 → "200000". remainingDays is
// whole days from today to active_end, floored at 0. It is computed only for statuses "1" and "3";
// every other status reads "0".
Json projectRecord(const ServiceContext& ctx, const Statement& row) {
    const std::string start = row.text("active_start"), end = row.text("active_end"), status = row.text("status");
    const long today = chinaDayNumber(ctx.now);
    long remaining = 0;
    if (status == "1" || status == "3") {
        // If dayNumber cannot read active_end, remaining stays 0. The detail sample with
        // unreadable dates relies on this.
        if (auto last = dayNumber(end)) remaining = std::max(0L, *last - today);
    }
    const std::int64_t price = row.integer("price"), total = row.integer("total_num");
    Json p;
    p["projectId"] = row.text("project_id");
    p["userId"] = row.text("user_id");
    p["sku_id"] = row.text("sku_id");
    p["businessId"] = ctx.options.businessId;
    p["name"] = row.text("name");
    p["price"] = std::to_string(price);
    // Multiplied in 64 bits, so a large price times share count does not overflow int.
    p["totalAmt"] = std::to_string(price * total);
    p["saledNum"] = std::to_string(row.integer("saled_num"));
    p["num"] = std::to_string(row.integer("num"));
    p["totalNum"] = std::to_string(total);
    p["activeStartDate"] = start;
    p["activeEndDate"] = end;
    // The times are appended to the stored text as it is, even when that text is not a date.
    p["startDate"] = start + " 00:00:00";
    p["endDate"] = end + " 23:59:59";
    p["modifyDate"] = row.text("modify_date");
    p["createDate"] = row.text("create_date");
    p["expDate"] = row.text("exp_date");
    p["picurl"] = ctx.pictureList(row.text("picurl"));
    p["income_type"] = row.text("income_type");
    p["projectDesc"] = row.text("project_desc");
    p["status"] = status;
    p["remark"] = row.text("remark");
    p["merchantId"] = row.text("merchant_id");
    p["rate"] = row.text("rate");
    p["spu_id"] = row.text("spu_id");
    p["spuName"] = row.text("spu_name");
    p["remainingDays"] = std::to_string(remaining);
    p["channelType"] = row.text("channel_type");
    p["deposit_amt"] = row.text("deposit_amt");
    p["deposit_type"] = row.text("deposit_type");
    p["fastChannel"] = row.text("fast_channel");
    p["years"] = row.text("years");
    p["skuName"] = row.text("sku_name");
    p["bttacc"] = "0";
    // succNum counts successful support records through the subquery in kProjectColumns. saledNum
    // is the stored share total, so the two differ whenever a support buys more than one share.
    p["succNum"] = std::to_string(row.integer("succ_num"));
    return p;
}

// True when the statement yields a row, i.e. the id names a project.
bool projectExists(Database& db, const std::string& projectId) {
    auto statement = db.prepare("SELECT 1 FROM projects WHERE project_id = :project_id");
    statement.bind(":project_id", projectId);
    return statement.step();
}

// All banners in ascending order_num, without paging; an empty table gives an empty result array.
// Stored paths go through ctx.pictureUrl one at a time, unlike projects' lists.
Json mainLogo(ServiceContext& ctx, const ServiceRequest&) {
    Json result = Json::array();
    auto rows =
        ctx.db.prepare("SELECT logoid, picurl, order_num, logodesc, create_date FROM banners ORDER BY order_num");
    while (rows.step()) {
        Json item;
        item["logoid"] = rows.text("logoid");
        item["businessId"] = ctx.options.businessId;
        item["picurl"] = ctx.pictureUrl(rows.text("picurl"));
        item["orderNum"] = std::to_string(rows.integer("order_num"));
        item["logodesc"] = rows.text("logodesc");
        item["createDate"] = rows.text("create_date");
        result.push_back(std::move(item));
    }
    Json reply = success("查询成功");
    reply["result"] = std::move(result);
    return reply;
}

// Status '5' falls into the ELSE bucket, after '2', along with any unknown status.
Json chipHome(ServiceContext& ctx, const ServiceRequest& request) {
    auto page = pagingOf(request, kPageSize);
    if (!page) return refusal("分页参数不正确");
    // Open projects first, then the announced ones, then the closed ones, newest first within each.
    auto rows = ctx.db.prepare(fmt::format(
        "SELECT {} FROM projects p LEFT JOIN products s ON s.sku_id = p.sku_id "
        "ORDER BY CASE p.status WHEN '3' THEN 0 WHEN '1' THEN 1 WHEN '4' THEN 2 WHEN '2' THEN 3 ELSE 4 END, "
        "p.seq DESC LIMIT :limit OFFSET :offset",
        kProjectColumns));
    // The limit is one row beyond the page, as in chipRecords; pageReply is handed both the rows
    // and the page.
    rows.bind(":limit", page->size + 1).bind(":offset", page->offset());
    return pageReply(rows, *page, [&](Statement& row) { return projectRecord(ctx, row); });
}

// Checks run in this order: missing chipId, unknown project, then the project's quirks. A quirk
// refusal is therefore only given for a project that exists, and it wins over any missing fields.
Json chipDetail(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string projectId = request.value("chipId");
    if (projectId.empty()) return refusal("缺少项目编号");
    auto row = ctx.db.prepare(
        fmt::format("SELECT {} FROM projects p LEFT JOIN products s ON s.sku_id = p.sku_id "
                    "WHERE p.project_id = :project_id",
                    kProjectColumns));
    row.bind(":project_id", projectId);
    if (!row.step()) return refusal("项目不存在");
    Json record = projectRecord(ctx, row);
    auto quirks = ctx.db.prepare("SELECT missing_fields, refusal FROM detail_quirks WHERE project_id = :project_id");
    quirks.bind(":project_id", projectId);
    if (quirks.step()) {
        if (!quirks.isNull("refusal")) return refusal(quirks.text("refusal"));
        const std::string missing = quirks.text("missing_fields");
        // Splits missing on commas and erases each name from the record. For "rate,years": start 0
        // finds end 4 and erases "rate"; start 5 finds npos, clamped to 10, and erases "years";
        // start 11 ends the loop. An empty list erases nothing.
        for (std::size_t start = 0; start < missing.size();) {
            const std::size_t end = std::min(missing.find(',', start), missing.size());
            record.erase(missing.substr(start, end - start));
            start = end + 1;
        }
    }
    Json reply = success("查询成功");
    reply["result"] = std::move(record);
    return reply;
}

// Checks come in this order: chipId, paging, then existence of the project. Each one gives its own
// refusal.
Json chipRecords(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string projectId = request.value("chipId");
    if (projectId.empty()) return refusal("缺少项目编号");
    auto page = pagingOf(request, kPageSize);
    if (!page) return refusal("分页参数不正确");
    if (!projectExists(ctx.db, projectId)) return refusal("项目不存在");
    const auto status = request.field("status");
    // When :status is bound to NULL, the first test lets supports of every status through;
    // otherwise only that status is listed. The id breaks ties between equal create_date values,
    // so page boundaries stay stable.
    auto rows = ctx.db.prepare(
        "SELECT id, project_id, phone, num, status, create_date, failed_date FROM supports "
        "WHERE project_id = :project_id AND (:status IS NULL OR status = :status) "
        "ORDER BY create_date DESC, id DESC LIMIT :limit OFFSET :offset");
    rows.bind(":project_id", projectId).bind(":status", status);
    rows.bind(":limit", page->size + 1).bind(":offset", page->offset());
    return pageReply(rows, *page, [&](Statement& row) {
        Json record;
        record["businessId"] = ctx.options.businessId;
        record["createDate"] = row.text("create_date");
        record["failedDate"] = row.text("failed_date");
        record["id"] = std::to_string(row.integer("id"));
        record["num"] = std::to_string(row.integer("num"));
        record["projectId"] = row.text("project_id");
        record["status"] = row.text("status");
        // Supporters are shown to everyone: their number is masked and their account id withheld.
        record["phone"] = maskPhone(row.text("phone"));
        return record;
    });
}

// Sample data.

struct Product {
    // Used as the first part of each project's name, "short_name·第N期".
    const char* short_name;
    ProductText text;
};

// Project i uses product i % 8, so the 47 projects cycle through these eight in order.
constexpr std::array<Product, 8> kProducts = {{
    {"西溪湿地度假公寓", "杭州西溪·紫桐湿地度假公寓", "度假公寓", "浙江省", "杭州市", "西湖区",
     "浙江省杭州市西湖区天目山路518号",
     "项目紧邻西溪国家湿地公园，精装修一室一厅度假公寓，交付后统一委托酒店管理公司运营，租金收益按季分配。",
     "国有土地使用证、建设工程规划许可证、商品房预售许可证齐全，委托运营合同已备案。",
     "地铁2号线五常站步行8分钟；周边有西溪印象城、浙大附属医院、杭州绿城育华学校。"},
    {"金鸡湖湖景住宅", "苏州金鸡湖·桐园湖景住宅", "住宅", "江苏省", "苏州市", "苏州工业园区",
     "江苏省苏州市工业园区星湖街328号", "金鸡湖东岸湖景住宅，建筑面积89至128平方米，现房销售，众筹份额对应房产收益权。",
     "不动产权证、竣工验收备案表、物业服务合同齐全。", "地铁1号线星湖街站；苏州中心、圆融时代广场、苏州大学附属医院。"},
    {"天府新区商业街铺", "成都天府新区·紫桐商业街铺", "商铺", "四川省", "成都市", "双流区",
     "四川省成都市双流区天府大道南段1688号", "天府新区核心商圈临街铺面，已与连锁餐饮品牌签订十年租约，租金每年递增3%。",
     "商铺产权证、十年期租赁合同、租金担保函齐全。", "地铁1号线天府五街站；环球中心、天府软件园、世纪城会展中心。"},
    {"海棠湾海景别墅", "三亚海棠湾·海景度假别墅", "别墅", "海南省", "三亚市", "海棠区",
     "海南省三亚市海棠区海棠北路66号", "一线海景独栋别墅群，由国际酒店品牌托管，旺季入住率超过85%。",
     "土地出让合同、建设工程规划许可证、酒店托管协议齐全。",
     "距三亚凤凰国际机场40分钟车程；免税城、蜈支洲岛码头、海棠湾高尔夫球场。"},
    {"虹桥国际写字楼", "上海虹桥·紫桐国际写字楼", "写字楼", "上海市", "上海市", "闵行区", "上海市闵行区申长路988弄",
     "虹桥商务区甲级写字楼整层物业，现有租户为跨国企业区域总部，出租率98%。",
     "房地产权证、租赁合同、物业管理合同齐全。", "地铁2号线、10号线虹桥火车站；虹桥天地、国家会展中心。"},
    {"亦庄科技园厂房", "北京亦庄·桐城科技园厂房", "厂房", "北京市", "北京市", "大兴区",
     "北京市大兴区经济技术开发区科创十三街18号",
     "经济技术开发区标准化研发厂房，层高6米，承重每平方米1.5吨，已整体出租给医疗器械企业。",
     "工业用地土地证、房屋所有权证、整体租赁合同齐全。", "地铁亦庄线荣京东街站；京津塘高速出口、亦庄同仁医院。"},
    {"南沙滨海公寓", "广州南沙·紫桐滨海公寓", "公寓", "广东省", "广州市", "南沙区", "广东省广州市南沙区海滨路171号",
     "南沙自贸区滨海长租公寓，整栋168套，由专业长租公寓品牌运营。", "不动产权证、消防验收合格证、长租运营协议齐全。",
     "地铁4号线南沙客运港站；南沙万达广场、中山大学附属第一医院南沙院区。"},
    {"曲江养老社区", "西安曲江·桐苑养老社区", "养老社区", "陕西省", "西安市", "雁塔区",
     "陕西省西安市雁塔区曲江池东路1号", "医养结合型养老社区，配备护理院与康复中心，床位收费稳定。",
     "养老机构设立许可、医疗机构执业许可证、房产证齐全。",
     "曲江池遗址公园、大唐芙蓉园；西安交通大学第二附属医院曲江院区。"},
}};

// Numbers of stored banner, cover and photo pictures. picturePath numbers them from 1 to these
// counts.
constexpr int kCovers = 12, kPhotos = 8, kBanners = 4;

// Day numbers count days of 86400 seconds. China midnight of a day is day × 86400 − 8 h, as
// seedProjects uses, so day × 86400 is 08:00 China time, inside the same day.
std::string dayText(long day) {
    return chinaDate(static_cast<double>(day) * 86400.0);
}

// Banner i gets logoid and order_num i, picture "banner" i, and text i − 1. Its creation time is
// 30 + i days before now: 31 to 34 days.
void seedBanners(Database& db, double now) {
    static constexpr std::array<const char*, kBanners> texts = {
        "紫桐众筹：一份起投，人人都能投资的房产", "西溪湿地度假公寓第五期火热认筹中", "邀请亲友助力，认筹更轻松",
        "实名认证后即可参与支持与提现"};
    for (int i = 1; i <= kBanners; ++i) {
        db.prepare(
              "INSERT INTO banners (logoid, picurl, order_num, logodesc, create_date) "
              "VALUES (:logoid, :picurl, :order_num, :logodesc, :create_date)")
            .bind(":logoid", std::to_string(i))
            .bind(":picurl", picturePath("banner", i))
            .bind(":order_num", i)
            .bind(":logodesc", std::string_view(texts[static_cast<std::size_t>(i - 1)]))
            .bind(":create_date", chinaDateTime(now - 86400.0 * (30 + i)))
            .run();
    }
}

// Products are numbered n = 1..8 as SKU0001..SKU0008. The SPU is (n + 1) / 2, so products 1 and 2
// share SPU001, 3 and 4 share SPU002, and so on. Pictures are cover n, photo n and photo n % 8 +
// 1; product 8 wraps to photo 1. Rate for n = 1 is "7.10%" and for n = 8 is "6.80%".
void seedProducts(Database& db, double now) {
    int n = 0;
    for (const Product& p : kProducts) {
        ++n;
        std::string pictures =
            picturePath("cover", n) + ";" + picturePath("photo", n) + ";" + picturePath("photo", n % kPhotos + 1);
        insertProduct(db, p.text,
                      {.skuId = fmt::format("SKU{:04}", n),
                       .spuId = fmt::format("SPU{:03}", (n + 1) / 2),
                       .pictures = pictures,
                       .price = std::to_string(1000 * n),
                       .rate = fmt::format("{}.{}0%", 6 + n % 4, n % 10),
                       .merchantId = "M0001",
                       .linkman = "王经理",
                       .personLimit = "200",
                       .deposit = "10000",
                       .created = chinaDateTime(now - 86400.0 * 400),
                       .expires = dayText(chinaDayNumber(now) + 3650)});
    }
}

// Ranges a project's figures are drawn from, each inclusive: the start day offset, the length in
// days, and the percentage of shares sold.
struct Phase {
    const char* status;
    int startFrom, startTo;  // days relative to today
    int lengthFrom, lengthTo;
    int soldFromPercent, soldToPercent;
};

// 47 projects: every status, with most of them open, as on a live home list.
constexpr std::array<int, 47> kStatusPlan = {3, 3, 1, 3, 4, 3, 2, 3, 5, 3, 1, 3, 4, 3, 3, 2, 3, 1, 4, 3, 5, 3, 3, 1,
                                             4, 2, 3, 3, 5, 3, 1, 4, 3, 2, 3, 5, 3, 1, 4, 3, 3, 2, 5, 3, 4, 3, 1};

// Status 1 starts 3 to 20 days ahead and sells nothing. Status 2 ended in the past with 20–80%
// sold. Statuses 4 and 5 lie further back with everything sold. Any other value, status 3
// included, started 3 to 40 days ago with 5–95% sold.
Phase phaseOf(int status) {
    switch (status) {
        case 1:
            return {"1", 3, 20, 30, 90, 0, 0};
        case 2:
            return {"2", -150, -80, 40, 70, 20, 80};
        case 4:
            return {"4", -200, -100, 30, 60, 100, 100};
        case 5:
            return {"5", -600, -420, 30, 60, 100, 100};
        default:
            return {"3", -40, -3, 20, 80, 5, 95};
    }
}

void seedProjects(Database& db, double now) {
    // The figures come from one fixed stream, used the same way whenever the data is seeded: no draw
    // depends on the clock (a range taken relative to today draws alike wherever it lies). The one
    // draw that used to depend on it, for a support drawn later than the time of seeding on its last
    // day, is made as a seeding at kReferenceSecond would make it, so the figures stay those the
    // data has always had at that time; where the real time asks for another, it comes from a
    // stream of its own.
    constexpr int kReferenceSecond = 8 * 3600;  // 08:00 in China, where the test clock starts
    // Every figure comes from `random` in a fixed order of calls. Adding, removing or reordering a
    // `between` call changes all the figures drawn after it. `moments` feeds only the time offsets
    // that do not go through `between`.
    std::mt19937 random(20260101u);
    std::mt19937 moments(20260102u);
    // Inclusive on both ends; each call makes a fresh distribution over the shared engine.
    auto between = [&](long lo, long hi) {
        return std::uniform_int_distribution<int>(static_cast<int>(lo), static_cast<int>(hi))(random);
    };
    static constexpr std::array<int, 4> prices = {1000, 2000, 5000, 10000};
    static constexpr std::array<int, 4> shareCounts = {100, 200, 300, 500};
    static constexpr std::array<int, 3> limits = {10, 20, 50};
    static constexpr std::array<const char*, 6> rates = {"6.80%", "7.20%", "8.00%", "8.50%", "9.60%", "10.00%"};

    std::vector<std::string> supporters;
    static constexpr std::array<const char*, 6> prefixes = {"138", "139", "150", "158", "186", "188"};
    // 60 eleven-digit numbers: a prefix cycling through the six, then eight zero-padded drawn
    // digits. Supporter index `who` later becomes user id 20000000 + who, so one index keeps one
    // phone and one id.
    for (int i = 0; i < 60; ++i) {
        supporters.push_back(
            fmt::format("{}{:08}", prefixes[static_cast<std::size_t>(i) % prefixes.size()], between(0, 99999999)));
    }

    const long today = chinaDayNumber(now);
    // Counts phases per product, so seq 1 is phase 1 of the first product and seq 9 is its phase
    // 2.
    std::array<int, kProducts.size()> phaseNumbers{};
    for (std::size_t i = 0; i < kStatusPlan.size(); ++i) {
        const int seq = static_cast<int>(i) + 1;
        const std::size_t productIndex = i % kProducts.size();
        const Product& product = kProducts[productIndex];
        const Phase phase = phaseOf(kStatusPlan[i]);
        const int price = prices[static_cast<std::size_t>(between(0, 3))];
        const int total = shareCounts[static_cast<std::size_t>(between(0, 3))];
        const int limit = limits[static_cast<std::size_t>(between(0, 2))];
        const long start = today + between(phase.startFrom, phase.startTo);
        long end = start + between(phase.lengthFrom, phase.lengthTo);
        // An open project whose drawn end is already past gets a new end 5 to 40 days ahead. Start
        // and length are relative to today, so whether this extra draw happens does not depend on
        // the date.
        if (phase.status == std::string_view("3") && end <= today) end = today + between(5, 40);
        // Integer division rounds down: 300 shares at 95% give 285, and status 1's 0% gives 0.
        const int sold = total * between(phase.soldFromPercent, phase.soldToPercent) / 100;
        const int years = between(1, 3);
        // Ids run "20260001" to "20260047" in seq order.
        const std::string projectId = fmt::format("{}", 20260000 + seq);
        const std::string pictures = picturePath("cover", (seq - 1) % kCovers + 1) + ";" +
                                     picturePath("photo", seq % kPhotos + 1) + ";" +
                                     picturePath("photo", (seq + 3) % kPhotos + 1);
        const std::string name = fmt::format("{}·第{}期", product.short_name, ++phaseNumbers[productIndex]);
        const std::string description =
            fmt::format("{}每份{}元，共{}份，年化收益{}，期限{}年。{}", product.text.name, price, total,
                        rates[i % rates.size()], years, product.text.description);

        db.prepare(
              "INSERT INTO projects (project_id, seq, user_id, sku_id, name, price, total_num, saled_num, num, "
              "active_start, active_end, create_date, modify_date, exp_date, picurl, income_type, project_desc, "
              "status, remark, merchant_id, rate, years, deposit_amt, deposit_type, channel_type, fast_channel) "
              "VALUES (:project_id, :seq, :user_id, :sku_id, :name, :price, :total_num, :saled_num, :num, "
              ":active_start, :active_end, :created, :created, :exp_date, :picurl, '1', :project_desc, :status, "
              ":remark, 'M0001', :rate, :years, :deposit_amt, '1', '1', '0')")
            .bind(":project_id", projectId)
            .bind(":seq", seq)
            .bind(":user_id", std::string_view(seq % 9 == 0 ? kVerifiedUser.userId : "0"))
            .bind(":sku_id", fmt::format("SKU{:04}", productIndex + 1))
            .bind(":name", name)
            .bind(":price", price)
            .bind(":total_num", total)
            .bind(":saled_num", sold)
            .bind(":num", limit)
            .bind(":active_start", dayText(start))
            .bind(":active_end", dayText(end))
            .bind(":created", chinaDateTime(static_cast<double>(start - 10) * 86400.0 + 2 * 3600.0))
            .bind(":exp_date", dayText(end + 365L * years))
            .bind(":picurl", pictures)
            .bind(":project_desc", description)
            .bind(":status", std::string_view(phase.status))
            .bind(":remark", std::string_view(kStatusPlan[i] == 2 ? "未在期限内达到目标，已全额退款" : ""))
            .bind(":rate", std::string_view(rates[i % rates.size()]))
            .bind(":years", std::to_string(years))
            .bind(":deposit_amt", std::to_string(price * 10))
            .run();

        // Support records that add up to the shares sold, plus a few payments that failed.
        int remaining = sold;
        // Supports fall between the start and the earlier of the end and today. between(start,
        // lastDay) needs start ≤ lastDay. This holds because every selling phase starts at least 3
        // days back, and status 1 sells nothing, so its loop never runs.
        const long lastDay = std::min(end, today);
        while (remaining > 0) {
            // A support takes at most the per-person limit and at most what is left: with 7 left
            // and 12 drawn, it takes 7.
            const int n = std::min(remaining, between(1, limit));
            remaining -= n;
            const std::size_t who = static_cast<std::size_t>(between(0, static_cast<int>(supporters.size()) - 1));
            const long day = between(start, lastDay);
            const int second = between(0, 86399);
            // With the clock at 08:00 China time, exactly these draws (today, after 08:00) would
            // lie in the future, so their offset comes from `random` whatever the real time. Every
            // other offset comes from `moments`. For example, at 10:00 a 09:00 draw still consumes
            // `random` but keeps its time. At 07:00 a 07:30 draw is moved back using `moments`.
            const bool drawnBack = day == today && second > kReferenceSecond;
            const int earlier = drawnBack ? between(60, 6 * 3600)
                                          : std::uniform_int_distribution<int>(60, 6 * 3600)(moments);
            double moment = static_cast<double>(day) * 86400.0 + second - 8 * 3600.0;
            // A moved support lands 1 minute to 6 hours before now.
            if (moment > now) moment = now - earlier;  // today's supports lie in the past
            // About one payment in ten fails; its failed_date is 15 minutes after it was made.
            const bool failed = between(0, 9) == 0;
            db.prepare(
                  "INSERT INTO supports (project_id, user_id, phone, num, status, create_date, failed_date) "
                  "VALUES (:project_id, :user_id, :phone, :num, :status, :create_date, :failed_date)")
                .bind(":project_id", projectId)
                .bind(":user_id", fmt::format("{}", 20000000 + who))
                .bind(":phone", supporters[who])
                .bind(":num", n)
                .bind(":status", std::string_view(failed ? "2" : "1"))
                .bind(":create_date", chinaDateTime(moment))
                .bind(":failed_date", failed ? std::optional<std::string>(chinaDateTime(moment + 900)) : std::nullopt)
                .run();
            // Adding the shares back means the successful supports sum to exactly saled_num.
            if (failed) remaining += n;  // a failed payment sold nothing
        }
    }
}

// Products are inserted before projects, whose sku_id refers to them.
void seedProjectData(Database& db, double now) {
    storePictures(db, "banner", PictureKind::Banner, kBanners);
    storePictures(db, "cover", PictureKind::Cover, kCovers);
    storePictures(db, "photo", PictureKind::Photo, kPhotos);
    seedBanners(db, now);
    seedProducts(db, now);
    seedProjects(db, now);
}

// The open project at `row`, the oldest first.
std::string oldestOpenProject(Database& db, DetailSample sample) {
    // Counts from the oldest open project, whereas the home edge rows count from the newest. An
    // offset past the last open project yields an empty id.
    auto row =
        db.prepare("SELECT project_id FROM projects WHERE status = '3' ORDER BY seq ASC LIMIT 1 OFFSET :row");
    row.bind(":row", oldestOpenRowOf(sample));
    return row.step() ? row.text("project_id") : std::string();
}

// Keeps the project's `count` earliest successful supports (adding supports of today when it has
// fewer) and makes its shares sold their sum.
void keepSupports(Database& db, const std::string& projectId, int count, double now) {
    // Deletes every failed support of the project, and every successful one beyond the `count`
    // lowest ids.
    db.prepare(
          "DELETE FROM supports WHERE project_id = :project_id AND id NOT IN "
          "(SELECT id FROM supports WHERE project_id = :project_id AND status = '1' ORDER BY id LIMIT :count)")
        .bind(":project_id", projectId)
        .bind(":count", count)
        .run();
    auto kept = db.prepare("SELECT COUNT(*) AS kept FROM supports WHERE project_id = :project_id");
    kept.bind(":project_id", projectId);
    kept.step();
    // Tops the project up to `count` supports. Added support n has user id 20000100 + n, phone
    // "1390000" plus 100 + n in four digits, n + 1 shares, and a time n + 1 hours before now. With
    // one kept and count 3, supports of 2 and 3 shares are added, 2 and 3 hours ago.
    for (auto n = kept.integer("kept"); n < count; ++n) {
        db.prepare(
              "INSERT INTO supports (project_id, user_id, phone, num, status, create_date) "
              "VALUES (:project_id, :user_id, :phone, :num, '1', :create_date)")
            .bind(":project_id", projectId)
            .bind(":user_id", fmt::format("{}", 20000100 + n))
            .bind(":phone", fmt::format("1390000{:04}", 100 + n))
            .bind(":num", n + 1)
            .bind(":create_date", chinaDateTime(now - 3600.0 * static_cast<double>(n + 1)))
            .run();
    }
    // COALESCE makes saled_num 0 when no successful support remains.
    db.prepare(
          "UPDATE projects SET saled_num = (SELECT COALESCE(SUM(num), 0) FROM supports "
          "WHERE project_id = :project_id AND status = '1') WHERE project_id = :project_id")
        .bind(":project_id", projectId)
        .run();
}

void seedDetailSamples(Database& db, double now) {
    // Looks the project up again on each call. Nothing here changes a status, so each sample keeps
    // naming the same project.
    const auto id = [&](DetailSample sample) { return oldestOpenProject(db, sample); };
    keepSupports(db, id(DetailSample::oneRecord), 1, now);
    keepSupports(db, id(DetailSample::twoRecords), 2, now);
    keepSupports(db, id(DetailSample::threeRecords), 3, now);
    keepSupports(db, id(DetailSample::fourRecords), 4, now);

    // Two projects break the rules the sample data otherwise keeps (an open project has shares
    // left; dates read): they are listed with the home list's edge rows, which checks leave out.
    // The home module makes that table; a database made without it gets the same table here.
    db.execute("CREATE TABLE IF NOT EXISTS home_edge_figures (project_id TEXT PRIMARY KEY REFERENCES projects(project_id))");
    const std::string soldOut = id(DetailSample::soldOut);
    keepSupports(db, soldOut, 2, now);
    // After keeping two supports, the target equals the shares sold, so no shares are left.
    db.prepare("UPDATE projects SET total_num = saled_num WHERE project_id = :project_id")
        .bind(":project_id", soldOut)
        .run();
    const std::string undated = id(DetailSample::unreadableDates);
    // projectRecord then reports remainingDays "0" wherever dayNumber cannot read the end, and
    // appends times to these texts as they are.
    db.prepare("UPDATE projects SET active_start = '2026/03/01', active_end = '待定' WHERE project_id = :project_id")
        .bind(":project_id", undated)
        .run();
    // OR IGNORE lets a project that the home module already listed, or a second run, add no
    // duplicate.
    for (const std::string& project : {soldOut, undated}) {
        db.prepare("INSERT OR IGNORE INTO home_edge_figures (project_id) VALUES (:project_id)")
            .bind(":project_id", project)
            .run();
    }

    std::string missing;
    // Joins the names with commas, the form chipDetail splits; {"rate", "years"} gives
    // "rate,years".
    for (const char* field : kDetailMissingFields) missing += (missing.empty() ? "" : ",") + std::string(field);
    // refusal takes its NULL default here, so this project is answered with the missing fields.
    // REPLACE overwrites an earlier quirk row for the same project.
    db.prepare("INSERT OR REPLACE INTO detail_quirks (project_id, missing_fields) VALUES (:project_id, :missing)")
        .bind(":project_id", id(DetailSample::missingFields))
        .bind(":missing", missing)
        .run();
    // missing_fields takes its '' default; chipDetail returns the refusal before reading it
    // anyway.
    db.prepare("INSERT OR REPLACE INTO detail_quirks (project_id, refusal) VALUES (:project_id, :refusal)")
        .bind(":project_id", id(DetailSample::refusedDetail))
        .bind(":refusal", std::string_view(kDetailRefusal))
        .run();
}

}  // namespace

const ServiceModule& projectServices() {
    namespace svc = zt::services;
    // Built once on first call and shared by every later call. Step 2 reshapes open projects that
    // step 1 creates.
    static const ServiceModule module{
        .name = "projects",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::getmainlogo, .handler = mainLogo, .replyType = ReplyType::Html},
                {.service = &svc::chiphome, .handler = chipHome, .replyType = ReplyType::Html},
                {.service = &svc::chipdetail, .handler = chipDetail},
                {.service = &svc::chiprecords, .handler = chipRecords, .replyType = ReplyType::Html},
            },
        .seedSteps =
            {
                {.number = 1, .what = "banners, products and 47 projects with their supports", .run = seedProjectData,
                 .inUnnumberedDatabases = true},
                {.number = 2, .what = "open projects reshaped for the project detail", .run = seedDetailSamples},
            },
    };
    return module;
}

}  // namespace sandbox
