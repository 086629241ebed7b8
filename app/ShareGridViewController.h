#pragma once
// The base of the pages that show a grid of share targets: a post through the share kit whose
// outcome only reaches the log ("分享成功！" on success), the SMS composer (nothing on a device
// without it, "设备不支持短信" in the log where it cannot send text) whose every end only reaches
// the log, and the grid's cells filled from the page's items. A pick in the grid shares at its
// index; what each index shares, and the composer's text, are the page's own.

#include "app/ZQViewController.h"
#include "platform/kitviews/MessageComposeViewController.h"
#include "platform/ui/CollectionView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

class ShareGridViewController : public ZQViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public kitviews::MessageComposeViewControllerDelegate {
public:
    ShareGridViewController();
    ~ShareGridViewController() override;

    // The share action of a grid item.
    virtual void shareAtIndex(int index) = 0;
    void showSMSPicker();
    void displaySMSComposerSheet();

    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void messageComposeViewControllerDidFinishWithResult(kitviews::MessageComposeViewController& controller,
                                                         kits::MessageComposeResult result) override;

protected:
    // The text the SMS composer opens with.
    virtual std::string smsBody() const = 0;
    // Posts the text with the picture to one platform, the outcome to the log.
    void postToPlatform(std::string_view platform, std::string_view text, std::string_view image);

    // A reused cell of the grid, filled with the item at its row when it is of the page's kind
    // and the row is one of the items.
    template <class Cell, class Item>
    static std::shared_ptr<ui::CollectionViewCell> itemCell(ui::CollectionView& collectionView,
                                                            const ui::IndexPath& indexPath,
                                                            const char* reuseIdentifier,
                                                            const std::vector<Item>& items,
                                                            void (Cell::*show)(const Item&)) {
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(reuseIdentifier, indexPath);
        auto item = std::dynamic_pointer_cast<Cell>(cell);
        if (item && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < items.size()) {
            ((*item).*show)(items[static_cast<std::size_t>(indexPath.row)]);
        }
        return cell;
    }
};

}  // namespace zt
