/*
 * Implements the kits' sheets with drawn views. Each call keeps the caller's closing callback in a
 * shared holder, builds the payment or share-preview view with a closure that answers through that
 * holder, and shows the view over the given screen. If it cannot be shown, the holder is emptied
 * and false tells the caller to answer for itself.
 */
#include "platform/kitviews/KitSheetViews.h"

#include "platform/kitviews/PaymentSheetView.h"
#include "platform/kitviews/SharePreviewView.h"

namespace kitviews {

namespace {

// Shows the sheet; a sheet that cannot be shown must not answer later (its owner answers now).
template <typename Sheet, typename Closed>
bool show(const std::shared_ptr<Sheet>& sheet, const kits::PresentingScreen& screen, Closed& closed) {
    if (sheet->showOver(screen)) return true;
    // Empties the shared holder in place, so if the sheet's closure fires later it finds nothing
    // to call.
    closed = nullptr;
    return false;
}

}  // namespace

bool KitSheetViews::showPaymentSheet(const kits::PresentingScreen& screen, const kits::PaymentSheetContent& content,
                                     std::function<void(kits::PaymentSheetChoice)> closed) {
    // Shared, so the sheet's closure and show() see one function object; clearing it in show()
    // silences the sheet.
    auto answer = std::make_shared<std::function<void(kits::PaymentSheetChoice)>>(std::move(closed));
    auto sheet = PaymentSheetView::make(content, [answer](kits::PaymentSheetChoice choice) {
        if (*answer) (*answer)(choice);
    });
    return show(sheet, screen, *answer);
}

bool KitSheetViews::showSharePreview(const kits::PresentingScreen& screen, const kits::SharePreviewContent& content,
                                     std::function<void(bool share)> closed) {
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(closed));
    auto sheet = SharePreviewView::make(content, [answer](bool share) {
        if (*answer) (*answer)(share);
    });
    return show(sheet, screen, *answer);
}

void installKitSheets() { kits::KitSheets::install(std::make_shared<KitSheetViews>()); }

}  // namespace kitviews
