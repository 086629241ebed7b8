/*
 * Runs the screen of one conversation. The constructor builds a row feed on the client and
 * conversation, a TableRows adapter that turns row changes into table updates, a voice helper and
 * a calls helper. viewDidLoad must run before rows arrive: it wires their callbacks through weak
 * references, registers the screen as client delegate and notification observer, builds the views
 * lazily and asks for the newest page. Kit events (received, sent, refused, receipts, attachment
 * changes) reach the feed, which adds, redraws or rebuilds rows, and the table reads
 * rows_->rows(). Bubble taps arrive as router events and lead to fetches, playback, the picture
 * browser or a menu, while read acks follow ChatReadAckRule over a context built at each call.
 */
#include "chat/screen/ChatViewController.h"

#include "chat/ChatSendHelper.h"
#include "chat/ChatStrings.h"
#include "chat/MessageModelManager.h"
#include "chat/MessageReadManager.h"
#include "chat/ViewControllerHUD.h"
#include "chat/screen/ChatCalls.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "chat/screen/ChatRowFeed.h"
#include "chat/screen/ChatUserInfo.h"
#include "chat/screen/ChatVoice.h"
#include "chat/views/ChatRouterEvents.h"
#include "chat/views/ChatTimeCell.h"
#include "chat/views/MessageCell.h"
#include "chat/views/RecordView.h"
#include "platform/foundation/Ascii.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Picture.h"
#include "platform/kitviews/MovieMessages.h"
#include "platform/kits/ImageLoader.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kits/im/ImConversation.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace zt {

namespace {

bool isHttpLink(const std::string& url) {
    return fnd::Ascii::hasPrefixIgnoringCase(url, 0, "http://") || fnd::Ascii::hasPrefixIgnoringCase(url, 0, "https://");
}

// The newest page is asked for after every time stamp, not after this device's clock: messages of
// another device whose clock runs ahead would otherwise never show.
std::int64_t newestStamp() { return kits::kImMaxTimestamp + 1; }


}  // namespace

// The rows' changes told to the table: a batch of row updates for rows inserted, redrawn or
// deleted, a whole reload only for a fresh load, a full reformatting or an emptying. The screen
// holds it and the rows only reach it weakly, so it never outlives its screen.
class ChatViewController::TableRows : public ChatRowsTable {
public:
    // Holds the screen by reference: it is valid only while the screen lives, which the ownership
    // in the comment above ensures.
    explicit TableRows(ChatViewController& screen) : screen_(screen) {}

    // tableView() creates the table when none exists yet, so a full reload always has a table to
    // reload.
    void reloadAllRows() override { screen_.tableView()->reloadData(); }
    // Inserts and deletes go through tableView() and so may create the table, while redraws in
    // update() only use an existing one.
    void insertRows(const std::vector<std::size_t>& rows) override { update(rows, Change::insert); }
    void reloadRows(const std::vector<std::size_t>& rows) override { update(rows, Change::reload); }
    void deleteRows(const std::vector<std::size_t>& rows) override { update(rows, Change::remove); }
    // atTop picks the top or the bottom scroll position; the row is narrowed to int for the index
    // path, in section 0 like every row here.
    void scrollToRow(std::size_t row, bool atTop, bool animated) override {
        screen_.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(row), 0),
                                      atTop ? ui::TableViewScrollPosition::top : ui::TableViewScrollPosition::bottom, animated);
    }

private:
    enum class Change { insert, reload, remove };
    // Turns each row into an index path in section 0 and applies the whole list inside one
    // beginUpdates/endUpdates pair. Inserts and redraws run without animation; deletions fade.
    void update(const std::vector<std::size_t>& rows, Change change) {
        // A row redrawn before the table exists has nothing to redraw.
        const auto t = change == Change::reload ? screen_.tableView_ : screen_.tableView();
        if (!t) return;
        std::vector<ui::IndexPath> paths;
        paths.reserve(rows.size());
        for (const auto row : rows) paths.push_back(ui::IndexPath::forRow(static_cast<int>(row), 0));
        t->beginUpdates();
        switch (change) {
        case Change::insert:
            t->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::none);
            break;
        case Change::reload:
            t->reloadRowsAtIndexPaths(paths, ui::TableViewRowAnimation::none);
            break;
        case Change::remove:
            t->deleteRowsAtIndexPaths(paths, ui::TableViewRowAnimation::fade);
            break;
        }
        t->endUpdates();
    }

    ChatViewController& screen_;
};

// ---------------------------------------------------------------------------------------------
// Creation and life cycle

ChatViewController::ChatViewController(std::string chatter, std::int64_t conversationType,
                                       std::shared_ptr<kits::ImClient> client)
    : chatter_(std::move(chatter)),
      conversationType_(conversationType),
      client_(client ? std::move(client) : kits::ImClient::shared()) {
    // Movie conversion and playback default to the platform's functions. Because they are plain
    // members, each use reads them at that moment: imagePickerDidPickMovie checks supportsMovies()
    // and playVideoWithVideoPath checks the player.
    movieSupport.convert2Mp4 = kitviews::MovieMessages::convert2Mp4;
    movieSupport.playVideoWithVideoPath = kitviews::MovieMessages::playVideoWithVideoPath;
    // The default call starter; calls_->startCall, set in viewDidLoad, forwards to whatever this
    // member holds when a call starts.
    startCall = ChatCalls::startWithCallService;
    // The conversation may be null, and every use of conversation_ in this file checks it first.
    conversation_ = client_->conversationForChatter(chatter_, conversationType_);
    if (conversation_) conversation_->markAllMessagesAsRead();
    // The feed is created before the table adapter so that rows_->table can be set right after;
    // the feed only reaches the adapter through that weak member.
    rows_ = std::make_shared<ChatRowFeed>(client_, conversation_);
    tableRows_ = std::make_shared<TableRows>(*this);
    rows_->table = tableRows_;
    // Creating the voice helper also creates the read manager, through messageReadManager().
    voice_ = std::make_shared<ChatVoice>(messageReadManager(), client_);
    calls_ = std::make_shared<ChatCalls>(chatter_);
}

// Only chat and groupChat can be chosen here; a chatRoom screen needs the constructor with the
// type itself.
std::shared_ptr<ChatViewController> ChatViewController::initWithChatterIsGroup(std::string chatter, bool isGroup,
                                                                               std::shared_ptr<kits::ImClient> client) {
    return std::make_shared<ChatViewController>(std::move(chatter),
                                                isGroup ? kits::ImConversationType::groupChat : kits::ImConversationType::chat,
                                                std::move(client));
}

