/*
 * Declares a flat record of 34 fields, each a Text read by the key rule under the key its fields()
 * entry names. Nothing is nested or parsed, so values such as price, rate and createDate stay as
 * text. The members and the table entries correspond one to one, in the same order.
 */
#pragma once
// A product of the catalogue: the keys of a product row (CrowdBeganListModel) but the user's id.
// Nothing fills or reads it yet; it is the declared record of the older product page.

#include "net/KeyRule.h"

#include <span>

namespace zt {

// Every member is a Text, which can hold no value at all as well as an empty string; nothing is
// converted to a number.
struct GetCouponModel {
    Text address;
    Text badCount;
    Text businessid;
    Text certificatePicurl;
    Text city;
    Text commendationCount;
    Text commentCount;
    Text communicateScore;
    Text county;
    Text createDate;
    Text deposit_amt;
    Text descScore;
    Text expiryDate;
    Text generalCount;
    Text goodCount;
    Text innerDesc;
    Text linkman;
    Text merchantId;
    Text modifyDate;
    Text name;
    Text perfectScore;
    // persionLimit is spelled as the key it reads; changing the key string would stop it matching
    // the reply.
    Text persionLimit;
    Text pic;
    Text picurl;
    Text price;
    Text province;
    Text rate;
    Text remark;
    Text skuScore;
    // sku_id and spu_id keep underscores like deposit_amt, while most keys are camelCase; each key
    // string must match the reply exactly.
    Text sku_id;
    Text skudesc;
    Text spu_id;
    Text status;
    Text supportDetail;

    static std::span<const RecordField<GetCouponModel>> fields() {
        // The table lists the members in declaration order, alphabetical by key; a member added
        // above needs its own line here, or fields() gives no key for it.
        static constexpr RecordField<GetCouponModel> table[] = {
            textField("address", &GetCouponModel::address),
            textField("badCount", &GetCouponModel::badCount),
            textField("businessid", &GetCouponModel::businessid),
            textField("certificatePicurl", &GetCouponModel::certificatePicurl),
            textField("city", &GetCouponModel::city),
            textField("commendationCount", &GetCouponModel::commendationCount),
            textField("commentCount", &GetCouponModel::commentCount),
            textField("communicateScore", &GetCouponModel::communicateScore),
            textField("county", &GetCouponModel::county),
            textField("createDate", &GetCouponModel::createDate),
            textField("deposit_amt", &GetCouponModel::deposit_amt),
            textField("descScore", &GetCouponModel::descScore),
            textField("expiryDate", &GetCouponModel::expiryDate),
            textField("generalCount", &GetCouponModel::generalCount),
            textField("goodCount", &GetCouponModel::goodCount),
            textField("innerDesc", &GetCouponModel::innerDesc),
            textField("linkman", &GetCouponModel::linkman),
            textField("merchantId", &GetCouponModel::merchantId),
            textField("modifyDate", &GetCouponModel::modifyDate),
            textField("name", &GetCouponModel::name),
            textField("perfectScore", &GetCouponModel::perfectScore),
            textField("persionLimit", &GetCouponModel::persionLimit),
            textField("pic", &GetCouponModel::pic),
            textField("picurl", &GetCouponModel::picurl),
            textField("price", &GetCouponModel::price),
            textField("province", &GetCouponModel::province),
            textField("rate", &GetCouponModel::rate),
            textField("remark", &GetCouponModel::remark),
            textField("skuScore", &GetCouponModel::skuScore),
            textField("sku_id", &GetCouponModel::sku_id),
            textField("skudesc", &GetCouponModel::skudesc),
            textField("spu_id", &GetCouponModel::spu_id),
            textField("status", &GetCouponModel::status),
            textField("supportDetail", &GetCouponModel::supportDetail),
        };
        // The array is static, so the returned span keeps pointing at valid storage after fields()
        // returns.
        return table;
    }
};

}  // namespace zt
