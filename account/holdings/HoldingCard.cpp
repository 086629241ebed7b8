/*
 * Turns a holding into the texts of its card and works out how many shares it holds.
 */
#include "account/holdings/HoldingCard.h"

#include "platform/foundation/Text.h"

#include <algorithm>

namespace zt {

HoldingCard HoldingCard::from(const MyChipsModel& model) {
    HoldingCard card;
    const std::string pictures = model.picUrl.value_or("");
    // find returns npos when there is no ";", and substr then keeps the whole text: "a.jpg;b.jpg"
    // gives "a.jpg", and "a.jpg" stays as it is.
    card.pictureURL = pictures.substr(0, pictures.find(';'));
    card.title = model.name.value_or("");
    card.copies = "认筹份数：" + model.buyNum.value_or("") + "份";
    card.principal = "认筹本金：" + model.price.value_or("") + "￥";
    card.date = "认筹日期：" + fnd::Text::prefixUtf16(model.date.value_or(""), dateLength);
    card.yield = "年化收益：" + model.rate.value_or("");
    return card;
}

std::int64_t HoldingCard::sharesHeld(const MyChipsModel& model) {
    return std::max<std::int64_t>(0, fnd::Text::leadingInteger(model.buyNum.value_or("")));
}

}  // namespace zt
