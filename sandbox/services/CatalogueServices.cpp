// The product catalogue and launching a project: the product list, a product's description and
// "chipadd", which adds a project in status "1" (announced) that the home list then shows. The
// products table is the projects module's; this module adds ten products of its own, among them
// the odd ones a product page must cope with: one picture only, no pictures, a description longer
// than its box, and an address the geocoder does not know. A product's description comes with its
// dated prices (the first of each of the last six months), which the older product page keeps.

#include "sandbox/Checks.h"
#include "sandbox/Paging.h"
#include "sandbox/Pictures.h"
#include "sandbox/SampleProduct.h"
#include "sandbox/Service.h"

#include "net/Services.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

namespace {

// std::from_chars must consume the whole text. "5000" gives 5000 and "-5" gives -5. "", "5000.0",
// " 5", "+5" and values beyond int64 give nullopt.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so comparing end with the text's end
    // rejects trailing characters such as "12a".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "yyyy-MM-dd" of a stored date or date and time.
std::string dayOf(const std::string& stored) { return stored.substr(0, 10); }

// productList, productDetail and chipAdd share this one column list, so productRecord and chipAdd
// can read any of these columns by name.
constexpr const char* kProductColumns =
    "sku_id, spu_id, name, skudesc, inner_desc, address, province, city, county, support_detail, picurl, price, "
    "rate, merchant_id, linkman, persion_limit, deposit_amt, create_date, modify_date, expiry_date, status";

// This builds the reply object for the current row. userId, certificatePicurl, pic and remark are
// always empty, the five counts are always "0" and the four scores always "5".
Json productRecord(const ServiceContext& ctx, const Statement& row) {
    Json p;
    p["sku_id"] = row.text("sku_id");
    p["userId"] = "";
    p["linkman"] = row.text("linkman");
    p["name"] = row.text("name");
    p["price"] = row.text("price");
    p["address"] = row.text("address");
    p["supportDetail"] = row.text("support_detail");
    p["persionLimit"] = row.text("persion_limit");
    p["rate"] = row.text("rate");
    p["skudesc"] = row.text("skudesc");
    p["innerDesc"] = row.text("inner_desc");
    p["certificatePicurl"] = "";
    p["pic"] = "";
    // picurl is passed through ctx.pictureList rather than sent as stored.
    p["picurl"] = ctx.pictureList(row.text("picurl"));
    p["status"] = row.text("status");
    // The validity as days: the launch form shows them and the project's dates must lie within.
    p["expiryDate"] = dayOf(row.text("expiry_date"));
    p["createDate"] = dayOf(row.text("create_date"));
    // Unlike expiryDate and createDate, modifyDate keeps its time of day.
    p["modifyDate"] = row.text("modify_date");
    p["remark"] = "";
    // businessid comes from the gateway options, not the product row, so it is the same for every
    // product.
    p["businessid"] = ctx.options.businessId;
    p["spu_id"] = row.text("spu_id");
    p["province"] = row.text("province");
    p["city"] = row.text("city");
    p["county"] = row.text("county");
    for (const char* count : {"commendationCount", "commentCount", "goodCount", "generalCount", "badCount"}) {
        p[count] = "0";
    }
    for (const char* score : {"skuScore", "descScore", "communicateScore", "perfectScore"}) p[score] = "5";
    p["deposit_amt"] = row.text("deposit_amt");
    p["merchantId"] = row.text("merchant_id");
    return p;
}

// Only products with status '1' are listed, in sku_id order.
Json productList(ServiceContext& ctx, const ServiceRequest& request) {
    const auto page = pagingOf(request, 15);
    if (!page) return refusal("分页参数不正确");
    auto rows = ctx.db.prepare(
        fmt::format("SELECT {} FROM products WHERE status = '1' ORDER BY sku_id LIMIT :limit OFFSET :offset",
                    kProductColumns));
    // One row more than page->size is requested; pageReply receives the statement with that extra
    // row and the page.
    rows.bind(":limit", page->size + 1).bind(":offset", page->offset());
    return pageReply(rows, *page, [&](Statement& row) { return productRecord(ctx, row); });
}

// Both a missing and an unknown sku_id are refused. On success the reply carries the product plus
// its dated prices.
Json productDetail(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string sku = request.value("sku_id");
    if (sku.empty()) return refusal("缺少商品编号");
    auto row = ctx.db.prepare(fmt::format("SELECT {} FROM products WHERE sku_id = :sku_id", kProductColumns));
    row.bind(":sku_id", sku);
    if (!row.step()) return refusal("商品不存在");
    Json reply = success("查询成功");
    reply["result"]["sku"] = productRecord(ctx, row);
    reply["result"]["dates"] = Json::array();
    reply["result"]["price"] = Json::array();
    // Rows come in date order, and each date is pushed into both arrays, so dates[i] and price[i]
    // describe the same month.
    auto prices = ctx.db.prepare("SELECT date, price FROM product_prices WHERE sku_id = :sku_id ORDER BY date");
    prices.bind(":sku_id", sku);
    while (prices.step()) {
        reply["result"]["dates"].push_back(prices.text("date"));
        reply["result"]["price"].push_back({{"date", prices.text("date")}, {"price", prices.text("price")}});
    }
    return reply;
}

// This is true for an empty string or one of spaces, tabs and line breaks only, so "  \t" counts
// as blank.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The stored paths of the pictures the client sent back: this gateway's own addresses lose their
// prefix (so they are not prefixed twice when the project is read), anything else is dropped.
std::string storedPictures(const ServiceContext& ctx, const std::string& sent) {
    std::string paths;
    std::size_t from = 0;
    // Using <= lets the loop take the piece after the last ';'. Empty input yields one empty
    // piece, which is dropped, so the result is "".
    while (from <= sent.size()) {
        std::size_t end = sent.find(';', from);
        if (end == std::string::npos) end = sent.size();
        std::string one = sent.substr(from, end - from);
        // The prefix is only stripped when pictureBase is set; otherwise addresses stay whole and
        // fail the test below.
        if (!ctx.pictureBase.empty() && one.starts_with(ctx.pictureBase)) one.erase(0, ctx.pictureBase.size());
        // Only paths under /pictures/ are kept, joined by ';'. For "a.jpg;" + pictureBase +
        // "/pictures/b.jpg" the result is "/pictures/b.jpg".
        if (one.starts_with("/pictures/")) {
            if (!paths.empty()) paths += ';';
            paths += one;
        }
        from = end + 1;
    }
    return paths;
}

Json chipAdd(ServiceContext& ctx, const ServiceRequest& request) {
    const std::string userId = request.value("userId");
    {
        auto user = ctx.db.prepare("SELECT 1 FROM users WHERE user_id = :user_id");
        user.bind(":user_id", userId);
        // An empty userId is refused like an unknown one.
        if (userId.empty() || !user.step()) return refusal("用户不存在");
    }
    auto product = ctx.db.prepare(fmt::format("SELECT {} FROM products WHERE sku_id = :sku_id", kProductColumns));
    product.bind(":sku_id", request.value("sku_id"));
    // The sku_id is bound before its emptiness is tested; an empty one finds no row and both cases
    // give the same refusal.
    if (request.value("sku_id").empty() || !product.step()) return refusal("商品不存在");

    const auto price = wholeNumber(request.value("price"));
    // The sent price must parse and equal the product's price as whole numbers. "4500" for a
    // product at "4500" passes, while "4500.00" or "4000" is refused.
    if (!price || *price <= 0 || price != wholeNumber(product.text("price"))) return refusal("价格与商品不符");
    const std::string name = request.value("name");
    if (blank(name)) return refusal("项目名称不能为空");
    if (utf8Length(name) > 50) return refusal("项目名称不能超过50个字");
    const auto shares = wholeNumber(request.value("totalNum"));
    // The share count must be a whole number from 1 to 100000.
    if (!shares || *shares < 1 || *shares > 100000) return refusal("众筹份数须为正整数");

    const std::string start = request.value("activeStartDate"), end = request.value("activeEndDate");
    // Each date is sent twice, under two names, and both copies must agree.
    if (request.value("startDate") != start || request.value("endDate") != end) return refusal("项目时间不一致");
    const auto first = dayNumber(start), last = dayNumber(end);
    if (!first || !last) return refusal("时间格式不正确");
    if (*last < *first) return refusal("结束时间不能早于开始时间");
    const auto validFrom = dayNumber(dayOf(product.text("create_date")));
    const auto validTo = dayNumber(dayOf(product.text("expiry_date")));
    // Both project days must lie within the product's validity, from its creation day to its
    // expiry day inclusive.
    if (!validFrom || !validTo || *first < *validFrom || *last > *validTo) return refusal("项目时间不在商品有效期内");

    // With no projects, seq starts at 1 and the first id is 20260001; otherwise each is one above
    // the current maximum.
    auto next = ctx.db.prepare(
        "SELECT COALESCE(MAX(seq), 0) + 1 AS seq, COALESCE(MAX(CAST(project_id AS INTEGER)), 20260000) + 1 AS id "
        "FROM projects");
    next.step();
    const std::int64_t seq = next.integer("seq");
    const std::string projectId = std::to_string(next.integer("id"));
    // If none of the client's pictures survive storedPictures, the product's own pictures are
    // used.
    std::string pictures = storedPictures(ctx, request.value("picurl"));
    if (pictures.empty()) pictures = product.text("picurl");

    // num is the smaller of the shares and 50 (30 shares give 30, 200 give 50). The deposit is ten
    // times the price (4500 gives "45000"). exp_date is 365 days after the last day, turned into
    // seconds for chinaDate.
    ctx.db
        .prepare(
            "INSERT INTO projects (project_id, seq, user_id, sku_id, name, price, total_num, saled_num, num, "
            "active_start, active_end, create_date, modify_date, exp_date, picurl, income_type, project_desc, "
            "status, remark, merchant_id, rate, years, deposit_amt, deposit_type, channel_type, fast_channel) "
            "VALUES (:project_id, :seq, :user_id, :sku_id, :name, :price, :total_num, 0, :num, :active_start, "
            ":active_end, :created, :created, :exp_date, :picurl, '1', :project_desc, '1', '', :merchant_id, :rate, "
            "'1', :deposit_amt, '1', '1', '0')")
        .bind(":project_id", projectId)
        .bind(":seq", seq)
        .bind(":user_id", userId)
        .bind(":sku_id", product.text("sku_id"))
        .bind(":name", name)
        .bind(":price", *price)
        .bind(":total_num", *shares)
        .bind(":num", std::min<std::int64_t>(*shares, 50))
        .bind(":active_start", start)
        .bind(":active_end", end)
        .bind(":created", chinaDateTime(ctx.now))
        .bind(":exp_date", chinaDate(static_cast<double>(*last + 365) * 86400.0))
        .bind(":picurl", pictures)
        .bind(":project_desc", request.value("skudesc"))
        .bind(":merchant_id", product.text("merchant_id"))
        .bind(":rate", product.text("rate"))
        .bind(":deposit_amt", std::to_string(*price * 10))
        .run();
    Json reply = success("发起众筹成功");
    reply["projectId"] = projectId;
    return reply;
}

// Sample data.

struct Product {
    // This holds the product's name, category, place and description texts, passed to
    // insertProduct unchanged.
    ProductText text;
    int pictures;  // 0: none, 1: the cover only, else the cover and two photos
};

constexpr const char* kLongDescription =
    "项目位于城市新中心核心地段，总建筑面积约十二万平方米，由三栋超高层住宅、一栋甲级写字楼和约两万平方米的"
    "商业街区组成。住宅部分为精装修交付，户型从七十平方米的两居室到一百四十平方米的四居室不等，全部南北通透，"
    "标准层两梯四户，得房率约百分之八十。写字楼由国际物业管理公司统一运营，目前预租率已超过百分之六十，"
    "主要租户为金融、科技和专业服务类企业。商业街区引入大型超市、影院、健身中心和特色餐饮，"
    "为周边十余万常住人口提供日常消费服务。众筹份额对应项目整体收益权，收益来源包括租金收入与物业增值，"
    "按季度结算，项目期满后由运营方按约定价格回购份额。";

// Array order sets the numbering: these become SKU0009 to SKU0018, the second has only a cover and
// the third no pictures.
constexpr std::array<Product, 10> kProducts = {{
    {"北京国贸·紫桐服务式公寓", "服务式公寓", "北京市", "北京市", "朝阳区", "北京市朝阳区建国路77号",
     "国贸商圈服务式公寓，整层持有，由国际酒店管理集团运营，月均入住率约90%。", "房屋所有权证、酒店管理合同齐全。",
     "地铁1号线国贸站；国贸商城、北京协和医院国际医疗部。", 3},
    {"陆家嘴·桐苑江景公寓", "公寓", "上海市", "上海市", "浦东新区", "上海市浦东新区陆家嘴环路1000号",
     "黄浦江畔精装公寓，单一户型，整栋统一出租。", "不动产权证、租赁备案证明齐全。",
     "地铁2号线陆家嘴站；正大广场、东方医院。", 1},
    {"南山科技园·紫桐研发楼", "研发楼", "广东省", "深圳市", "南山区", "广东省深圳市南山区科技园科苑路15号",
     "科技园区研发办公楼，已整体出租给软件企业，图片资料整理中。", "不动产权证、整体租赁合同齐全。",
     "地铁1号线高新园站；深圳湾科技生态园、南山医院。", 0},
    {"城市新中心·桐城综合体", "综合体", "广东省", "广州市", "天河区", "广东省广州市天河区珠江新城花城大道88号",
     kLongDescription, "国有土地使用证、建设工程规划许可证、预售许可证齐全。",
     "地铁3号线、5号线珠江新城站；花城广场、广东省博物馆、广州大剧院。", 3},
    {"洱海·桐隐民宿", "民宿", "云南省", "大理白族自治州", "大理市", "云南省大理市双廊镇玉几岛村12号",
     "洱海东岸精品民宿，十二间客房，由本地民宿品牌运营。", "经营许可证、租赁合同齐全。",
     "距大理机场一小时车程；双廊古镇、南诏风情岛。", 3},
    {"西湖·紫桐茶院", "文旅", "浙江省", "杭州市", "西湖区", "浙江省杭州市西湖区龙井路18号",
     "龙井茶园旁的茶文化院落，餐饮与茶事体验一体运营。", "集体土地租赁合同、经营许可证齐全。",
     "灵隐寺、龙井村、中国茶叶博物馆。", 3},
    {"建国门·桐府写字楼", "写字楼", "北京市", "北京市", "东城区", "北京市东城区建国路甲1号",
     "长安街沿线写字楼整层，出租率95%。", "房屋所有权证、租赁合同齐全。", "地铁1号线、2号线建国门站。", 3},
    {"浦东·紫桐长租社区", "长租公寓", "上海市", "上海市", "浦东新区", "上海市浦东新区张江路200号",
     "张江科学城长租社区，三百套公寓，由长租品牌运营。", "不动产权证、运营协议齐全。",
     "地铁2号线张江高科站；张江人工智能岛。", 3},
    {"南山·桐湾海景酒店", "酒店", "广东省", "深圳市", "南山区", "广东省深圳市南山区望海路1188号",
     "深圳湾海景酒店客房部分产权，统一由酒店运营。", "不动产权证、酒店托管协议齐全。",
     "深圳湾公园、海上世界、蛇口邮轮母港。", 3},
    {"天河·紫桐商务公寓", "公寓", "广东省", "广州市", "天河区", "广东省广州市天河区体育西路103号",
     "天河体育中心旁商务公寓，适合短租与商务出行。", "不动产权证、租赁合同齐全。", "地铁1号线体育西路站；天河城。", 3},
}};

void seedCatalogue(Database& db, double now) {
    constexpr int kFirst = 9;  // the projects module's products are SKU0001 to SKU0008
    // n is raised before use, so the first product is number 9.
    int n = kFirst - 1;
    for (const Product& p : kProducts) {
        ++n;
        std::string pictures;
        // Covers cycle through 1 to 12 and photos through 1 to 8. For n = 9 that is cover 9 and
        // photos 2 and 5. A product with pictures 0 gets an empty string.
        if (p.pictures >= 1) pictures = picturePath("cover", (n - 1) % 12 + 1);
        if (p.pictures > 1) {
            pictures += ";" + picturePath("photo", n % 8 + 1) + ";" + picturePath("photo", (n + 3) % 8 + 1);
        }
        // For n = 9 this gives SKU0009, SPU109, price 4500 and rate 5 + 9 % 4 = 6, so "6.50%".
        // Products were created 200 days ago and expire 3 × 365 days ahead.
        insertProduct(db, p.text,
                      {.skuId = fmt::format("SKU{:04}", n),
                       .spuId = fmt::format("SPU{:03}", 100 + n),
                       .pictures = pictures,
                       .price = std::to_string(500 * n),
                       .rate = fmt::format("{}.50%", 5 + n % 4),
                       .merchantId = "M0002",
                       .linkman = "李经理",
                       .personLimit = "100",
                       .deposit = "5000",
                       .created = chinaDateTime(now - 86400.0 * 200),
                       .expires = chinaDate(now + 86400.0 * 3 * 365)});
    }
}

// Each product has at most one price per date, and every sku_id must name a product.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS product_prices (
  sku_id TEXT NOT NULL REFERENCES products(sku_id), date TEXT NOT NULL, price TEXT NOT NULL,
  PRIMARY KEY (sku_id, date)
);
)SQL";

