#pragma once
// The chat's input bar: a switch between typing and talking, the text view (growing with its text
// up to kMaxTextHeight), the face button and the more button, and below the bar the panel in use
// (the face page or the caller's more view). The bar keeps its bottom edge where it is and reports
// every change of its height. The send key of the text view sends the text; the record button
// records while it is held and cancels when released outside.

#include "chat/FacialView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

namespace zt {

class RecordView;
class YKMessageTextView;

class MessageToolBarDelegate {
public:
    virtual ~MessageToolBarDelegate() = default;
    virtual void inputTextViewWillBeginEditing(YKMessageTextView&) {}
    virtual void didChangeFrameToHeight(double /*toHeight*/) {}
    virtual void didSendText(const std::string& /*text*/) {}
    virtual void didStartRecordingVoiceAction(const std::shared_ptr<RecordView>&) {}
    virtual void didCancelRecordingVoiceAction(const std::shared_ptr<RecordView>&) {}
    virtual void didFinishRecoingVoiceAction(const std::shared_ptr<RecordView>&) {}
};

class MessageToolBar : public ui::View, public ui::TextViewDelegate, public FacialViewDelegate {
public:
    static constexpr double kDefaultHeight = 46;
    static constexpr double kTextMinHeight = 36;
    static constexpr double kTextMaxHeight = 100;
    static constexpr double kFacePanelHeight = 200;
    static constexpr double kMorePanelHeight = 80;

    static std::shared_ptr<MessageToolBar> make(gfx::Rect frame);
    explicit MessageToolBar(gfx::Rect frame);
    ~MessageToolBar() override;

    void setDelegate(std::weak_ptr<MessageToolBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MessageToolBarDelegate> delegate() const { return delegate_.lock(); }

    void setMoreView(std::shared_ptr<ui::View> moreView);
    std::shared_ptr<ui::View> moreView() const { return moreView_; }
    std::shared_ptr<YKMessageTextView> inputTextView() const { return textView_; }
    std::shared_ptr<ui::Button> recordButton() const { return recordButton_; }
    std::shared_ptr<ui::Button> styleChangeButton() const { return styleButton_; }
    std::shared_ptr<ui::Button> faceButton() const { return faceButton_; }
    std::shared_ptr<ui::Button> moreButton() const { return moreButton_; }
    // The page of emoji, its keys made on first use.
    std::shared_ptr<FacialView> faceView();
    // The record box handed to the delegate while recording.
    std::shared_ptr<RecordView> recordView() const { return recordView_; }

    // Hides the keyboard and the panels; the bar goes back to its own height.
    bool endEditing(bool force);
    // Ends a recording under way as cancelled.
    void cancelTouchRecord();

    // The height of the bar without the panel or keyboard under it.
    double barHeight() const { return barHeight_; }

    // Text view
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(ui::TextView& textView) override;
    // Face page
    void selectedFacialView(const std::string& str) override;
    void deleteSelected(const std::optional<std::string>& str) override;
    void sendFace() override;

    // Recognisers of the views around the bar (a tap that hides the keyboard) do not take touches
    // meant for the bar, its text view or its panels.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    enum class Panel { none, keyboard, face, more };

    void setup();
    void styleChangePressed();
    void facePressed();
    void morePressed();
    void showPanel(Panel panel);
    void sendText();
    void updateTextHeight();
    void applyHeight();
    double panelHeight() const;
    void hideRecordView();
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();

    void recordTouchDown();
    void recordTouchUpInside();
    void recordTouchUpOutside();
    void recordDragInside();
    void recordDragOutside();

    std::weak_ptr<MessageToolBarDelegate> delegate_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> styleButton_;
    std::shared_ptr<YKMessageTextView> textView_;
    std::shared_ptr<ui::Button> recordButton_;
    std::shared_ptr<ui::Button> faceButton_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::View> facePanel_;
    std::shared_ptr<FacialView> faceView_;
    std::shared_ptr<ui::View> moreView_;
    std::shared_ptr<RecordView> recordView_;
    std::shared_ptr<fnd::NotificationCenter::Observation> keyboardShow_;
    std::shared_ptr<fnd::NotificationCenter::Observation> keyboardHide_;
    Panel panel_ = Panel::none;
    bool talking_ = false;
    bool recording_ = false;
    double barHeight_ = kDefaultHeight;
    double keyboardHeight_ = 0;
    double oneLineTextHeight_ = 0;  // what the text view wants for one line
};

}  // namespace zt
