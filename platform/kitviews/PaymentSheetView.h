#pragma once
// The payment kit stand-in's quick-pay sheet: the goods, the amount, the order number, the account
// name and the masked identity number, with "取消" and "支付". "支付" takes no money: it asks which
// outcome the stand-in should report (成功, 处理中, 失败). Either way the sheet closes first and
// then tells its `closed` callback, once.

#include "platform/kits/KitSheets.h"
#include "platform/kitviews/SheetView.h"

#include <functional>
#include <memory>

namespace kitviews {

class PaymentSheetView : public SheetView {
public:
    using Closed = std::function<void(kits::PaymentSheetChoice)>;

    static std::shared_ptr<PaymentSheetView> make(kits::PaymentSheetContent content, Closed closed);

    // True once "支付" was tapped and the outcome buttons show.
    bool choosingOutcome() const { return choosingOutcome_; }

    // Use make(): the buttons need the sheet's shared ownership.
    PaymentSheetView(kits::PaymentSheetContent content, Closed closed);
    // A sheet that goes unanswered (taken off the window by someone else) answers cancel.
    ~PaymentSheetView() override;

private:
    void showDetails();
    void showOutcomes();
    void finish(kits::PaymentSheetChoice choice);
    // A button whose action reaches this sheet while it lives.
    std::shared_ptr<ui::Button> button(std::string title, bool primary, void (PaymentSheetView::*action)());
    std::shared_ptr<ui::Button> outcomeButton(std::string title, bool primary, kits::PaymentSheetChoice choice);

    kits::PaymentSheetContent content_;
    Closed closed_;
    bool choosingOutcome_ = false;
};

}  // namespace kitviews
