#pragma once
// The names of the events that the message cells and bubbles raise up the responder chain
// (ResponderRouter), and the keys of their dictionaries. Each name is its own text.
//
// kMessageKey holds a std::shared_ptr<MessageModel>, kUrlKey and kTextKey a std::string,
// kShouldResendCell a std::shared_ptr<MessageCell>.

namespace zt {

inline constexpr const char* kRouterEventTextURLTapEventName = "kRouterEventTextURLTapEventName";
inline constexpr const char* kRouterEventAudioBubbleTapEventName = "kRouterEventAudioBubbleTapEventName";
inline constexpr const char* kRouterEventImageBubbleTapEventName = "kRouterEventImageBubbleTapEventName";
inline constexpr const char* kRouterEventLocationBubbleTapEventName = "kRouterEventLocationBubbleTapEventName";
inline constexpr const char* kResendButtonTapEventName = "kResendButtonTapEventName";
inline constexpr const char* kRouterEventChatCellVideoTapEventName = "kRouterEventChatCellVideoTapEventName";
inline constexpr const char* kRouterEventMenuTapEventName = "kRouterEventMenuTapEventName";
inline constexpr const char* kRouterEventChatHeadImageTapEventName = "kRouterEventChatHeadImageTapEventName";

inline constexpr const char* kMessageKey = "message";
inline constexpr const char* kUrlKey = "url";
inline constexpr const char* kTextKey = "text";
inline constexpr const char* kShouldResendCell = "kShouldResendCell";

}  // namespace zt