// Detaches the table and toolbar delegates, stops device playback when this screen's voice is
// playing, drops the observation tokens and leaves the client's delegates. This way nothing calls
// into the screen while it is being torn down.
ChatViewController::~ChatViewController() {
    if (tableView_) {
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
        tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
    }
    if (chatToolBar_) chatToolBar_->setDelegate(std::weak_ptr<MessageToolBarDelegate>());
    if (voice_->isPlayingAudio()) ChatDeviceHelper::shared().stopPlaying();
    observations_.clear();
    client_->removeDelegate(this);
    calls_.reset();
    // The picker is presented from the navigation stack, which outlives this screen: a picker
    // still up would stay over the stack with nobody to hear it.
    if (imagePicker_ && imagePicker_->presentingViewController()) imagePicker_->dismissViewController(false);
    // Finishes what the rows' queue still holds.
    rows_.reset();
}

// The table, the menus and the kit handlers all read the feed's rows through this same object.
const ChatRows& ChatViewController::dataSource() const { return rows_->rows(); }

bool ChatViewController::isPlayingAudio() const { return voice_->isPlayingAudio(); }

// chat, groupChat and chatRoom pass through unchanged; any other stored type is sent as chat.
std::int64_t ChatViewController::messageType() const {
    if (conversationType_ == kits::ImConversationType::chat || conversationType_ == kits::ImConversationType::groupChat ||
        conversationType_ == kits::ImConversationType::chatRoom)
        return conversationType_;
    return kits::ImConversationType::chat;
}

// Every callback below captures a weak pointer, so the feed, voice and calls helpers that hold
// them never keep the screen alive. They are all set before the first load at the end, so onLoaded
// is ready for the first page.
void ChatViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    registerBecomeActive();
    setTitle(kTitle);
    const auto self = sharedAs<ChatViewController>();
    const std::weak_ptr<ChatViewController> weak = self;
    // For each loaded page, starts the missing thumbnail or voice downloads of each message, then
    // sends read acks for those that ackLoaded lets through.
    rows_->onLoaded = [weak](const std::vector<kits::ImMessageRef>& loaded) {
        const auto s = weak.lock();
        if (!s) return;
        for (const auto& message : loaded) s->downloadMessageAttachments(message);
        s->ackLoaded(loaded);
    };
    // The voice helper reports changed models; each one is redrawn by its message identifier, not
    // by row index.
    voice_->redraw = [weak](const std::vector<std::shared_ptr<MessageModel>>& changed) {
        const auto s = weak.lock();
        if (!s) return;
        for (const auto& model : changed) s->rows_->redrawRowOfMessageId(model->messageId());
    };
    // Reads the screen's startCall at call time, so a starter assigned after viewDidLoad still
    // takes effect.
    calls_->startCall = [weak](const std::string& chatter, int type) {
        const auto s = weak.lock();
        if (s && s->startCall) s->startCall(chatter, type);
    };
    calls_->setInvisible = [weak](bool invisible) {
        if (const auto s = weak.lock()) s->setIsInvisible(invisible);
    };
    // Asks the device-wide player, not this screen's voice helper.
    calls_->isVoicePlaying = ChatVoice::isDevicePlaying;
    calls_->stopVoice = [weak] {
        if (const auto s = weak.lock()) s->stopAudioPlayingWithChangeCategory(false);
    };
    ChatDeviceHelper::shared().setDelegate(std::weak_ptr<kits::ProximitySensorDelegate>(voice_));
    // Removing the screen before adding it keeps it registered once with the client, even if this
    // method runs again.
    client_->removeDelegate(this);
    client_->addDelegate(std::weak_ptr<kits::ChatManagerDelegate>(self));
    calls_->listen();

    auto& center = fnd::NotificationCenter::defaultCenter();
    // The notification itself is passed on so that removeAllMessages can compare its "chatter"
    // entry with this conversation.
    observations_.push_back(center.addObserver(kRemoveAllMessagesNotification, nullptr, [weak](const fnd::Notification& note) {
        if (const auto s = weak.lock()) s->removeAllMessages(&note);
    }));
    observations_.push_back(center.addObserver(kExitGroupNotification, nullptr, fnd::weakCall(weak, &ChatViewController::exitGroup)));
    observations_.push_back(
        center.addObserver(kInsertCallMessageNotification, nullptr, fnd::weakCall(weak, &ChatViewController::insertCallMessage)));
    observations_.push_back(center.addObserver(kEnterBackgroundNotification, nullptr,
                                               fnd::weakCall(weak, &ChatViewController::applicationDidEnterBackground)));
    // Makes the first viewWillAppear scroll to the newest row.
    isScrollToBottom = true;

    // The table must exist before slimeView() attaches the refresh header to it. The toolbar is
    // added after the table, so it sits above it.
    view()->addSubview(tableView());
    slimeView();
    view()->addSubview(chatToolBar());
    // The more view gets this screen as its delegate only when it really is a ChatBarMoreView.
    if (const auto more = std::dynamic_pointer_cast<ChatBarMoreView>(chatToolBar()->moreView()))
        more->setDelegate(std::weak_ptr<ChatBarMoreViewDelegate>(self));

    // The tap only hides the keyboard. setCancelsTouchesInView(false) lets the same tap still
    // reach the cells beneath.
    auto tap = std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(weak, &ChatViewController::keyBoardHidden));
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);

    // The first page: the newest kPageSize messages, replacing any rows (append false).
    loadMoreMessagesFromCountAppend(newestStamp(), kPageSize, false);
}

// A screen opened from a bubble (picture, location, video) sets isScrollToBottom to false. Coming
// back then keeps the scroll position and only sets the flag back to true for the next appearance.
void ChatViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    fnd::UserDefaults::standard().setBool(kUserDefaultsShowPicker, false);
    if (isScrollToBottom) {
        scrollViewToBottom(false);
    } else {
        isScrollToBottom = true;
    }
    // Becoming visible acks the loaded messages and marks the conversation read, through
    // setIsInvisible.
    setIsInvisible(false);
}

// Marks the conversation read and turns the proximity sensor off. Marking the screen invisible
// stops acks for messages arriving while it is hidden.
void ChatViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (conversation_) conversation_->markAllMessagesAsRead();
    ChatDeviceHelper::shared().setProximitySensorEnabled(false);
    setIsInvisible(true);
}

// Observes the application becoming active through a weak call; didBecomeActive then reloads every
// row.
void ChatViewController::registerBecomeActive() {
    observations_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
        ui::Application::didBecomeActiveNotification, nullptr,
        fnd::weakCall(std::weak_ptr<ChatViewController>(sharedAs<ChatViewController>()), &ChatViewController::didBecomeActive)));
}

