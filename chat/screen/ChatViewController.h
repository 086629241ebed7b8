#pragma once
// The chat screen: one conversation of the chat kit as a table of message rows under time rows,
// the kit's input toolbar at the bottom, paging of older messages by a pull, sending through
// ChatSendHelper, resending, taps on messages, the long-press menu, the kit's events and the
// read-ack rules (ChatReadAckRule). The screen wires its views to three parts beside it: the rows
// as they load and change (ChatRowFeed, which redraws only the rows that changed), voice
// (ChatVoice: recording, playback, the proximity sensor) and calls (ChatCalls).
//
// Threads: the rows' serial queue loads pages from the store and builds row models from snapshots
// of the messages; every change of the rows happens on the main loop, which also sends the read
// acks and read marks. The kit client is the shared one unless the opener gives another (a test
// that chats as two users in one process).
//
// Movies and calls go through one seam (ChatMovieSupport, startCall), filled at construction with
// the kit views' movie messages and the shared call service (a 30 s ring); tests may replace them.
//
// Left unwired: setupBarButtonItem() (nothing calls it, so the navigation container's own back
// button shows). The group events act only in a group chat, which nothing opens (isChatGroup).

#include "chat/ResponderRouter.h"
#include "chat/location/LocationViewController.h"
#include "chat/screen/ChatCalls.h"
#include "chat/screen/ChatMovieSupport.h"
#include "chat/screen/ChatReadAckRule.h"
#include "chat/screen/ChatRows.h"
#include "chat/screen/ChatViewControllerDelegate.h"
#include "chat/views/ChatBarMoreView.h"
#include "chat/views/MessageToolBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/call/CallManager.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits {
class ImClient;
class ImConversation;
}  // namespace kits
namespace ui {
class GestureRecognizer;
class RefreshHeader;
}  // namespace ui

