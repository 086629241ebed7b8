#pragma once
// The drawn sheets of the kits' stand-ins. The program installs them once at launch, before any
// kit is used:
//   kitviews::installKitSheets();

#include "platform/kits/KitSheets.h"

namespace kitviews {

class KitSheetViews : public kits::KitSheets {
public:
    bool showPaymentSheet(const kits::PresentingScreen& screen, const kits::PaymentSheetContent& content,
                          std::function<void(kits::PaymentSheetChoice)> closed) override;
    bool showSharePreview(const kits::PresentingScreen& screen, const kits::SharePreviewContent& content,
                          std::function<void(bool share)> closed) override;
};

// Installs KitSheetViews as the kits' sheets.
void installKitSheets();

}  // namespace kitviews
