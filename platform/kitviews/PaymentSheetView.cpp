/*
 * A payment confirmation sheet in two stages: first the details with cancel and pay, then, after
 * pay, a choice of succeed, process or fail. Every outcome button goes through finish, which
 * closes the sheet and calls the closed callback once with the choice. If the sheet is destroyed
 * before that happens, the destructor reports cancel on the main run loop instead.
 */
#include "platform/kitviews/PaymentSheetView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <utility>

namespace kitviews {
namespace {
constexpr gfx::Color kInk = gfx::Color::rgb(43, 43, 43);
}  // namespace

std::shared_ptr<PaymentSheetView> PaymentSheetView::make(kits::PaymentSheetContent content, Closed closed) {
    // The content is built only after make_shared returns, so the sheet is already held by a
    // shared_ptr when the buttons take their weak pointer from sharedAs.
    auto sheet = std::make_shared<PaymentSheetView>(std::move(content), std::move(closed));
    sheet->showDetails();
    return sheet;
}

PaymentSheetView::PaymentSheetView(kits::PaymentSheetContent content, Closed closed)
    : content_(std::move(content)), closed_(std::move(closed)) {}

PaymentSheetView::~PaymentSheetView() {
    // Taken off the window by someone else: the person never answered, which is a cancel.
    if (closed_) fnd::RunLoop::main().post([closed = std::move(closed_)] { closed(kits::PaymentSheetChoice::cancel); });
}

std::shared_ptr<ui::Button> PaymentSheetView::button(std::string title, bool primary,
                                                     void (PaymentSheetView::*action)()) {
    // The weak capture makes a tap after the sheet is gone do nothing; the member pointer picks
    // which step runs.
    std::weak_ptr<PaymentSheetView> weak = sharedAs<PaymentSheetView>();
    return makeButton(std::move(title), primary, [weak, action] {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

std::shared_ptr<ui::Button> PaymentSheetView::outcomeButton(std::string title, bool primary,
                                                            kits::PaymentSheetChoice choice) {
    std::weak_ptr<PaymentSheetView> weak = sharedAs<PaymentSheetView>();
    return makeButton(std::move(title), primary, [weak, choice] {
        if (auto self = weak.lock()) self->finish(choice);
    });
}

void PaymentSheetView::showDetails() {
    setBlocks({
        {makeLabel("快捷支付", 17, kInk, true, gfx::TextAlignment::center), 24},
        {makeLabel("¥" + content_.amount, 30, accent, true, gfx::TextAlignment::center), 44},
        {makeRow("商品", content_.goodsName), 0},
        {makeRow("订单号", content_.orderNumber), 0},
        {makeRow("户名", content_.accountName), 0},
        {makeRow("身份证", content_.maskedIdNumber), 0},
        {makeNote("演示支付：不会扣款，也不连接银行。点“支付”后选择这笔支付的结果，结果会通知网关。"), 0},
    });
    setButtons({
        outcomeButton("取消", false, kits::PaymentSheetChoice::cancel),
        button("支付", true, &PaymentSheetView::showOutcomes),
    });
}

void PaymentSheetView::showOutcomes() {
    // A second tap on pay while the outcomes are already showing changes nothing.
    if (choosingOutcome_) return;
    choosingOutcome_ = true;
    setBlocks({
        {makeLabel("快捷支付", 17, kInk, true, gfx::TextAlignment::center), 24},
        {makeLabel("¥" + content_.amount, 30, accent, true, gfx::TextAlignment::center), 44},
        {makeRow("订单号", content_.orderNumber), 0},
        {makeNote("这是演示支付，不会扣款。请选择要模拟的结果：成功、处理中或失败。"), 0},
    });
    setButtons({
        outcomeButton("成功", true, kits::PaymentSheetChoice::succeed),
        outcomeButton("处理中", false, kits::PaymentSheetChoice::process),
        outcomeButton("失败", false, kits::PaymentSheetChoice::fail),
    });
}

void PaymentSheetView::finish(kits::PaymentSheetChoice choice) {
    // Only a showing sheet can finish, so a tap after closing is ignored.
    if (!isShowing()) return;
    close();
    // Clearing closed_ ensures a single call and stops the destructor from also reporting cancel.
    if (auto closed = std::exchange(closed_, nullptr)) closed(choice);
}

}  // namespace kitviews