namespace zt {

class ChatRowFeed;
class ChatVoice;
class MessageCell;
class MessageReadManager;
class RecordView;

class ChatViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public kits::ChatManagerDelegate,
                           public MessageToolBarDelegate,
                           public ChatBarMoreViewDelegate,
                           public ui::ImagePickerControllerDelegate,
                           public LocationViewDelegate,
                           public RouterEventResponder {
public:
    static constexpr const char* kTitle = "我的众筹";
    static constexpr std::size_t kPageSize = 20;
    static constexpr double kTimeRowHeight = 40;
    static constexpr const char* kTimeCellIdentifier = "MessageCellTime";
    static constexpr double kMoreViewHeight = 80;
    static constexpr int kCallTimeout = 30;
    // In-process notifications. "callOutWithChatter" carries "chatter" (text) and "type" (int: 0
    // voice, 1 video); "insertCallMessage" carries "message" (kits::ImMessageRef); "RemoveAllMessages"
    // may carry "chatter".
    static constexpr const char* kRemoveAllMessagesNotification = "RemoveAllMessages";
    static constexpr const char* kExitGroupNotification = "ExitGroup";
    static constexpr const char* kInsertCallMessageNotification = "insertCallMessage";
    static constexpr const char* kEnterBackgroundNotification = "applicationDidEnterBackground";
    static constexpr const char* kCallOutNotification = ChatCalls::kCallOutNotification;
    // How long an outgoing call rings before it ends unanswered.
    static constexpr int kCallTimeoutSeconds = ChatCalls::kCallTimeoutSeconds;
    static constexpr const char* kCallCloseNotification = ChatCalls::kCallCloseNotification;
    static constexpr const char* kUserDefaultsShowPicker = "isShowPicker";

    ChatViewController(std::string chatter, std::int64_t conversationType,
                       std::shared_ptr<kits::ImClient> client = nullptr);
    static std::shared_ptr<ChatViewController> initWithChatterIsGroup(std::string chatter, bool isGroup,
                                                                      std::shared_ptr<kits::ImClient> client = nullptr);
    ~ChatViewController() override;

    // --- Fields ---
    std::string fromheadPicUrl;
    std::string toHeadPicUrl;
    std::string fromid;
    std::string toUserid;
    std::weak_ptr<ChatViewControllerDelegate> delelgate;
    bool isChatGroup = false;
    bool isKicked = false;
    bool isRobot = false;
    bool isScrollToBottom = true;
    ChatMovieSupport movieSupport;
    ChatStartCall startCall;

    const std::string& chatter() const { return chatter_; }
    std::int64_t conversationType() const { return conversationType_; }
    std::int64_t messageType() const;
    const std::shared_ptr<kits::ImConversation>& conversation() const { return conversation_; }
    const std::shared_ptr<kits::ImClient>& client() const { return client_; }
    const ChatRows& dataSource() const;
    bool isInvisible() const { return isInvisible_; }
    void setIsInvisible(bool isInvisible);
    bool isPlayingAudio() const;
    // The message of the last long press on a message row, by identifier.
    const std::optional<std::string>& longPressMessageId() const { return longPressMessageId_; }

    std::shared_ptr<ui::TableView> tableView();
    std::shared_ptr<MessageToolBar> chatToolBar();
    std::shared_ptr<ui::RefreshHeader> slimeView();
    std::shared_ptr<ui::ImagePickerController> imagePicker();
    std::shared_ptr<MessageReadManager> messageReadManager();

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // --- Rows ---
    void loadMoreMessagesFromCountAppend(std::int64_t timestamp, std::size_t count, bool append);
    // A pull on the control: the page before the oldest message shown.
    void slimeRefreshStartRefresh();
    void addMessage(const kits::ImMessageRef& message);
    void reloadData();
    void reloadTableViewDataWithMessage(const kits::ImMessageRef& message);
    void scrollViewToBottom(bool animated);
    void keyBoardHidden();
    void registerBecomeActive();
    void didBecomeActive();
    void removeAllMessages(const fnd::Notification* notification);
    void exitGroup();
    void applicationDidEnterBackground();
    void insertCallMessage(const fnd::Notification& notification);
    void handleCallNotification(const fnd::Notification& notification);
    void back();
    // The bar's own buttons: back on the left; on the right the group's members in a group chat,
    // else emptying the conversation.
    void setupBarButtonItem();
    void showRoomContact();

    // --- Table ---
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // --- Composing and sending ---
    void inputTextViewWillBeginEditing(YKMessageTextView& messageInputTextView) override;
    void didChangeFrameToHeight(double toHeight) override;
    void didSendText(const std::string& text) override;
    void didStartRecordingVoiceAction(const std::shared_ptr<RecordView>& recordView) override;
    void didCancelRecordingVoiceAction(const std::shared_ptr<RecordView>& recordView) override;
    void didFinishRecoingVoiceAction(const std::shared_ptr<RecordView>& recordView) override;
    void moreViewPhotoAction(ChatBarMoreView& moreView) override;
    void moreViewTakePicAction(ChatBarMoreView& moreView) override;
    void moreViewLocationAction(ChatBarMoreView& moreView) override;
    void moreViewAudioCallAction(ChatBarMoreView& moreView) override;
    void moreViewVideoCallAction(ChatBarMoreView& moreView) override;
    void imagePickerControllerDidFinishPickingPicture(ui::ImagePickerController& picker,
                                                      const ui::PickedPicture& picked) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    // A movie taken with the camera: converted and sent through the movie seam.
    void imagePickerDidPickMovie(const std::filesystem::path& movie);
    void hideImagePicker();
    void sendLocationLatitudeLongitudeAndAddress(double latitude, double longitude,
                                                 const std::optional<std::string>& address) override;
    void sendTextMessage(const std::string& text);
    void sendImageMessage(const gfx::PictureRef& image);
    void sendAudioMessage(const kits::ImVoice& voice);
    void sendVideoMessage(const kits::ImVideo& video);
    bool canRecord();
    // The voice file name of a recording started now: seconds since 1970, then a random number.
    static std::string recordingFileName(std::int64_t seconds, std::uint32_t random);
    // Resends a failed message once; a second tap while it is under way does nothing.
    void resendMessageWithId(const std::string& messageId);

    // --- Message actions ---
    void routerEventWithNameUserInfo(const std::string& eventName, const fnd::UserInfo& userInfo) override;
    void chatTextCellUrlPressed(const std::string& url);
    void chatAudioCellBubblePressed(const std::shared_ptr<MessageModel>& model);
    void chatImageCellBubblePressed(const std::shared_ptr<MessageModel>& model);
    void chatLocationCellBubblePressed(const std::shared_ptr<MessageModel>& model);
    void chatVideoCellPressed(const std::shared_ptr<MessageModel>& model);
    void chatHeadImagePressed(const std::shared_ptr<MessageModel>& model);
    void playVideoWithVideoPath(const std::string& path);
    // A press at a point of the table (its content coordinates): the menu of the message row there.
    void handleLongPressAtPoint(gfx::Point point);
    void showMenuViewControllerAndIndexPathMessageType(const std::shared_ptr<ui::View>& showInView,
                                                       const ui::IndexPath& indexPath, std::int64_t messageType);
    void copyMenuAction();
    void deleteMenuAction();

    // --- Kit and device events ---
    void didSendMessage(const kits::ImMessageRef& message, const std::optional<kits::MessagingError>& error) override;
    void didRefuseMessage(const std::string& messageId, const std::string& chatter,
                          const kits::MessagingError& error) override;
    void didReceiveMessage(const kits::ImMessageRef& message) override;
    void didReceiveCommandMessage(const kits::ImMessageRef& message) override;
    void didReceiveOfflineMessages(const std::vector<kits::ImMessageRef>& messages) override;
    void didReceiveReadReceipt(const kits::ImReadReceipt& receipt) override;
    void attachmentStateDidChange(const kits::ImMessageRef& message,
                                  const std::optional<kits::MessagingError>& error) override;
    void attachmentFetchProgress(const kits::ImMessageRef& message, double progress) override;
    void didLeaveGroup(const kits::ImGroup& group, int reason, const std::optional<kits::MessagingError>& error) override;
    void groupDidUpdateInfo(const kits::ImGroup& group, const std::optional<kits::MessagingError>& error) override;
    // Logged out by the service: a movie being recorded for this chat is stopped.
    void didLoginFromOtherDevice() override;
    void wasRemovedFromServer() override;
    // The call service's report, which the calls part hears from the view's loading on: reason 0
    // stops a voice message that plays.
    void callSessionStatusChanged(const kits::CallSessionRef& session, int reason,
                                  const std::optional<kits::MessagingError>& error);
    // The proximity sensor's report, which the voice part hears.
    void proximitySensorChanged(bool isCloseToUser);
    void didInterruptionRecordAudio();
    void downloadMessageAttachments(const kits::ImMessageRef& message);
    void stopAudioPlayingWithChangeCategory(bool isChange);

    // --- Read acks ---
    bool shouldAckMessageRead(const kits::ImMessage& message, bool read) const;
    bool shouldMarkMessageAsRead() const;
    void sendHasReadResponseForMessages(const std::vector<kits::ImMessageRef>& messages);
    void markMessagesAsRead(const std::vector<kits::ImMessageRef>& messages);

private:
    class TableRows;

    ChatReadAckContext ackContext() const;
    void ackLoaded(const std::vector<kits::ImMessageRef>& messages);
    void showPicker(ui::ImagePickerSourceType source);
    void postCallOut(int type);
    void stopMovieCapture();

    std::string chatter_;
    std::int64_t conversationType_ = 0;
    std::shared_ptr<kits::ImClient> client_;
    std::shared_ptr<kits::ImConversation> conversation_;
    std::shared_ptr<ChatRowFeed> rows_;
    std::shared_ptr<ChatVoice> voice_;
    std::shared_ptr<ChatCalls> calls_;
    bool isInvisible_ = false;
    // Pictures tapped so far: a picture fetched or decoded after a later tap shows nothing.
    std::uint64_t pictureTaps_ = 0;
    std::optional<std::string> longPressMessageId_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<TableRows> tableRows_;
    std::shared_ptr<MessageToolBar> chatToolBar_;
    std::shared_ptr<ui::RefreshHeader> slimeView_;
    std::shared_ptr<ui::ImagePickerController> imagePicker_;
    std::shared_ptr<MessageReadManager> messageReadManager_;
    std::vector<std::shared_ptr<fnd::NotificationCenter::Observation>> observations_;
    std::shared_ptr<fnd::Timer> recordButtonTimer_;
};

}  // namespace zt