// A full reload, which also acks and marks read when the screen is visible.
void ChatViewController::didBecomeActive() { reloadData(); }

// ---------------------------------------------------------------------------------------------
// Views

std::shared_ptr<ui::TableView> ChatViewController::tableView() {
    // Built lazily: the table covers the view minus the toolbar's default height, and the screen
    // is its delegate and data source, both held weakly.
    if (!tableView_) {
        const auto bounds = view()->bounds();
        tableView_ = std::make_shared<ui::TableView>(
            gfx::Rect{0, 0, bounds.size.width, bounds.size.height - MessageToolBar::kDefaultHeight}, ui::TableViewStyle::plain);
        tableView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
        const auto self = sharedAs<ChatViewController>();
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        tableView_->setTableFooterView(std::make_shared<ui::View>());
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        tableView_->setBackgroundColor(gfx::Color::rgb(235, 235, 235));
        const std::weak_ptr<ChatViewController> weak = self;
        auto press = ui::GestureRecognizer::make<ui::LongPressGestureRecognizer>(
            [weak](ui::LongPressGestureRecognizer& recognizer) {
                const auto s = weak.lock();
                // Acts only in the began state, so one press opens one menu. The point is taken in
                // tableView_'s coordinates, as indexPathForRowAtPoint expects.
                if (!s || recognizer.state() != ui::GestureState::began) return;
                s->handleLongPressAtPoint(recognizer.locationInView(s->tableView_.get()));
            });
        // The press must be held half a second.
        press->minimumPressDuration = 0.5;
        tableView_->addGestureRecognizer(press);
    }
    return tableView_;
}

// Built lazily at the bottom of the view, kDefaultHeight tall. Its more view is placed right below
// that height, outside the bar's frame.
std::shared_ptr<MessageToolBar> ChatViewController::chatToolBar() {
    if (!chatToolBar_) {
        const auto bounds = view()->bounds();
        chatToolBar_ = MessageToolBar::make(
            {0, bounds.size.height - MessageToolBar::kDefaultHeight, bounds.size.width, MessageToolBar::kDefaultHeight});
        chatToolBar_->setAutoresizingMask(ui::AutoresizingMask::flexibleRightMargin | ui::AutoresizingMask::flexibleTopMargin);
        chatToolBar_->setDelegate(std::weak_ptr<MessageToolBarDelegate>(sharedAs<ChatViewController>()));
        // isChatGroup is read only when the bar is first built; changing it later does not change
        // the more view's type.
        auto more = ChatBarMoreView::make({0, MessageToolBar::kDefaultHeight, chatToolBar_->frame().size.width, kMoreViewHeight},
                                          isChatGroup ? ChatMoreType::Group : ChatMoreType::Chat);
        more->setAutoresizingMask(ui::AutoresizingMask::flexibleTopMargin);
        chatToolBar_->setMoreView(more);
    }
    return chatToolBar_;
}

// Pulling the header down calls slimeRefreshStartRefresh through a weak call.
std::shared_ptr<ui::RefreshHeader> ChatViewController::slimeView() {
    if (!slimeView_) {
        slimeView_ = ui::RefreshHeader::attach(*tableView(), fnd::weakCall(std::weak_ptr<ChatViewController>(sharedAs<ChatViewController>()),
                                                                          &ChatViewController::slimeRefreshStartRefresh));
    }
    return slimeView_;
}

// One picker is created and then reused for the library and the camera alike.
std::shared_ptr<ui::ImagePickerController> ChatViewController::imagePicker() {
    if (!imagePicker_) {
        imagePicker_ = std::make_shared<ui::ImagePickerController>();
        imagePicker_->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(sharedAs<ChatViewController>()));
    }
    return imagePicker_;
}

// Falls back to the default manager the first time it is asked for.
std::shared_ptr<MessageReadManager> ChatViewController::messageReadManager() {
    if (!messageReadManager_) messageReadManager_ = MessageReadManager::defaultManager();
    return messageReadManager_;
}

// ---------------------------------------------------------------------------------------------
// Rows

void ChatViewController::loadMoreMessagesFromCountAppend(std::int64_t timestamp, std::size_t count, bool append) {
    // Hands the load to the feed with no second bound and the delegate as it is now; a delegate
    // that is gone is passed as null.
    rows_->load(timestamp, std::nullopt, count, append, delelgate.lock());
}

// The header stops refreshing right after the older page is asked for, without waiting for it to
// arrive.
void ChatViewController::slimeRefreshStartRefresh() {
    rows_->loadOlder(kPageSize, delelgate.lock());
    if (slimeView_) slimeView_->endRefreshing();
}

// Collects only non-null messages the rule accepts as received rather than opened (read false),
// then sends one ack for each.
void ChatViewController::ackLoaded(const std::vector<kits::ImMessageRef>& messages) {
    std::vector<kits::ImMessageRef> due;
    for (const auto& message : messages) {
        if (message && shouldAckMessageRead(*message, false)) due.push_back(message);
    }
    if (!due.empty()) sendHasReadResponseForMessages(due);
}

void ChatViewController::addMessage(const kits::ImMessageRef& message) {
    rows_->add(message, delelgate.lock());
}

// The rows are rebuilt in all cases, but acks and marking read happen only while the screen is
// visible.
void ChatViewController::reloadData() {
    rows_->reloadAll(delelgate.lock());
    if (!isInvisible_) {
        ackLoaded(rows_->rows().messages());
        if (conversation_) conversation_->markAllMessagesAsRead();
    }
}

void ChatViewController::reloadTableViewDataWithMessage(const kits::ImMessageRef& message) {
    rows_->reloadMessage(message, delelgate.lock());
}

// Layout runs first so that contentSize is current. With content 1200 and frame 600 the offset
// becomes 600; content 500 in a frame of 600 does not scroll.
void ChatViewController::scrollViewToBottom(bool animated) {
    const auto table = tableView();
    table->layoutIfNeeded();
    const double content = table->contentSize().height;
    const double frame = table->frame().size.height;
    if (content > frame) table->setContentOffset({0, content - frame}, animated);
}

// isInvisible_ is stored before anything else because ackContext() reads it. Showing the screen
// acks every loaded message the rule allows, then marks the conversation read.
void ChatViewController::setIsInvisible(bool isInvisible) {
    isInvisible_ = isInvisible;
    if (isInvisible) return;
    ackLoaded(rows_->rows().messages());
    if (conversation_) conversation_->markAllMessagesAsRead();
}

void ChatViewController::keyBoardHidden() {
    if (chatToolBar_) chatToolBar_->endEditing(true);
}

