/*
 * Holds one home-list project in thirty-five Text members, read by key through the table fields()
 * returns; every key is spelled as its member. The table is a function-local constant built once,
 * and the span points into it. Its key set equals CrowdDetailInfoModel's, so a project reads into
 * the same members from either reply.
 */
#pragma once
// One project row of the home list, filled by key from an element of the "morve.app.api.chiphome"
// reply's "result". status "3" = in progress; picurl is a ";"-joined list whose first URL is the
// cover.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct CrowdInfoModel {
    Text activeEndDate;
    Text activeStartDate;
    Text startDate;
    Text endDate;
    Text expDate;
    Text createDate;
    Text modifyDate;
    Text name;
    Text price;
    Text totalAmt;
    Text totalNum;
    Text saledNum;
    Text num;
    Text projectDesc;
    Text businessId;
    Text sku_id;
    Text projectId;
    Text userId;
    Text income_type;
    // Held whole: for "a.jpg;b.jpg" the member is that full string, and the cover a.jpg is only
    // its part before the first ";".
    Text picurl;
    Text remark;
    // Compared as text: the in-progress value is the string "3", not the number 3.
    Text status;
    Text merchantId;
    Text rate;
    // Text like the rest, so any day arithmetic needs a conversion first.
    Text remainingDays;
    Text spuName;
    Text spu_id;
    Text years;
    Text deposit_amt;
    Text channelType;
    Text deposit_type;
    Text fastChannel;
    Text skuName;
    Text bttacc;
    Text succNum;

    // Rows are in member order, one each; a new member needs both its declaration and a row.
    static std::span<const RecordField<CrowdInfoModel>> fields() {
        static constexpr RecordField<CrowdInfoModel> table[] = {
            textField("activeEndDate", &CrowdInfoModel::activeEndDate),
            textField("activeStartDate", &CrowdInfoModel::activeStartDate),
            textField("startDate", &CrowdInfoModel::startDate),
            textField("endDate", &CrowdInfoModel::endDate),
            textField("expDate", &CrowdInfoModel::expDate),
            textField("createDate", &CrowdInfoModel::createDate),
            textField("modifyDate", &CrowdInfoModel::modifyDate),
            textField("name", &CrowdInfoModel::name),
            textField("price", &CrowdInfoModel::price),
            textField("totalAmt", &CrowdInfoModel::totalAmt),
            textField("totalNum", &CrowdInfoModel::totalNum),
            textField("saledNum", &CrowdInfoModel::saledNum),
            textField("num", &CrowdInfoModel::num),
            textField("projectDesc", &CrowdInfoModel::projectDesc),
            textField("businessId", &CrowdInfoModel::businessId),
            textField("sku_id", &CrowdInfoModel::sku_id),
            textField("projectId", &CrowdInfoModel::projectId),
            textField("userId", &CrowdInfoModel::userId),
            textField("income_type", &CrowdInfoModel::income_type),
            textField("picurl", &CrowdInfoModel::picurl),
            textField("remark", &CrowdInfoModel::remark),
            textField("status", &CrowdInfoModel::status),
            textField("merchantId", &CrowdInfoModel::merchantId),
            textField("rate", &CrowdInfoModel::rate),
            textField("remainingDays", &CrowdInfoModel::remainingDays),
            textField("spuName", &CrowdInfoModel::spuName),
            textField("spu_id", &CrowdInfoModel::spu_id),
            textField("years", &CrowdInfoModel::years),
            textField("deposit_amt", &CrowdInfoModel::deposit_amt),
            textField("channelType", &CrowdInfoModel::channelType),
            textField("deposit_type", &CrowdInfoModel::deposit_type),
            textField("fastChannel", &CrowdInfoModel::fastChannel),
            textField("skuName", &CrowdInfoModel::skuName),
            textField("bttacc", &CrowdInfoModel::bttacc),
            textField("succNum", &CrowdInfoModel::succNum),
        };
        return table;
    }
};

}  // namespace zt
