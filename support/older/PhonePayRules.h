#pragma once
// What the older bank-card pay screen and its order confirmation decide apart from drawing: the
// four calls of the phone pay, the interface layout chosen by the screen's height, where the bank
// pop-up stands and where each bank button goes in it, and how far the keyboard lifts the screen.
//
// The calls go as these screens always sent them: values as they are, the bank list by GET. The
// user id is the logged-in user's (the caller sends nothing without one) and the business id comes
// from the settings; the phone pay is signed by the one signing rule, its key never in a field.

#include "app/ScreenLayout.h"
#include "net/BandSportModel.h"
#include "net/GatewayCall.h"
#include "platform/gfx/Geometry.h"
#include "support/older/bankObj.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zt::phonepay {

// "morve.app.api.beforepay": the user's last card.
GatewayCall lastPayCall(const std::string& userId);
// "morve.app.api.querybanklist" by GET with the business id of the settings.
GatewayCall bankListCall();

struct PayFields {
    std::string bankCard;
    std::string phoneNo;
    std::string bankTypeSimple;
    std::string verifyCode;
};
// "morve.app.api.phone.pay", signed; each value the Base64 of the text, as it is.
GatewayCall payCall(const PayFields& fields);
// "morve.app.api.phone.queryorder".
GatewayCall orderQueryCall(const std::string& platformOrderNo, const std::string& platformOrderDetails);

// The supported banks of a bank-list reply, in its order.
std::vector<bankObj> banksOf(const BandSportModel& reply);

// The interface layouts, by the main screen's height.
std::string_view payLayoutName(double screenHeight);   // "Pay4s", "pay6p" or "Pay"
std::string_view sureLayoutName(double screenHeight);  // "sureView4", "SureView5" or "Sure"

// The rectangle the bank pop-up is shown at.
gfx::Rect popupRect(gfx::Size screen);
// Bank i (from 0): two columns, a row every 40 design points.
gfx::Rect bankButtonFrame(std::size_t index, LayoutScale scale);
// How far up the screen's centre moves for a keyboard of that height.
double keyboardLift(double keyboardHeight);

}  // namespace zt::phonepay
