// The launch form's rules without a window: which empty field is reported first, and the values of
// the signed request, which need every product value and a user.
#include "projects/launch/LaunchForm.h"

#include <gtest/gtest.h>

namespace {

using zt::LaunchForm;

struct EmptyCase {
    const char* name;
    LaunchForm::Input input;
    const char* message;  // nullptr: nothing is empty
};

class EmptyFields : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyFields, ReportTheFirstInOrder) {
    const auto& c = GetParam();
    const auto message = LaunchForm::emptyFieldMessage(c.input);
    if (c.message) {
        EXPECT_EQ(message, std::optional<std::string>(c.message));
    } else {
        EXPECT_FALSE(message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmptyFields,
    ::testing::Values(EmptyCase{"AllEmpty", {"", "", "", ""}, "项目名称不能为空"},
                      EmptyCase{"NoStart", {"名", "", "2027-01-02", "5"}, "发起时间不能为空！"},
                      EmptyCase{"NoEndWhateverTheShares", {"名", "2027-01-01", "", ""}, "结束时间不能为空"},
                      EmptyCase{"NoShares", {"名", "2027-01-01", "2027-01-02", ""}, "众筹份数不能为空！"},
                      // Blanks, an end before the start and a decimal share count are the gateway's to judge.
                      EmptyCase{"BlanksAndOddValuesPass", {"  ", "2027-02-01", "2027-01-01", "1.5"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

zt::CrowdBeganListModel product() {
    zt::CrowdBeganListModel p;
    p.sku_id = "SKU0001";
    p.price = "1000";
    p.skudesc = "描述";
    p.picurl = "http://h/a.png;http://h/b.png";
    p.name = "商品";
    return p;
}

TEST(LaunchFormTest, ValuesCarryBothDatesTwiceAndTheWholePictureList) {
    const auto values =
        LaunchForm::values(product(), std::string("10000001"), "bus_1", {"我的项目", "2027-01-01", "2027-02-01", "20"});
    ASSERT_TRUE(values);
    const LaunchForm::Values expected{
        {"userId", "10000001"},        {"sku_id", "SKU0001"},           {"name", "我的项目"},
        {"price", "1000"},             {"totalNum", "20"},              {"businessId", "bus_1"},
        {"activeStartDate", "2027-01-01"}, {"activeEndDate", "2027-02-01"}, {"startDate", "2027-01-01"},
        {"endDate", "2027-02-01"},     {"skudesc", "描述"},             {"picurl", "http://h/a.png;http://h/b.png"}};
    EXPECT_EQ(*values, expected);
}

TEST(LaunchFormTest, AMissingValueGivesNoRequest) {
    const LaunchForm::Input input{"名", "2027-01-01", "2027-02-01", "1"};
    EXPECT_FALSE(LaunchForm::values(product(), std::nullopt, "b", input)) << "nobody logged in";
    EXPECT_FALSE(LaunchForm::values(product(), std::string(), "b", input));
    for (auto field : {&zt::CrowdBeganListModel::sku_id, &zt::CrowdBeganListModel::price,
                       &zt::CrowdBeganListModel::skudesc, &zt::CrowdBeganListModel::picurl}) {
        auto p = product();
        p.*field = std::nullopt;
        EXPECT_FALSE(LaunchForm::values(p, std::string("1"), "b", input));
    }
    // An empty picture list is a present value.
    auto p = product();
    p.picurl = "";
    EXPECT_TRUE(LaunchForm::values(p, std::string("1"), "b", input));
}

}  // namespace
