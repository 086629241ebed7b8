// The catalogue's product and merchant records: each takes exactly its keys from a reply by the key
// rule, in the order of the record, and ignores any other key.
#include "net/CrowdBeganListModel.h"
#include "net/GetCouponModel.h"
#include "net/MerchantModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Names in the order of the record's field table.
template <class Record>
std::vector<std::string> keysOf() {
    std::vector<std::string> keys;
    for (const auto& field : Record::fields()) keys.emplace_back(field.name);
    return keys;
}

// The reply gives each field the value of its name with "-value" appended, plus keys the record
// may lack. Each field is then read back through its member pointer.
template <class Record>
void takesItsKeysOnly() {
    nlohmann::json reply = {{"notAField", "x"}, {"userId", "10000001"}};
    for (const auto& key : keysOf<Record>()) reply[key] = key + "-value";
    Record record;
    zt::fillByKey(record, reply);
    for (const auto& field : Record::fields()) {
        EXPECT_EQ(record.*field.text, std::string(field.name) + "-value") << field.name;
    }
}

// The coupon has the same key set as the product row minus userId: 34 keys, from address to
// supportDetail.
TEST(ProductRecordsTest, CouponHasTheProductRowsKeysButTheUser) {
    std::set<std::string> row;
    for (const auto& key : keysOf<zt::CrowdBeganListModel>()) row.insert(key);
    row.erase("userId");
    const auto coupon = keysOf<zt::GetCouponModel>();
    EXPECT_EQ(coupon.size(), 34u);
    EXPECT_EQ(std::set<std::string>(coupon.begin(), coupon.end()), row);
    EXPECT_EQ(coupon.front(), "address");
    EXPECT_EQ(coupon.back(), "supportDetail");
    takesItsKeysOnly<zt::GetCouponModel>();
}

// The four envelope keys come first and remark last, 21 keys in all.
TEST(ProductRecordsTest, MerchantIsTheEnvelopeThenItsFields) {
    const auto merchant = keysOf<zt::MerchantModel>();
    ASSERT_EQ(merchant.size(), 21u);
    EXPECT_EQ((std::vector<std::string>(merchant.begin(), merchant.begin() + 4)),
              (std::vector<std::string>{"message", "message_desc", "status", "merchantid"}));
    EXPECT_EQ(merchant.back(), "remark");
    takesItsKeysOnly<zt::MerchantModel>();
}

}  // namespace
