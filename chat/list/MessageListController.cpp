/*
 * Shows the chat kit's conversations as a table. Each refresh takes the client's conversation
 * list, sorts it with ConversationOrder into dataSource_ and reloads the table, and the table
 * callbacks read rows only from that vector. Refreshes come at each appearance and from a
 * notification observed only between viewWillAppear and viewWillDisappear. Tapping a row pushes a
 * chat screen for that row's chatter.
 */
#include "chat/list/MessageListController.h"

#include "app/AppDelegate.h"
#include "chat/ChatStrings.h"
#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "chat/RobotManager.h"
#include "chat/list/ConversationOrder.h"
#include "chat/list/MessageListCell.h"
#include "chat/screen/ChatViewController.h"
#include "platform/foundation/WeakCall.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace zt {

// kitListener_ is made here, so register and unregister always work on the same listener object.
MessageListController::MessageListController(std::shared_ptr<kits::ImClient> client)
    : client_(std::move(client)), kitListener_(std::make_shared<kits::ChatManagerDelegate>()) {}

MessageListController::~MessageListController() { unregisterNotifications(); }

std::shared_ptr<kits::ImClient> MessageListController::client() const {
    // A null client given at construction means the kit's shared client is used at each call.
    return client_ ? client_ : kits::ImClient::shared();
}

void MessageListController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void MessageListController::initView() {
    setTitle(kTitle);
    view()->setBackgroundColor(gfx::Color::rgb(255, 255, 255));
    tableView_ = std::make_shared<ui::TableView>(ui::Screen::main().bounds(), ui::TableViewStyle::plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(shared_from_this()));
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
    view()->addSubview(tableView_);
}

void MessageListController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The callback holds the screen weakly, so the observation does not keep it alive. Storing the
    // observation replaces any earlier one, which leaves one refresh per notification.
    updateObservation_ = fnd::NotificationCenter::defaultCenter().addObserver(
        AppDelegate::updateConversionNotification, nullptr,
        fnd::weakCall(std::weak_ptr<MessageListController>(sharedAs<MessageListController>()),
                      &MessageListController::updateDateData));
    // Refreshes at every appearance as well, so changes made while the screen was hidden show up.
    refreshDataSource();
}

void MessageListController::viewWillDisappear(bool animated) {
    // Dropping the observation ends refreshes while the screen is hidden.
    updateObservation_.reset();
    ZQViewController::viewWillDisappear(animated);
}

void MessageListController::updateDateData() { refreshDataSource(); }

void MessageListController::refreshDataSource() {
    dataSource_ = loadDataSource();
    // The table exists only after initView; before that, only the data is loaded.
    if (tableView_) tableView_->reloadData();
}

std::vector<std::shared_ptr<kits::ImConversation>> MessageListController::loadDataSource() {
    auto conversations = client()->conversations();
    ConversationOrder::sort(conversations);
    return conversations;
}

std::string MessageListController::subTitleMessageByConversation(const kits::ImConversation& conversation) {
    const auto latest = conversation.latestMessage();
    // No latest message, or one without bodies, gives an empty abstract.
    if (!latest || latest->bodies.empty()) return {};
    // Only the last body of the message decides its abstract.
    const auto& body = latest->bodies.back();
    switch (body.type) {
    case kits::ImBodyType::text:
        // A robot menu message shows its digest, or nothing when there is none; other text has its
        // emoticons converted.
        if (RobotManager::sharedInstance().isRobotMenuMessage(*latest))
            return RobotManager::sharedInstance().getRobotMenuMessageDigest(*latest).value_or("");
        return ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
    case kits::ImBodyType::image:
        return ChatStrings::localizedString("message.image1");
    case kits::ImBodyType::video:
        return ChatStrings::localizedString("message.video1");
    case kits::ImBodyType::location:
        return ChatStrings::localizedString("message.location1");
    case kits::ImBodyType::voice:
        return ChatStrings::localizedString("message.voice1");
    default:
        return {};
    }
}

std::string MessageListController::lastMessageTimeByConversation(const kits::ImConversation&) { return {}; }

std::int64_t MessageListController::unreadMessageCountByConversation(const kits::ImConversation& conversation) {
    return conversation.unreadMessagesCount();
}

void MessageListController::registerNotifications() {
    const auto kit = client();
    // Removing the listener before adding it means repeated calls leave a single entry.
    kit->removeDelegate(kitListener_.get());
    kit->addDelegate(kitListener_);
}

void MessageListController::unregisterNotifications() { client()->removeDelegate(kitListener_.get()); }

int MessageListController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> MessageListController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                         const ui::IndexPath& indexPath) {
    auto cell = MessageListCell::cellWithTableView(tableView);
    // A row outside dataSource_, for example after the data shrank before the table reloaded, gets
    // a blank cell rather than an out-of-range read.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return cell;
    const auto& conversation = *dataSource_[static_cast<std::size_t>(indexPath.row)];
    std::string name = conversation.chatter();
    // Only one-to-one chats have the chatter replaced by the name RobotManager gives for it.
    if (conversation.conversationType() == kits::ImConversationType::chat)
        name = RobotManager::sharedInstance().getRobotNickWithUsername(name);
    cell->setChatObjectNameString(name);
    cell->setAbstractString(subTitleMessageByConversation(conversation));
    cell->setTimeString(lastMessageTimeByConversation(conversation));
    const auto unread = unreadMessageCountByConversation(conversation);
    // The count text is set only when unread is nonzero. A reused cell's old count stays in the
    // label, but the badge is hidden in that case.
    if (unread != 0) cell->setMessageNumString(std::to_string(unread));
    cell->showOrHiddenCell(unread != 0);
    return cell;
}

double MessageListController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MessageListCell::kRowHeight;
}

void MessageListController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    // Builds the row's cell again to read userName and picUrl; an empty userName makes the chatter
    // the title.
    const auto cell = std::dynamic_pointer_cast<MessageListCell>(tableViewCellForRowAtIndexPath(tableView, indexPath));
    const auto conversation = dataSource_[static_cast<std::size_t>(indexPath.row)];
    const std::string title = cell && !cell->userName.empty() ? cell->userName : conversation->chatter();
    // Every row opens a one-to-one chat with its chatter, whatever the conversation's own type.
    auto chat = std::make_shared<ChatViewController>(conversation->chatter(), kits::ImConversationType::chat, client_);
    chat->setTitle(title);
    chat->toHeadPicUrl = cell ? cell->picUrl : std::string();
    chat->toUserid = conversation->chatter();
    chat->delelgate = std::weak_ptr<ChatViewControllerDelegate>(sharedAs<MessageListController>());
    if (const auto nav = navigationController()) nav->pushViewController(chat, true);
}

}  // namespace zt
