#pragma once
// What an alert and an action sheet share: a cover over the window, dimming it, that offers a list
// of titled buttons by index, one of which may be the cancel button.

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;

class ButtonChoiceView : public View {
public:
    ~ButtonChoiceView() override;

    // Answers the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    // The first button that is neither the cancel nor the destructive one; -1 when there is none.
    int firstOtherButtonIndex() const;

    bool isVisible() const { return superviewPtr() != nullptr; }
    // Buttons in index order (built when shown).
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

protected:
    ButtonChoiceView();

    // Whether the parts are built (a button added then rebuilds them), and building them.
    virtual bool isBuilt() const = 0;
    virtual void build() = 0;

    std::vector<std::string> titles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