// With no rows it only shows the "no message" hint, whatever the notification says. Rows are
// cleared only in a group chat whose chatter matches the notification's "chatter" string; a
// different or missing chatter changes nothing.
void ChatViewController::removeAllMessages(const fnd::Notification* notification) {
    if (rows_->rows().empty()) {
        ViewControllerHUD::showHint(ChatStrings::localizedString("message.noMessage"));
        return;
    }
    if (!notification || !isChatGroup || !conversation_) return;
    const auto named = userInfoEntry<std::string>(notification->userInfo, "chatter");
    if (!named || *named != conversation_->chatter()) return;
    conversation_->removeAllMessages();
    rows_->clear();
    ViewControllerHUD::showHint(ChatStrings::localizedString("message.noMessage"));
}

// Popping to this screen first removes the screens above it without animation; this screen then
// leaves with an animation.
void ChatViewController::exitGroup() {
    const auto nav = navigationController();
    if (!nav) return;
    nav->popToViewController(sharedAs<ui::ViewController>(), false);
    nav->popViewController(true);
}

// Cancels a recording in progress and marks the conversation read.
void ChatViewController::applicationDidEnterBackground() {
    if (chatToolBar_) chatToolBar_->cancelTouchRecord();
    if (conversation_) conversation_->markAllMessagesAsRead();
}

// Needs a non-null ImMessageRef under "message"; an entry of any other type is ignored. A record
// without a sender gets the logged-in username.
void ChatViewController::insertCallMessage(const fnd::Notification& notification) {
    const auto message = userInfoEntry<kits::ImMessageRef>(notification.userInfo, "message");
    if (!message || !*message || !conversation_) return;
    // A record of a call with somebody else belongs to that chat, not to this one.
    if ((*message)->conversationChatter != chatter_) return;
    if ((*message)->from.empty())
        if (const auto login = client_->loginInfo()) (*message)->from = login->username;
    // The kit names and dates the record as it stores it, before its rows are formatted.
    conversation_->appendMessage(*message);
    addMessage(*message);
}

// Before leaving, a conversation that holds no message is removed from the client's list.
void ChatViewController::back() {
    if (conversation_ && !conversation_->latestMessage()) client_->removeConversationByChatter(chatter_, false);
    if (const auto nav = navigationController()) nav->popViewController(true);
}

// ---------------------------------------------------------------------------------------------
// Table

int ChatViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_->rows().size()); }

// An index outside the rows gets a blank cell. Time rows use ChatTimeCell with the row's text;
// message rows use a cell reused by the identifier the model yields.
std::shared_ptr<ui::TableViewCell> ChatViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    const auto& rows = rows_->rows();
    if (indexPath.row < 0 || index >= rows.size()) return std::make_shared<ui::TableViewCell>();
    const auto& row = rows.rows()[index];
    if (row.isTimeRow()) {
        auto cell = tableView.dequeueReusableCell<ChatTimeCell>(kTimeCellIdentifier);
        if (!cell) {
            cell = ChatTimeCell::make(kTimeCellIdentifier);
            cell->setBackgroundColor(std::nullopt);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
        }
        cell->textLabel()->setText(row.timeText);
        return cell;
    }
    auto model = row.model;
    // Sender rows take fromheadPicUrl and other rows toHeadPicUrl when set. The model is shared
    // with the feed, so the URL stays on it.
    if (model->isSender && !fromheadPicUrl.empty()) {
        model->headImageURL = MessageModelManager::urlWithString(fromheadPicUrl);
    } else if (!model->isSender && !toHeadPicUrl.empty()) {
        model->headImageURL = MessageModelManager::urlWithString(toHeadPicUrl);
    }
    const std::string identifier = MessageCell::cellIdentifierForMessageModel(*model);
    auto cell = tableView.dequeueReusableCell<MessageCell>(identifier);
    if (!cell) {
        cell = MessageCell::make(model, identifier);
        cell->setBackgroundColor(std::nullopt);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    }
    // Set every time, because a reused cell still shows the model it had before.
    cell->setMessageModel(model);
    return cell;
}

// Time rows, and an index past the end (modelAt answers none), get kTimeRowHeight. Message rows
// are measured by MessageCell through the feed's heightOfModel.
double ChatViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto model = rows_->rows().modelAt(static_cast<std::size_t>(indexPath.row));
    if (!model) return kTimeRowHeight;
    return rows_->heightOfModel(model, [&](const MessageModel& measured) {
        return MessageCell::tableViewHeightForRowAtIndexPathWithObject(tableView, indexPath, measured);
    });
}

// ---------------------------------------------------------------------------------------------
// Composing and sending

void ChatViewController::inputTextViewWillBeginEditing(YKMessageTextView&) {
    // Clears and hides a long-press menu that may still be showing when typing begins.
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({});
    if (menu.isMenuVisible()) menu.setMenuVisible(false);
}

// The table ends where the bar begins: a view 800 high with toHeight 300 gives a table 500 high,
// animated over 0.3 s.
void ChatViewController::didChangeFrameToHeight(double toHeight) {
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    ui::Animation::animate(0.3, [weak, toHeight] {
        const auto self = weak.lock();
        if (!self) return;
        auto frame = self->tableView()->frame();
        frame.origin.y = 0;
        frame.size.height = self->view()->frame().size.height - toHeight;
        self->tableView()->setFrame(frame);
    });
    scrollViewToBottom(false);
}

void ChatViewController::didSendText(const std::string& text) {
    // An empty text is never sent.
    if (!text.empty()) sendTextMessage(text);
}

std::string ChatViewController::recordingFileName(std::int64_t seconds, std::uint32_t random) {
    return ChatVoice::recordingFileName(seconds, random);
}

bool ChatViewController::canRecord() { return ChatVoice::canRecord(); }

// Nothing happens when recording is not allowed. Otherwise the record view is centred over the
// screen and brought to the front before recording starts.
void ChatViewController::didStartRecordingVoiceAction(const std::shared_ptr<RecordView>& recordView) {
    if (!canRecord()) return;
    if (recordView) {
        recordView->setCenter(view()->center());
        view()->addSubview(recordView);
        view()->bringSubviewToFront(recordView.get());
    }
    voice_->startRecording();
}

void ChatViewController::didCancelRecordingVoiceAction(const std::shared_ptr<RecordView>&) { voice_->cancelRecording(); }

