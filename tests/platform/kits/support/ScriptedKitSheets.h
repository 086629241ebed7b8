#pragma once
// Sheets for tests of the kits' stand-ins: they record what they were asked to show and let the
// test answer as the person would. A sheet counts as closed before its answer is passed on, as the
// drawn sheets do.

#include "platform/kits/KitSheets.h"

#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

class ScriptedKitSheets : public kits::KitSheets {
public:
    bool showPaymentSheet(const kits::PresentingScreen&, const kits::PaymentSheetContent& content,
                          std::function<void(kits::PaymentSheetChoice)> closed) override {
        if (refuse) return false;
        payments.push_back(content);
        paymentClosed = std::move(closed);
        open = true;
        return true;
    }
    bool showSharePreview(const kits::PresentingScreen&, const kits::SharePreviewContent& content,
                          std::function<void(bool)> closed) override {
        if (refuse) return false;
        previews.push_back(content);
        previewClosed = std::move(closed);
        open = true;
        return true;
    }

    // The person's answer on the open sheet. A second call stands for a sheet that answers twice.
    void choose(kits::PaymentSheetChoice choice) {
        open = false;
        if (paymentClosed) paymentClosed(choice);
    }
    void share(bool confirmed) {
        open = false;
        if (previewClosed) previewClosed(confirmed);
    }

    bool refuse = false;
    bool open = false;
    std::vector<kits::PaymentSheetContent> payments;
    std::vector<kits::SharePreviewContent> previews;

private:
    std::function<void(kits::PaymentSheetChoice)> paymentClosed;
    std::function<void(bool)> previewClosed;
};

}  // namespace testsupport
