#pragma once
// "消息列表": one row per conversation of the chat kit, newest first (ConversationOrder), with the
// other party's name, the abstract of the latest message, an empty time text and the unread badge;
// a tap opens a one-to-one chat with the row's chatter, with this screen as the chat's delegate
// (which answers none of its questions). Refreshed at each appearance and on
// "KNotificationUpdateConversion" while shown, and on nothing else: the screen answers none of
// the chat kit's events. registerNotifications (called by nothing) still puts a listener among the
// kit's, one that answers nothing, and the screen's end takes it out again.

#include "app/ZQViewController.h"
#include "chat/screen/ChatViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kits {
class ChatManagerDelegate;
class ImClient;
class ImConversation;
}  // namespace kits

namespace zt {

class MessageListController : public ZQViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ChatViewControllerDelegate {
public:
    static constexpr const char* kTitle = "消息列表";

    // The chat kit's client; the shared one by default.
    explicit MessageListController(std::shared_ptr<kits::ImClient> client = nullptr);
    ~MessageListController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void updateDateData();
    void refreshDataSource();
    std::vector<std::shared_ptr<kits::ImConversation>> loadDataSource();
    static std::string subTitleMessageByConversation(const kits::ImConversation& conversation);
    // The empty text, whatever the conversation.
    static std::string lastMessageTimeByConversation(const kits::ImConversation& conversation);
    static std::int64_t unreadMessageCountByConversation(const kits::ImConversation& conversation);
    void registerNotifications();
    void unregisterNotifications();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::vector<std::shared_ptr<kits::ImConversation>>& dataSource() const { return dataSource_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

private:
    std::shared_ptr<kits::ImClient> client() const;

    std::shared_ptr<kits::ImClient> client_;
    std::vector<std::shared_ptr<kits::ImConversation>> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<fnd::NotificationCenter::Observation> updateObservation_;
    // The screen's place among the kit's chat-event listeners: it answers none of the events.
    std::shared_ptr<kits::ChatManagerDelegate> kitListener_;
};

}  // namespace zt