// Six monthly prices of every product, rising by 2 % a month to today's price.
void seedPrices(Database& db, double now) {
    // This reads every product in the table, not only this module's ten, and collects them before
    // any insert runs.
    auto products = db.prepare("SELECT sku_id, price FROM products ORDER BY sku_id");
    std::vector<std::pair<std::string, std::int64_t>> rows;
    while (products.step()) rows.emplace_back(products.text("sku_id"), wholeNumber(products.text("price")).value_or(0));
    const std::string today = chinaDate(now);
    for (const auto& [sku, price] : rows) {
        for (int monthsAgo = 5; monthsAgo >= 0; --monthsAgo) {
            // The month is counted back from today's. If today is in month 2, five months ago
            // gives -3, which becomes month 9 of the year before.
            int year = std::stoi(today.substr(0, 4)), month = std::stoi(today.substr(5, 2)) - monthsAgo;
            while (month < 1) {
                month += 12;
                --year;
            }
            // Integer arithmetic: for 4500, five months ago is 4500 × 90 / 100 = 4050, then 4140,
            // 4230, 4320, 4410 and 4500 this month. INSERT OR IGNORE keeps an existing row for the
            // same product and date.
            db.prepare("INSERT OR IGNORE INTO product_prices (sku_id, date, price) VALUES (:sku_id, :date, :price)")
                .bind(":sku_id", sku)
                .bind(":date", fmt::format("{:04}-{:02}-01", year, month))
                .bind(":price", std::to_string(price * (100 - 2 * monthsAgo) / 100))
                .run();
        }
    }
}

}  // namespace

// The function-local static is built once and returned by reference after. Step 2 reads the
// products table, so it needs step 1's products in place to price them.
const ServiceModule& catalogueServices() {
    namespace svc = zt::services;
    static const ServiceModule module{
        .name = "catalogue",
        .schema = kSchema,
        .services =
            {
                {.service = &svc::productlist, .handler = productList, .replyType = ReplyType::Html},
                {.service = &svc::productdetail, .handler = productDetail},
                {.service = &svc::chipadd, .handler = chipAdd},
            },
        .seedSteps =
            {
                {.number = 1, .what = "ten more products, with one picture, none, a long description, an unknown place",
                 .run = seedCatalogue},
                {.number = 2, .what = "six monthly prices of every product", .run = seedPrices},
            },
    };
    return module;
}

}  // namespace sandbox
