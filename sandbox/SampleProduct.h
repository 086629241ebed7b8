#pragma once
// One product of the sample catalogue as the products table keeps it: its words, as the modules'
// tables write them, and its terms, which each module works out. The projects module seeds the
// first products and the catalogue module the rest; both insert through insertProduct().

#include "sandbox/Database.h"

#include <string>

namespace sandbox {

struct ProductText {
    const char* name;
    const char* spu;  // spu_name
    const char* province;
    const char* city;
    const char* county;
    const char* address;
    const char* description;  // skudesc
    const char* documents;    // inner_desc
    const char* facilities;   // support_detail
};

struct ProductTerms {
    std::string skuId;
    std::string spuId;
    std::string pictures;  // ";"-joined picture paths
    std::string price;
    std::string rate;
    std::string merchantId;
    std::string linkman;
    std::string personLimit;
    std::string deposit;
    std::string created;  // create and modify date, "yyyy-MM-dd HH:mm:ss"
    std::string expires;  // "yyyy-MM-dd"
};

void insertProduct(Database& db, const ProductText& text, const ProductTerms& terms);

}  // namespace sandbox