// Any error other than none shows the "too short" hint and turns the record button off for one
// second. Only a recording without error is sent, with its path, "audio" and its duration.
void ChatViewController::didFinishRecoingVoiceAction(const std::shared_ptr<RecordView>&) {
    const auto result = voice_->finishRecording();
    if (result.error != kits::RecordError::none) {
        ViewControllerHUD::showHudInViewHint(*this, view(), ChatStrings::localizedString("media.timeShort"));
        const auto button = chatToolBar()->recordButton();
        if (button) button->setEnabled(false);
        const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
        // The timer lives in recordButtonTimer_, and a later short recording replaces it. On
        // firing it hides the hint and turns the button back on if the screen still exists.
        recordButtonTimer_ = fnd::RunLoop::main().after(1, [weak] {
            const auto self = weak.lock();
            if (!self) return;
            ViewControllerHUD::hideHud(*self);
            if (const auto b = self->chatToolBar()->recordButton()) b->setEnabled(true);
        });
        return;
    }
    sendAudioMessage({result.path.string(), "audio", result.duration});
}

// Sets kUserDefaultsShowPicker, hides the keyboard and presents the picker. The screen then counts
// as invisible, so messages arriving under the picker are not acked.
void ChatViewController::showPicker(ui::ImagePickerSourceType source) {
    fnd::UserDefaults::standard().setBool(kUserDefaultsShowPicker, true);
    keyBoardHidden();
    const auto picker = imagePicker();
    picker->setSourceType(source);
    // The library offers pictures; the camera also records movies.
    if (source == ui::ImagePickerSourceType::camera)
        picker->setMediaTypes({ui::ImagePickerMediaType::image, ui::ImagePickerMediaType::movie});
    else
        picker->setMediaTypes({ui::ImagePickerMediaType::image});
    presentViewController(picker, true);
    setIsInvisible(true);
}

void ChatViewController::moreViewPhotoAction(ChatBarMoreView&) { showPicker(ui::ImagePickerSourceType::photoLibrary); }

void ChatViewController::moreViewTakePicAction(ChatBarMoreView&) { showPicker(ui::ImagePickerSourceType::camera); }

// Pushes the location picker with this screen as its delegate; the chosen place comes back through
// sendLocationLatitudeLongitudeAndAddress.
void ChatViewController::moreViewLocationAction(ChatBarMoreView&) {
    keyBoardHidden();
    auto location = std::make_shared<LocationViewController>();
    location->delegate = std::weak_ptr<LocationViewDelegate>(sharedAs<ChatViewController>());
    if (const auto nav = navigationController()) nav->pushViewController(location, true);
}

// Hides the keyboard first; the callers pass 0 for an audio call and 1 for a video call.
void ChatViewController::postCallOut(int type) {
    keyBoardHidden();
    calls_->requestCall(type);
}

void ChatViewController::moreViewAudioCallAction(ChatBarMoreView&) { postCallOut(0); }

void ChatViewController::moreViewVideoCallAction(ChatBarMoreView&) { postCallOut(1); }

void ChatViewController::handleCallNotification(const fnd::Notification& notification) {
    calls_->handleCallNotification(notification);
}

void ChatViewController::imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                                      const ui::PickedPicture& picked) {
    // Movies leave through imagePickerDidPickMovie, which dismisses the picker itself.
    if (picked.mediaType == ui::ImagePickerMediaType::movie) {
        imagePickerDidPickMovie(picked.path);
        return;
    }
    // The flag is cleared only when the dismissal ends. The picture is sent right away and the
    // screen counts as visible again.
    picker.dismissViewController(true, [] { fnd::UserDefaults::standard().setBool(kUserDefaultsShowPicker, false); });
    sendImageMessage(picked.originalPicture);
    setIsInvisible(false);
}

// The picker is dismissed only when it is still presented. The movie is converted to MP4 first,
// then sent if the screen still exists; an empty result shows the "unsupported" hint.
void ChatViewController::imagePickerDidPickMovie(const std::filesystem::path& movie) {
    if (imagePicker_ && imagePicker_->presentingViewController())
        imagePicker_->dismissViewController(true, [] { fnd::UserDefaults::standard().setBool(kUserDefaultsShowPicker, false); });
    setIsInvisible(false);
    if (!movieSupport.supportsMovies()) {
        ViewControllerHUD::showHint(ChatStrings::localizedString("message.videoUnsupported"));
        return;
    }
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    movieSupport.convert2Mp4(movie, [weak](std::optional<kits::ImVideo> video) {
        const auto self = weak.lock();
        if (!self) return;
        if (!video) {
            ViewControllerHUD::showHint(ChatStrings::localizedString("message.videoUnsupported"));
            return;
        }
        self->sendVideoMessage(*video);
    });
}

// Clears the picker flag at once, unlike a finished pick, which clears it when the dismissal ends.
void ChatViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    fnd::UserDefaults::standard().setBool(kUserDefaultsShowPicker, false);
    picker.dismissViewController(true);
    setIsInvisible(false);
}

void ChatViewController::hideImagePicker() {
    if (imagePicker_) imagePicker_->dismissViewController(true);
    setIsInvisible(false);
}

// A missing address is sent as an empty string.
void ChatViewController::sendLocationLatitudeLongitudeAndAddress(double latitude, double longitude,
                                                                 const std::optional<std::string>& address) {
    addMessage(ChatSendHelper::sendLocationLatitudeLongitudeAddressToUsernameMessageTypeRequireEncryptionExt(
        latitude, longitude, address.value_or(""), chatter_, messageType(), false, std::nullopt, client_));
}

// Each send helper sends through the client with no encryption and no extension, and the message
// it returns is added to the rows right away, before delivery completes.
void ChatViewController::sendTextMessage(const std::string& text) {
    addMessage(ChatSendHelper::sendTextMessageWithStringToUsernameMessageTypeRequireEncryptionExt(
        text, chatter_, messageType(), false, std::nullopt, client_));
}

void ChatViewController::sendImageMessage(const gfx::PictureRef& image) {
    addMessage(ChatSendHelper::sendImageMessageWithImageToUsernameMessageTypeRequireEncryptionExt(
        image, chatter_, messageType(), false, std::nullopt, client_));
}

void ChatViewController::sendAudioMessage(const kits::ImVoice& voice) {
    addMessage(ChatSendHelper::sendVoiceToUsernameMessageTypeRequireEncryptionExt(voice, chatter_, messageType(), false,
                                                                                 std::nullopt, client_));
}

void ChatViewController::sendVideoMessage(const kits::ImVideo& video) {
    addMessage(ChatSendHelper::sendVideoToUsernameMessageTypeRequireEncryptionExt(video, chatter_, messageType(), false,
                                                                                 std::nullopt, client_));
}

// Only a failed message that still has its kit message is sent again; its row is redrawn to show
// the new state.
void ChatViewController::resendMessageWithId(const std::string& messageId) {
    const auto model = rows_->rows().modelOfMessageId(messageId);
    if (!model || !model->message || model->status() != kits::ImDeliveryState::failed) return;
    client_->asyncResendMessage(model->message);
    rows_->redrawRowOfMessageId(messageId);
}

