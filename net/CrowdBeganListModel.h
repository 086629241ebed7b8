/*
 * Holds one catalogue product in thirty-five Text members, each read from the JSON key of the same
 * spelling through the table that fields() returns. The table is built once as a function-local
 * constant, and the returned span points into it. Adding a member means adding both the member and
 * its row. The key string in the row, not the member name, is what ties a member to the reply, so
 * keys such as userId and sku_id keep their mixed styles.
 */
#pragma once
// One product of the catalogue, filled by key from an element of the "morve.app.api.productlist"
// reply's "result". picurl is a ";"-joined list whose first URL is the cover; createDate and
// expiryDate bound the product's validity. The record travels from the list to the product detail
// and on to the launch form.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct CrowdBeganListModel {
    Text sku_id;
    Text userId;
    Text linkman;
    Text name;
    // price, rate and the counts and scores are held as Text like every other member; none is a
    // numeric member, so any arithmetic needs a conversion first.
    Text price;
    Text address;
    Text supportDetail;
    Text persionLimit;
    Text rate;
    Text skudesc;
    Text innerDesc;
    Text certificatePicurl;
    Text pic;
    // Held whole: for "a.jpg;b.jpg" the member is that full string, and the cover a.jpg is only
    // its part before the first ";".
    Text picurl;
    Text status;
    Text expiryDate;
    Text createDate;
    Text modifyDate;
    Text remark;
    // Lower-case i here, while both project records read businessId; the key must stay as the
    // catalogue reply spells it.
    Text businessid;
    Text spu_id;
    Text province;
    Text city;
    Text county;
    Text commendationCount;
    Text skuScore;
    Text descScore;
    Text communicateScore;
    Text perfectScore;
    Text commentCount;
    Text goodCount;
    Text generalCount;
    Text badCount;
    Text deposit_amt;
    Text merchantId;

    // Rows follow member order, one per member, which makes a member without a row easy to spot.
    static std::span<const RecordField<CrowdBeganListModel>> fields() {
        static constexpr RecordField<CrowdBeganListModel> table[] = {
            textField("sku_id", &CrowdBeganListModel::sku_id),
            textField("userId", &CrowdBeganListModel::userId),
            textField("linkman", &CrowdBeganListModel::linkman),
            textField("name", &CrowdBeganListModel::name),
            textField("price", &CrowdBeganListModel::price),
            textField("address", &CrowdBeganListModel::address),
            textField("supportDetail", &CrowdBeganListModel::supportDetail),
            textField("persionLimit", &CrowdBeganListModel::persionLimit),
            textField("rate", &CrowdBeganListModel::rate),
            textField("skudesc", &CrowdBeganListModel::skudesc),
            textField("innerDesc", &CrowdBeganListModel::innerDesc),
            textField("certificatePicurl", &CrowdBeganListModel::certificatePicurl),
            textField("pic", &CrowdBeganListModel::pic),
            textField("picurl", &CrowdBeganListModel::picurl),
            textField("status", &CrowdBeganListModel::status),
            textField("expiryDate", &CrowdBeganListModel::expiryDate),
            textField("createDate", &CrowdBeganListModel::createDate),
            textField("modifyDate", &CrowdBeganListModel::modifyDate),
            textField("remark", &CrowdBeganListModel::remark),
            textField("businessid", &CrowdBeganListModel::businessid),
            textField("spu_id", &CrowdBeganListModel::spu_id),
            textField("province", &CrowdBeganListModel::province),
            textField("city", &CrowdBeganListModel::city),
            textField("county", &CrowdBeganListModel::county),
            textField("commendationCount", &CrowdBeganListModel::commendationCount),
            textField("skuScore", &CrowdBeganListModel::skuScore),
            textField("descScore", &CrowdBeganListModel::descScore),
            textField("communicateScore", &CrowdBeganListModel::communicateScore),
            textField("perfectScore", &CrowdBeganListModel::perfectScore),
            textField("commentCount", &CrowdBeganListModel::commentCount),
            textField("goodCount", &CrowdBeganListModel::goodCount),
            textField("generalCount", &CrowdBeganListModel::generalCount),
            textField("badCount", &CrowdBeganListModel::badCount),
            textField("deposit_amt", &CrowdBeganListModel::deposit_amt),
            textField("merchantId", &CrowdBeganListModel::merchantId),
        };
        return table;
    }
};

}  // namespace zt
