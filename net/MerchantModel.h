/*
 * Maps a merchant reply, envelope texts first and merchant details after, onto one flat record of
 * text members through the key table below.
 */
#pragma once
// A merchant reply: the envelope, then the merchant's fields. No service answers with a merchant yet.

#include "net/KeyRule.h"

#include <span>

namespace zt {

// Every member is text: a merchantStatus sent as the number 2 is stored as "2", and one sent as
// null stays without text.
struct MerchantModel {
    Text message;
    Text message_desc;
    Text status;
    Text merchantid;
    Text phone;
    Text address;
    Text licenceid;
    Text merchantDesc;
    Text merchantName;
    Text legalName;
    Text linkphone;
    Text linkman;
    Text linkmanemail;
    Text username;
    Text type;
    Text idcard;
    Text profilePicUrl;
    Text licencePicUrl;
    Text merchantRegAdr;
    Text merchantStatus;
    Text remark;

    // The table is a function-local static constexpr array, built once and never freed, so the
    // returned span points at storage that outlives every caller.
    static std::span<const RecordField<MerchantModel>> fields() {
        // Names are matched exactly and case-sensitively against reply keys, so mixed styles such
        // as "merchantid" and "merchantName" must be kept exactly as written.
        static constexpr RecordField<MerchantModel> table[] = {
            textField("message", &MerchantModel::message),
            textField("message_desc", &MerchantModel::message_desc),
            textField("status", &MerchantModel::status),
            textField("merchantid", &MerchantModel::merchantid),
            textField("phone", &MerchantModel::phone),
            textField("address", &MerchantModel::address),
            textField("licenceid", &MerchantModel::licenceid),
            textField("merchantDesc", &MerchantModel::merchantDesc),
            textField("merchantName", &MerchantModel::merchantName),
            textField("legalName", &MerchantModel::legalName),
            textField("linkphone", &MerchantModel::linkphone),
            textField("linkman", &MerchantModel::linkman),
            textField("linkmanemail", &MerchantModel::linkmanemail),
            textField("username", &MerchantModel::username),
            textField("type", &MerchantModel::type),
            textField("idcard", &MerchantModel::idcard),
            textField("profilePicUrl", &MerchantModel::profilePicUrl),
            textField("licencePicUrl", &MerchantModel::licencePicUrl),
            textField("merchantRegAdr", &MerchantModel::merchantRegAdr),
            textField("merchantStatus", &MerchantModel::merchantStatus),
            textField("remark", &MerchantModel::remark),
        };
        return table;
    }
};

}  // namespace zt