// ---------------------------------------------------------------------------------------------
// Message actions

void ChatViewController::routerEventWithNameUserInfo(const std::string& eventName, const fnd::UserInfo& userInfo) {
    // The model is read once for every event: a missing entry, or one of another type, becomes
    // null, and each bubble handler returns on null.
    const auto model = userInfoEntry<std::shared_ptr<MessageModel>>(userInfo, kMessageKey).value_or(nullptr);
    if (eventName == kRouterEventTextURLTapEventName) {
        chatTextCellUrlPressed(userInfoEntry<std::string>(userInfo, kUrlKey).value_or(""));
    } else if (eventName == kRouterEventAudioBubbleTapEventName) {
        chatAudioCellBubblePressed(model);
    } else if (eventName == kRouterEventImageBubbleTapEventName) {
        chatImageCellBubblePressed(model);
    } else if (eventName == kRouterEventLocationBubbleTapEventName) {
        chatLocationCellBubblePressed(model);
    } else if (eventName == kResendButtonTapEventName) {
        // A resend carries the cell rather than the model; the message is found through the cell's
        // model.
        const auto cell = userInfoEntry<std::shared_ptr<MessageCell>>(userInfo, kShouldResendCell).value_or(nullptr);
        if (cell && cell->messageModel()) resendMessageWithId(cell->messageModel()->messageId());
    } else if (eventName == kRouterEventChatCellVideoTapEventName) {
        chatVideoCellPressed(model);
    } else if (eventName == kRouterEventMenuTapEventName) {
        // The menu event sends its text as a new message, unless the text is empty or missing.
        if (const auto text = userInfoEntry<std::string>(userInfo, kTextKey); text && !text->empty()) sendTextMessage(*text);
    } else if (eventName == kRouterEventChatHeadImageTapEventName) {
        chatHeadImagePressed(model);
    }
}

void ChatViewController::chatTextCellUrlPressed(const std::string& url) {
    // Only web links leave the program, and only through the application's opener.
    if (url.empty() || !isHttpLink(url)) return;
    ui::Application::shared().openURL(url);
}

// Acts on the first body's attachment state. While downloading, the tap is ignored. After a
// failure, the fetch is retried without a callback, so this tap plays nothing. When the download
// has not started, the voice is fetched and the tap runs again once it is there.
void ChatViewController::chatAudioCellBubblePressed(const std::shared_ptr<MessageModel>& model) {
    if (!model || !model->message || model->message->bodies.empty()) return;
    const auto& message = model->message;
    const int state = message->bodies.front().attachmentDownloadState;
    if (state == kits::ImDownloadState::downloading) return;
    if (state == kits::ImDownloadState::failed) {
        client_->asyncFetchMessage(message, {});
        return;
    }
    if (state == kits::ImDownloadState::notStarted) {
        // A voice that came while the chat was open is fetched first and plays once it is here.
        const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
        // Copies the fetched file's path into the model, and into its voice when it has one,
        // before running the tap again with it.
        client_->asyncFetchMessage(message, [weak, model](const kits::ImMessageRef& fetched, const std::optional<kits::MessagingError>& error) {
            const auto self = weak.lock();
            if (error || !self || !fetched || fetched->bodies.empty()) return;
            if (fetched->bodies.front().attachmentDownloadState != kits::ImDownloadState::downloaded) return;
            if (model->chatVoice) model->chatVoice->localPath = fetched->bodies.front().localPath;
            model->localPath = fetched->bodies.front().localPath;
            self->chatAudioCellBubblePressed(model);
        });
        return;
    }
    // Only voice rows play; the ack counts as a read (read true), because the user opened the
    // message.
    if (model->type != kits::ImBodyType::voice) return;
    if (shouldAckMessageRead(*message, true)) sendHasReadResponseForMessages({message});
    // The file as the kit has it now: it may have arrived after the row was built.
    std::string path = message->bodies.front().localPath;
    // When the kit has no path yet, the path stored on the model, or on its voice, is used.
    if (path.empty()) path = model->chatVoice ? model->chatVoice->localPath : model->localPath;
    voice_->playOrStop(model, path);
}

// Only a picture with its thumbnail and full file present shows at once. Without a thumbnail, the
// tap fetches the thumbnail and redraws the row; without the full file, it fetches it and shows
// the result. Video taps only fetch a missing thumbnail.
void ChatViewController::chatImageCellBubblePressed(const std::shared_ptr<MessageModel>& model) {
    if (!model || !model->message || model->message->bodies.empty()) return;
    const auto message = model->message;
    const auto& body = message->bodies.front();
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    // Only the picture tapped last shows: counted at the tap, since fetching one that is not here
    // yet may end after a later tap's picture has shown.
    const auto tap = ++pictureTaps_;
    const auto fetchThumbnail = [this, weak, message] {
        client_->asyncFetchMessageThumbnail(message, [weak](const kits::ImMessageRef& fetched, const std::optional<kits::MessagingError>& error) {
            if (error) return;
            if (const auto self = weak.lock()) self->reloadTableViewDataWithMessage(fetched);
        });
    };
    // The ack is sent even for an older tap; only the showing is limited to the last tap. For
    // example, with tap 1 and then tap 2, a fetch for tap 1 ending later sees pictureTaps_ at 2
    // and shows nothing.
    const auto show = [weak, tap](const kits::ImMessageRef& shown, const std::string& fallback) {
        const auto self = weak.lock();
        if (!self) return;
        if (shown && self->shouldAckMessageRead(*shown, true)) self->sendHasReadResponseForMessages({shown});
        if (tap != self->pictureTaps_) return;
        // The kit's path wins; otherwise the model's path given as fallback is used, and an empty
        // result shows nothing.
        const std::string path = shown && !shown->bodies.empty() && !shown->bodies.front().localPath.empty()
                                     ? shown->bodies.front().localPath
                                     : fallback;
        if (path.empty()) return;
        self->isScrollToBottom = false;
        // A received picture may take far longer to decode than a frame: on the loader's workers,
        // which also scale it to fit the screen's pixels, where the browser shows it. It shows only
        // while the chat is in front.
        const gfx::PictureTarget target{ui::Screen::main().pixelSize(), false};
        kits::ImageLoader::shared()->decodeFile(path, target, [weak, path, tap](gfx::PictureRef image) {
            const auto self = weak.lock();
            if (!self || tap != self->pictureTaps_ || self->isInvisible()) return;
            if (image) {
                self->messageReadManager()->showBrowserWithImages(std::vector<MessageReadManager::BrowserElement>{image});
            } else {
                fnd::log("Read {} failed!", path);
            }
        });
    };
    if (body.type == kits::ImBodyType::image) {
        if (body.thumbnailDownloadState != kits::ImDownloadState::downloaded) {
            fetchThumbnail();
            return;
        }
        if (body.attachmentDownloadState == kits::ImDownloadState::downloaded && !body.localPath.empty()) {
            show(message, model->localPath);
            return;
        }
        // A failed fetch shows nothing; the fallback is the model's path as it was at the time of
        // the tap.
        client_->asyncFetchMessage(message, [show, fallback = model->localPath](const kits::ImMessageRef& fetched,
                                                                              const std::optional<kits::MessagingError>& error) {
            if (!error) show(fetched, fallback);
        });
    } else if (body.type == kits::ImBodyType::video) {
        if (body.thumbnailDownloadState != kits::ImDownloadState::downloaded) fetchThumbnail();
    }
}

