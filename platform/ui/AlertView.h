#pragma once
// A question in a box over a dimmed key window, with buttons that close it.
//
// Button indexes: the cancel button, when there is one, is index 0 and the other buttons follow
// from 1 in the order given; without a cancel button the first other button is index 0. Buttons
// added later take the next index. cancelButtonIndex() is -1 without a cancel button, and
// firstOtherButtonIndex() -1 without other buttons.
//
// A tapped button tells the delegate clickedButtonAtIndex, then the alert closes (willDismiss,
// didDismiss). Closing it from code (dismissWithClickedButtonIndex) sends only the two dismissal
// calls, as on the phone platform. Two buttons sit side by side, the cancel button on the left;
// otherwise they are stacked with the cancel button last. The delegate is not kept alive by the
// alert; the window keeps the alert alive while it is shown.

#include "platform/ui/ButtonChoiceView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
};

class AlertView : public ButtonChoiceView {
public:
    static constexpr double boxWidth = 270;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
              std::optional<std::string> cancelButtonTitle = std::nullopt,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Puts the alert over the key window (logged and ignored without one, or when already shown).
    void show();
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The box on show (built by show()).
    const std::shared_ptr<View>& box() const { return box_; }

    void layoutSubviews() override;

private:
    bool isBuilt() const override { return box_ != nullptr; }
    void build() override;
    void tapped(int index);

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;

    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
};

}  // namespace ui
