#pragma once
// A list of choices that slides up from the bottom of the window over a dimmed screen.
//
// Button indexes: the destructive button, when there is one, is index 0; the other buttons follow
// in the order given; the cancel button comes last. Buttons added later take the next index.
// cancelButtonIndex() and destructiveButtonIndex() are -1 when there is none. On screen the cancel
// button stands apart at the bottom, the others above it in index order.
//
// A tapped button tells the delegate clickedButtonAtIndex, then the sheet closes
// (didDismissWithButtonIndex); closing it from code sends only the latter. The delegate is not kept
// alive by the sheet; the window keeps the sheet alive while it is shown.

#include "platform/ui/ButtonChoiceView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
};

enum class ActionSheetStyle { automatic, defaultStyle, blackTranslucent, blackOpaque };

class ActionSheet : public ButtonChoiceView {
public:
    static constexpr double buttonHeight = 50;
    static constexpr double slideDuration = 0.3;

    ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate = {},
                std::optional<std::string> cancelButtonTitle = std::nullopt,
                std::optional<std::string> destructiveButtonTitle = std::nullopt,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    const std::optional<std::string>& title() const { return title_; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    ActionSheetStyle style() const { return style_; }
    void setStyle(ActionSheetStyle style) { style_ = style; }

    int destructiveButtonIndex() const { return destructiveIndex_; }

    // Shows the sheet over the window of the view (logged and ignored when the view is in none).
    void showInView(const std::shared_ptr<View>& view);
    void dismissWithClickedButtonIndex(int index, bool animated);

    const std::shared_ptr<View>& panel() const { return panel_; }

    void layoutSubviews() override;

private:
    bool isBuilt() const override { return panel_ != nullptr; }
    void build() override;
    void tapped(int index);
    bool dark() const;

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    ActionSheetStyle style_ = ActionSheetStyle::automatic;

    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
