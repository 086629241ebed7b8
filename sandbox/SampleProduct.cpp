#include "sandbox/SampleProduct.h"

namespace sandbox {

void insertProduct(Database& db, const SampleProduct& p) {
    db.prepare(
          "INSERT INTO products (sku_id, spu_id, spu_name, name, skudesc, inner_desc, address, province, city, "
          "county, support_detail, picurl, price, rate, merchant_id, linkman, persion_limit, deposit_amt, "
          "create_date, modify_date, expiry_date, status) VALUES (:sku_id, :spu_id, :spu_name, :name, :skudesc, "
          ":inner_desc, :address, :province, :city, :county, :support_detail, :picurl, :price, :rate, :merchant_id, "
          ":linkman, :persion_limit, :deposit_amt, :created, :created, :expiry_date, '1')")
        .bind(":sku_id", p.skuId)
        .bind(":spu_id", p.spuId)
        .bind(":spu_name", p.spuName)
        .bind(":name", p.name)
        .bind(":skudesc", p.description)
        .bind(":inner_desc", p.documents)
        .bind(":address", p.address)
        .bind(":province", p.province)
        .bind(":city", p.city)
        .bind(":county", p.county)
        .bind(":support_detail", p.facilities)
        .bind(":picurl", p.pictures)
        .bind(":price", p.price)
        .bind(":rate", p.rate)
        .bind(":merchant_id", p.merchantId)
        .bind(":linkman", p.linkman)
        .bind(":persion_limit", p.personLimit)
        .bind(":deposit_amt", p.deposit)
        .bind(":created", p.created)
        .bind(":expiry_date", p.expires)
        .run();
}

}  // namespace sandbox