// Opens a map at the model's latitude and longitude; returning keeps the scroll position.
void ChatViewController::chatLocationCellBubblePressed(const std::shared_ptr<MessageModel>& model) {
    if (!model) return;
    isScrollToBottom = false;
    auto location = LocationViewController::initWithLocation({model->latitude, model->longitude});
    if (const auto nav = navigationController()) nav->pushViewController(location, true);
}

// A downloaded video with a path is acked and plays at once. Otherwise it is fetched, then acked
// and played once the fetched message has a path.
void ChatViewController::chatVideoCellPressed(const std::shared_ptr<MessageModel>& model) {
    if (!model || !model->message || model->message->bodies.empty()) return;
    const auto message = model->message;
    const auto& body = message->bodies.front();
    if (body.attachmentDownloadState == kits::ImDownloadState::downloaded && !body.localPath.empty()) {
        if (shouldAckMessageRead(*message, true)) sendHasReadResponseForMessages({message});
        playVideoWithVideoPath(body.localPath);
        return;
    }
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    client_->asyncFetchMessage(message, [weak](const kits::ImMessageRef& fetched, const std::optional<kits::MessagingError>& error) {
        const auto self = weak.lock();
        if (error || !self || !fetched || fetched->bodies.empty()) return;
        if (self->shouldAckMessageRead(*fetched, true)) self->sendHasReadResponseForMessages({fetched});
        if (!fetched->bodies.front().localPath.empty()) self->playVideoWithVideoPath(fetched->bodies.front().localPath);
    });
}

// A tap on a head picture does nothing.
void ChatViewController::chatHeadImagePressed(const std::shared_ptr<MessageModel>&) {}

// Without a player, the "unsupported" hint shows instead; either way, returning keeps the scroll
// position.
void ChatViewController::playVideoWithVideoPath(const std::string& path) {
    isScrollToBottom = false;
    if (movieSupport.playVideoWithVideoPath) {
        movieSupport.playVideoWithVideoPath(*this, path);
    } else {
        ViewControllerHUD::showHint(ChatStrings::localizedString("message.videoUnsupported"));
    }
}

void ChatViewController::handleLongPressAtPoint(gfx::Point point) {
    const auto& rows = rows_->rows();
    if (rows.empty() || !tableView_) return;
    // A press below every row, or on a time row, has nothing to act on.
    const auto indexPath = tableView_->indexPathForRowAtPoint(point);
    if (!indexPath) return;
    const auto model = rows.modelAt(static_cast<std::size_t>(indexPath->row));
    if (!model) return;
    const auto cell = std::dynamic_pointer_cast<MessageCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    // The message identifier is kept, not the row index, so the menu action still finds the
    // message if rows move before an item is chosen.
    cell->becomeFirstResponder();
    longPressMessageId_ = model->messageId();
    showMenuViewControllerAndIndexPathMessageType(cell->bubbleView(), *indexPath, model->type);
}

// Text messages get Copy and Delete, every other type only Delete. The target rectangle is the
// bubble's frame in its superview, or in the bubble itself when it has none.
void ChatViewController::showMenuViewControllerAndIndexPathMessageType(const std::shared_ptr<ui::View>& showInView,
                                                                      const ui::IndexPath&, std::int64_t messageType) {
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    std::vector<ui::MenuItem> items;
    if (messageType == kits::ImBodyType::text)
        items.push_back({ChatStrings::localizedString("copy"), fnd::weakCall(weak, &ChatViewController::copyMenuAction)});
    items.push_back({ChatStrings::localizedString("delete"), fnd::weakCall(weak, &ChatViewController::deleteMenuAction)});
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems(std::move(items));
    if (showInView) {
        const auto super = showInView->superview();
        menu.setTargetRectInView(showInView->frame(), super ? super : showInView);
    }
    menu.setMenuVisible(true, true);
}

void ChatViewController::copyMenuAction() {
    // Taking the identifier out means one long press serves at most one menu action.
    const auto messageId = std::exchange(longPressMessageId_, std::nullopt);
    if (!messageId) return;
    if (const auto model = rows_->rows().modelOfMessageId(*messageId)) ui::Clipboard::general().setString(model->content);
}

void ChatViewController::deleteMenuAction() {
    const auto messageId = std::exchange(longPressMessageId_, std::nullopt);
    if (!messageId || !conversation_) return;
    // The message is removed from the conversation only when a row still shows it, and then from
    // the rows.
    if (!rows_->rows().rowOfMessageId(*messageId)) return;
    conversation_->removeMessageWithId(*messageId);
    rows_->removeMessageWithId(*messageId);
}

// ---------------------------------------------------------------------------------------------
// Kit and device events

// A send and a read receipt change one message: only its row is drawn again.
void ChatViewController::didSendMessage(const kits::ImMessageRef& message, const std::optional<kits::MessagingError>&) {
    if (!message) return;
    const auto model = rows_->rows().modelOfMessageId(message->messageId);
    if (!model) return;
    // When the kit reports another object than the one the row holds, the delivery state and time
    // stamp are copied onto the row's message.
    if (model->message && model->message != message) {
        model->message->deliveryState = message->deliveryState;
        model->message->timestamp = message->timestamp;
    }
    // When this message opened the last time row, the tag date takes the relay's stamp, so
    // messages that come next are grouped by the relay's time.
    rows_->followStampOf(*message);
    rows_->redrawRowOfMessageId(message->messageId);
}

void ChatViewController::didReceiveReadReceipt(const kits::ImReadReceipt& receipt) {
    // The receipt's chatId is looked up as a message identifier; a receipt for a message without a
    // row changes nothing.
    const auto model = rows_->rows().modelOfMessageId(receipt.chatId);
    if (!model) return;
    if (model->message) model->message->isReadAcked = true;
    rows_->redrawRowOfMessageId(receipt.chatId);
}

