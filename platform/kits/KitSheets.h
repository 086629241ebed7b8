#pragma once
// The sheets through which the kits' stand-ins ask a person: each says plainly what the stand-in
// would do and offers to go on or to stop. The kits draw nothing themselves; the program installs
// the drawn sheets once at launch (kitviews::installKitSheets()), and tests of the stand-ins install
// scripted ones. Without installed sheets a stand-in asks nobody and answers as its kit does when
// it cannot work.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace kits {

// The screen a sheet covers. The kits only hand it on to the sheets.
using PresentingScreen = std::shared_ptr<ui::ViewController>;

// What the quick-pay sheet shows. The identity number arrives masked: the sheet never sees it whole.
struct PaymentSheetContent {
    std::string goodsName;
    std::string amount;  // the trader information's amount text, as given ("0.01")
    std::string orderNumber;
    std::string accountName;
    std::string maskedIdNumber;
};

// The person's answer on the quick-pay sheet: stop, or pay with the outcome the stand-in then
// reports.
enum class PaymentSheetChoice { cancel, succeed, process, fail };

// What a share would send, for the preview.
struct SharePreviewContent {
    std::string targets;    // the targets' names as a person knows them ("微信好友")
    std::string title;      // empty when the message carries none
    std::string text;
    std::string url;        // empty when the message carries no link
    std::string imageName;  // asset name of the picture; empty for none
};

class KitSheets {
public:
    virtual ~KitSheets() = default;

    // The installed sheets, or null. Process-wide, like the screen they draw on.
    static std::shared_ptr<KitSheets> installed();
    static void install(std::shared_ptr<KitSheets> sheets);

    // Each shows its sheet over the screen and answers true; `closed` is then called exactly once,
    // after the sheet has left the screen. False, and no call, when nothing can be shown.
    virtual bool showPaymentSheet(const PresentingScreen& screen, const PaymentSheetContent& content,
                                  std::function<void(PaymentSheetChoice)> closed) = 0;
    virtual bool showSharePreview(const PresentingScreen& screen, const SharePreviewContent& content,
                                  std::function<void(bool share)> closed) = 0;
};

}  // namespace kits
