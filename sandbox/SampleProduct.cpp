/*
 * Inserts one sample product into the products table, binding its words from ProductText and its
 * terms from ProductTerms.
 */
#include "sandbox/SampleProduct.h"

namespace sandbox {

void insertProduct(Database& db, const ProductText& text, const ProductTerms& p) {
    // Create and modify date both take :created, and status is always '1'; every other column
    // takes its own field. The ProductText members are bound through string_view, so each must be
    // a non-null, NUL-terminated string.
    db.prepare(
          "INSERT INTO products (sku_id, spu_id, spu_name, name, skudesc, inner_desc, address, province, city, "
          "county, support_detail, picurl, price, rate, merchant_id, linkman, persion_limit, deposit_amt, "
          "create_date, modify_date, expiry_date, status) VALUES (:sku_id, :spu_id, :spu_name, :name, :skudesc, "
          ":inner_desc, :address, :province, :city, :county, :support_detail, :picurl, :price, :rate, :merchant_id, "
          ":linkman, :persion_limit, :deposit_amt, :created, :created, :expiry_date, '1')")
        .bind(":sku_id", p.skuId)
        .bind(":spu_id", p.spuId)
        .bind(":spu_name", std::string_view(text.spu))
        .bind(":name", std::string_view(text.name))
        .bind(":skudesc", std::string_view(text.description))
        .bind(":inner_desc", std::string_view(text.documents))
        .bind(":address", std::string_view(text.address))
        .bind(":province", std::string_view(text.province))
        .bind(":city", std::string_view(text.city))
        .bind(":county", std::string_view(text.county))
        .bind(":support_detail", std::string_view(text.facilities))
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
