/*
 * Declares a product's description as thirty-five text fields and a fields() table pairing each
 * key with the member of the same name. Keys mix camel case with snake case (sku_id, spu_id,
 * deposit_amt), and each row must match the reply's spelling exactly, including persionLimit and
 * commendationCount as they stand. Prices, rates, counts and scores are all held as Text, so
 * callers convert them before any arithmetic.
 */
#pragma once
// A product's description: the "sku" object of a product-detail reply (no envelope).

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct discriptionModel {
    Text address;
    Text businessid;
    Text certificatePicurl;
    Text city;
    Text commendationCount;
    Text county;
    Text createDate;
    Text expiryDate;
    Text innerDesc;
    Text linkman;
    Text modifyDate;
    Text name;
    // Kept as spelled: its key text must match the reply's key, so renaming it here would leave it
    // unfilled.
    Text persionLimit;
    Text pic;
    Text picurl;
    Text price;
    Text province;
    Text rate;
    Text remark;
    // sku_id and spu_id are in snake case while their neighbours are camel case; the key text
    // follows each one.
    Text sku_id;
    Text skudesc;
    Text spu_id;
    Text status;
    Text supportDetail;
    Text userId;
    // deposit_amt and the fields after it come after the alphabetical run; table order follows
    // member order, not the alphabet.
    Text deposit_amt;
    Text merchantId;
    Text badCount;
    Text commentCount;
    // Scores and counts, like price and rate above, are text; an empty Text is what a missing key
    // leaves.
    Text communicateScore;
    Text descScore;
    Text generalCount;
    Text goodCount;
    Text perfectScore;
    Text skuScore;

    static std::span<const RecordField<discriptionModel>> fields() {
        // Static constexpr, so the 35 rows are fixed at compile time and the span returned below
        // stays valid; a new member needs its own row here.
        static constexpr RecordField<discriptionModel> table[] = {
            textField("address", &discriptionModel::address),
            textField("businessid", &discriptionModel::businessid),
            textField("certificatePicurl", &discriptionModel::certificatePicurl),
            textField("city", &discriptionModel::city),
            textField("commendationCount", &discriptionModel::commendationCount),
            textField("county", &discriptionModel::county),
            textField("createDate", &discriptionModel::createDate),
            textField("expiryDate", &discriptionModel::expiryDate),
            textField("innerDesc", &discriptionModel::innerDesc),
            textField("linkman", &discriptionModel::linkman),
            textField("modifyDate", &discriptionModel::modifyDate),
            textField("name", &discriptionModel::name),
            textField("persionLimit", &discriptionModel::persionLimit),
            textField("pic", &discriptionModel::pic),
            textField("picurl", &discriptionModel::picurl),
            textField("price", &discriptionModel::price),
            textField("province", &discriptionModel::province),
            textField("rate", &discriptionModel::rate),
            textField("remark", &discriptionModel::remark),
            textField("sku_id", &discriptionModel::sku_id),
            textField("skudesc", &discriptionModel::skudesc),
            textField("spu_id", &discriptionModel::spu_id),
            textField("status", &discriptionModel::status),
            textField("supportDetail", &discriptionModel::supportDetail),
            textField("userId", &discriptionModel::userId),
            textField("deposit_amt", &discriptionModel::deposit_amt),
            textField("merchantId", &discriptionModel::merchantId),
            textField("badCount", &discriptionModel::badCount),
            textField("commentCount", &discriptionModel::commentCount),
            textField("communicateScore", &discriptionModel::communicateScore),
            textField("descScore", &discriptionModel::descScore),
            textField("generalCount", &discriptionModel::generalCount),
            textField("goodCount", &discriptionModel::goodCount),
            textField("perfectScore", &discriptionModel::perfectScore),
            textField("skuScore", &discriptionModel::skuScore),
        };
        return table;
    }
};

}  // namespace zt
