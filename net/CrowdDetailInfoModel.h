/*
 * Holds one crowdfunding project in thirty-five Text members, each filled from the JSON key of the
 * same spelling through the table that fields() returns. The table is a function-local constant
 * built once, so the span handed back stays valid for every caller. It names the same thirty-five
 * keys as CrowdInfoModel, only in another order, so the home list and the detail reply fill
 * matching members. A key added to one of them is not read by the other until it gets a row there
 * too.
 */
#pragma once
// One crowdfunding project as the detail reply's "result" gives it. status "3" = in progress.

#include "net/KeyRule.h"

#include <span>

namespace zt {

struct CrowdDetailInfoModel {
    Text projectId;
    Text userId;
    Text sku_id;
    // Capital I, as in CrowdInfoModel; the catalogue record reads businessid instead, so the two
    // cannot share a row.
    Text businessId;
    Text name;
    Text price;
    // Amounts and counts such as totalAmt and saledNum are Text too; any sum or comparison has to
    // convert them first.
    Text totalAmt;
    Text saledNum;
    Text num;
    Text totalNum;
    Text activeStartDate;
    Text activeEndDate;
    Text startDate;
    Text endDate;
    Text modifyDate;
    Text createDate;
    Text expDate;
    Text picurl;
    Text income_type;
    Text projectDesc;
    // Kept as text like every member here, so "3" is a string value, not a number.
    Text status;
    Text remark;
    Text merchantId;
    Text rate;
    Text spu_id;
    Text spuName;
    Text remainingDays;
    Text channelType;
    Text deposit_amt;
    Text deposit_type;
    Text fastChannel;
    Text years;
    Text skuName;
    Text bttacc;
    Text succNum;

    // One row per member, in member order, which makes a member without a row easy to spot.
    static std::span<const RecordField<CrowdDetailInfoModel>> fields() {
        static constexpr RecordField<CrowdDetailInfoModel> table[] = {
            textField("projectId", &CrowdDetailInfoModel::projectId),
            textField("userId", &CrowdDetailInfoModel::userId),
            textField("sku_id", &CrowdDetailInfoModel::sku_id),
            textField("businessId", &CrowdDetailInfoModel::businessId),
            textField("name", &CrowdDetailInfoModel::name),
            textField("price", &CrowdDetailInfoModel::price),
            textField("totalAmt", &CrowdDetailInfoModel::totalAmt),
            textField("saledNum", &CrowdDetailInfoModel::saledNum),
            textField("num", &CrowdDetailInfoModel::num),
            textField("totalNum", &CrowdDetailInfoModel::totalNum),
            textField("activeStartDate", &CrowdDetailInfoModel::activeStartDate),
            textField("activeEndDate", &CrowdDetailInfoModel::activeEndDate),
            textField("startDate", &CrowdDetailInfoModel::startDate),
            textField("endDate", &CrowdDetailInfoModel::endDate),
            textField("modifyDate", &CrowdDetailInfoModel::modifyDate),
            textField("createDate", &CrowdDetailInfoModel::createDate),
            textField("expDate", &CrowdDetailInfoModel::expDate),
            textField("picurl", &CrowdDetailInfoModel::picurl),
            textField("income_type", &CrowdDetailInfoModel::income_type),
            textField("projectDesc", &CrowdDetailInfoModel::projectDesc),
            textField("status", &CrowdDetailInfoModel::status),
            textField("remark", &CrowdDetailInfoModel::remark),
            textField("merchantId", &CrowdDetailInfoModel::merchantId),
            textField("rate", &CrowdDetailInfoModel::rate),
            textField("spu_id", &CrowdDetailInfoModel::spu_id),
            textField("spuName", &CrowdDetailInfoModel::spuName),
            textField("remainingDays", &CrowdDetailInfoModel::remainingDays),
            textField("channelType", &CrowdDetailInfoModel::channelType),
            textField("deposit_amt", &CrowdDetailInfoModel::deposit_amt),
            textField("deposit_type", &CrowdDetailInfoModel::deposit_type),
            textField("fastChannel", &CrowdDetailInfoModel::fastChannel),
            textField("years", &CrowdDetailInfoModel::years),
            textField("skuName", &CrowdDetailInfoModel::skuName),
            textField("bttacc", &CrowdDetailInfoModel::bttacc),
            textField("succNum", &CrowdDetailInfoModel::succNum),
        };
        return table;
    }
};

}  // namespace zt
