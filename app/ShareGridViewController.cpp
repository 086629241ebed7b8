/*
 * Implements the share-grid base: a pick in the grid becomes shareAtIndex at its row, and a post
 * goes through the share kit with only success logged. The SMS path checks that the composer
 * exists and can send text before presenting one whose delegate is the page itself.
 */
#include "app/ShareGridViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kits/ShareKit.h"

namespace zt {

ShareGridViewController::ShareGridViewController() = default;
ShareGridViewController::~ShareGridViewController() = default;

void ShareGridViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                     const ui::IndexPath& indexPath) {
    shareAtIndex(indexPath.row);
}

void ShareGridViewController::postToPlatform(std::string_view platform, std::string_view text,
                                             std::string_view image) {
    // The post names a single platform; the two optional fields stay empty.
    kits::ShareKit::shared()->post(
        kits::SharePost{{std::string(platform)}, std::string(text), std::string(image), std::nullopt, std::nullopt},
        sharedAs<ShareGridViewController>(), [](const kits::ShareResponse& response) {
            if (response.responseCode == kits::ShareResponse::success) fnd::log("分享成功！");
        });
}

void ShareGridViewController::showSMSPicker() {
    // Without the composer nothing happens at all; only a device that has it but cannot send text
    // gets a log line.
    if (!kitviews::MessageComposeViewController::isAvailable()) return;
    if (!kitviews::MessageComposeViewController::canSendText()) {
        fnd::log("设备不支持短信");
        return;
    }
    displaySMSComposerSheet();
}

void ShareGridViewController::displaySMSComposerSheet() {
    auto composer = std::make_shared<kitviews::MessageComposeViewController>();
    composer->setMessageComposeDelegate(sharedAs<ShareGridViewController>());
    composer->setRecipients({});
    composer->setBody(smsBody());
    presentViewController(composer, true);
}

void ShareGridViewController::messageComposeViewControllerDidFinishWithResult(kitviews::MessageComposeViewController&,
                                                                              kits::MessageComposeResult result) {
    // The composer is dismissed first, whatever the result, and the outcome only reaches the log.
    dismissViewController(true);
    switch (result) {
    case kits::MessageComposeResult::cancelled: fnd::log("发短信取消"); break;
    case kits::MessageComposeResult::sent: fnd::log("发短信成功"); break;
    case kits::MessageComposeResult::failed: fnd::log("发短信失败"); break;
    }
}

}  // namespace zt