void ChatViewController::didReceiveMessage(const kits::ImMessageRef& message) {
    // Messages of other conversations are ignored. A message of this one is added, its attachments
    // are fetched, and it is acked and marked read only as far as the rule allows.
    if (!message || !conversation_ || message->conversationChatter != conversation_->chatter()) return;
    addMessage(message);
    downloadMessageAttachments(message);
    if (shouldAckMessageRead(*message, false)) sendHasReadResponseForMessages({message});
    if (shouldMarkMessageAsRead()) markMessagesAsRead({message});
}

void ChatViewController::didReceiveCommandMessage(const kits::ImMessageRef& message) {
    // Command messages of this conversation only show a hint; they get no row.
    if (!message || !conversation_ || message->conversationChatter != conversation_->chatter()) return;
    ViewControllerHUD::showHint(ChatStrings::localizedString("receiveCmd"));
}

void ChatViewController::didRefuseMessage(const std::string& messageId, const std::string& chatter,
                                          const kits::MessagingError& error) {
    // The refused message is marked failed and its row is rebuilt. For forbidden words, the hint
    // is shifted by 50 minus the bar's height: a bar 70 high gives -20.
    if (!conversation_ || chatter != conversation_->chatter()) return;
    const auto model = rows_->rows().modelOfMessageId(messageId);
    if (model && model->message) {
        model->message->deliveryState = kits::ImDeliveryState::failed;
        rows_->rebuildMessageRow(model->message, delelgate.lock());
    }
    if (error.code == kits::MessagingErrorCode::forbiddenWords) {
        ViewControllerHUD::showHintYOffset(ChatStrings::localizedString("message.forbiddenWords"),
                                           50 - chatToolBar()->frame().size.height);
    }
}

// Empties the tag date so the reload formats from 1970, then reloads the newest messages, the
// loaded count plus the offline count: 20 loaded and 5 offline ask for 25.
void ChatViewController::didReceiveOfflineMessages(const std::vector<kits::ImMessageRef>& messages) {
    if (messages.empty()) return;
    if (shouldMarkMessageAsRead() && conversation_) conversation_->markAllMessagesAsRead();
    rows_->emptyTagDate();
    loadMoreMessagesFromCountAppend(newestStamp(), rows_->rows().messages().size() + messages.size(), false);
}

void ChatViewController::attachmentStateDidChange(const kits::ImMessageRef& message,
                                                  const std::optional<kits::MessagingError>& error) {
    if (error || !message || message->bodies.empty()) return;
    const auto& body = message->bodies.front();
    // Redraws only when an image or video thumbnail, or a voice file, has arrived; every other
    // change, and every error, is ignored.
    const bool thumbnailIn = (body.type == kits::ImBodyType::image || body.type == kits::ImBodyType::video) &&
                             body.thumbnailDownloadState == kits::ImDownloadState::downloaded;
    const bool voiceIn = body.type == kits::ImBodyType::voice && body.attachmentDownloadState == kits::ImDownloadState::downloaded;
    if (thumbnailIn || voiceIn) reloadTableViewDataWithMessage(message);
}

void ChatViewController::attachmentFetchProgress(const kits::ImMessageRef&, double progress) {
    // Progress is only logged; no row shows it.
    fnd::log("chat attachment progress {}", progress);
}

void ChatViewController::callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                                  const std::optional<kits::MessagingError>& error) {
    calls_->callSessionStatusChanged(session, reason, error);
}

void ChatViewController::proximitySensorChanged(bool isCloseToUser) { voice_->proximitySensorChanged(isCloseToUser); }

// An interruption cancels the recording, marks the conversation read and stops the voice.
void ChatViewController::didInterruptionRecordAudio() {
    if (chatToolBar_) chatToolBar_->cancelTouchRecord();
    if (conversation_) conversation_->markAllMessagesAsRead();
    stopAudioPlayingWithChangeCategory(true);
}

// The flag is ignored; the voice simply stops.
void ChatViewController::stopAudioPlayingWithChangeCategory(bool) { voice_->stop(); }

void ChatViewController::downloadMessageAttachments(const kits::ImMessageRef& message) {
    if (!message || message->bodies.empty()) return;
    const auto& body = message->bodies.front();
    const std::weak_ptr<ChatViewController> weak = sharedAs<ChatViewController>();
    if (body.type == kits::ImBodyType::image || body.type == kits::ImBodyType::video) {
        // Fetches again only for states ordered at or after failed in the kit's order. Images and
        // videos get their thumbnail, which redraws the row once it is in; voices get the whole
        // file, without a callback.
        if (body.thumbnailDownloadState >= kits::ImDownloadState::failed) {
            client_->asyncFetchMessageThumbnail(message, [weak](const kits::ImMessageRef& fetched,
                                                                const std::optional<kits::MessagingError>& error) {
                if (error) return;
                if (const auto self = weak.lock()) self->reloadTableViewDataWithMessage(fetched);
            });
        }
    } else if (body.type == kits::ImBodyType::voice) {
        if (body.attachmentDownloadState >= kits::ImDownloadState::failed) client_->asyncFetchMessage(message, {});
    }
}

// ---------------------------------------------------------------------------------------------
// Read acks

ChatReadAckContext ChatViewController::ackContext() const {
    // Built afresh at each call from the login, the application state and isInvisible_, so each
    // decision sees the state of that moment.
    ChatReadAckContext context;
    if (const auto login = client_->loginInfo()) context.loginUsername = login->username;
    context.applicationInBackground = ui::Application::shared().applicationState() == ui::ApplicationState::background;
    context.screenInvisible = isInvisible_;
    return context;
}

// read is false for messages loaded or received, and true when the user opened them (played,
// viewed or watched).
bool ChatViewController::shouldAckMessageRead(const kits::ImMessage& message, bool read) const {
    return ChatReadAckRule::shouldAckMessage(message, read, ackContext());
}

bool ChatViewController::shouldMarkMessageAsRead() const { return ChatReadAckRule::shouldMarkMessageAsRead(ackContext()); }

// One ack per message; null entries are skipped.
void ChatViewController::sendHasReadResponseForMessages(const std::vector<kits::ImMessageRef>& messages) {
    for (const auto& message : messages) {
        if (message) client_->sendReadAck(message);
    }
}

// Marks each message read in the conversation by its identifier; without a conversation, nothing
// is marked.
void ChatViewController::markMessagesAsRead(const std::vector<kits::ImMessageRef>& messages) {
    if (!conversation_) return;
    for (const auto& message : messages) {
        if (message) conversation_->markMessageWithIdAsRead(message->messageId);
    }
}

}  // namespace zt
