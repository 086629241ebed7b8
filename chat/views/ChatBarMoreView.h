#pragma once
// The panel of more actions under the chat's input bar: photo, camera, location, voice call and
// video call, each a picture with its caption; a tap reports the entry to the delegate.

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {
class Button;
}

namespace zt {

class ChatBarMoreView;

enum class ChatMoreType { Chat, Group };

class ChatBarMoreViewDelegate {
public:
    virtual ~ChatBarMoreViewDelegate() = default;
    virtual void moreViewPhotoAction(ChatBarMoreView&) {}
    virtual void moreViewTakePicAction(ChatBarMoreView&) {}
    virtual void moreViewLocationAction(ChatBarMoreView&) {}
    virtual void moreViewAudioCallAction(ChatBarMoreView&) {}
    virtual void moreViewVideoCallAction(ChatBarMoreView&) {}
};

class ChatBarMoreView : public ui::View {
public:
    static constexpr double kHeight = 80;

    enum class Entry { photo, camera, location, audioCall, videoCall };

    static std::shared_ptr<ChatBarMoreView> make(gfx::Rect frame, ChatMoreType type);
    ChatBarMoreView(gfx::Rect frame, ChatMoreType type);
    ~ChatBarMoreView() override;

    void setDelegate(std::weak_ptr<ChatBarMoreViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ChatBarMoreViewDelegate> delegate() const { return delegate_.lock(); }
    ChatMoreType type() const { return type_; }

    // The entry's button (its caption is its title).
    std::shared_ptr<ui::Button> buttonForEntry(Entry entry) const;

    void layoutSubviews() override;

private:
    void setup();
    void pressed(Entry entry);

    ChatMoreType type_;
    std::weak_ptr<ChatBarMoreViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace zt
