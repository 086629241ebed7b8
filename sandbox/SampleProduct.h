#pragma once
// One product of the sample catalogue as the products table keeps it. The projects module seeds the
// first products and the catalogue module the rest; both insert through insertProduct().

#include "sandbox/Database.h"

#include <string>

namespace sandbox {

struct SampleProduct {
    std::string skuId;
    std::string spuId;
    std::string spuName;
    std::string name;
    std::string description;  // skudesc
    std::string documents;    // inner_desc
    std::string address;
    std::string province;
    std::string city;
    std::string county;
    std::string facilities;  // support_detail
    std::string pictures;    // ";"-joined picture paths
    std::string price;
    std::string rate;
    std::string merchantId;
    std::string linkman;
    std::string personLimit;
    std::string deposit;
    std::string created;  // create and modify date, "yyyy-MM-dd HH:mm:ss"
    std::string expires;  // "yyyy-MM-dd"
};

void insertProduct(Database& db, const SampleProduct& product);

}  // namespace sandbox
