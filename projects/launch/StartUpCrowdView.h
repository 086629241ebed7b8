#pragma once
// The launch form's view: the product's name, the project name typed by the user, a start and an
// end date (buttons over the two date fields open the date panel, so these fields never take the
// keyboard), the product's validity, and the share count, each group under a header strip, all in
// one scroll view. Only the name and the share count are typed into; while one of them is edited
// and would sit under the keyboard (216 x the layout's vertical scale, plus 44), the view moves up
// until the field's bottom is that far above its own bottom, and back when editing ends (0.5 s).
// A tap on the form puts the keyboard and the date panel away.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class CustomHeadView;
class StartUpCrowdViewController;

class StartUpCrowdView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr int startTag = 101;
    static constexpr int endTag = 102;
    static constexpr double shiftDuration = 0.5;
    static constexpr double keyboardHeight = 216;

    static std::shared_ptr<StartUpCrowdView> make(const gfx::Rect& frame,
                                                  const std::shared_ptr<StartUpCrowdViewController>& owner);
    explicit StartUpCrowdView(const gfx::Rect& frame);

    std::weak_ptr<StartUpCrowdViewController> startCtr;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::TextField>& inputTitle() const { return inputTitle_; }
    const std::shared_ptr<ui::TextField>& startText() const { return startText_; }
    const std::shared_ptr<ui::Button>& startBtn() const { return startBtn_; }
    const std::shared_ptr<ui::TextField>& endText() const { return endText_; }
    const std::shared_ptr<ui::Button>& endBtn() const { return endBtn_; }
    const std::shared_ptr<ui::Label>& warnLabel() const { return warnLabel_; }
    const std::shared_ptr<ui::TextField>& everyText() const { return everyText_; }

    void startDateClick(ui::Button& button);
    void endDateClick(ui::Button& button);
    void tapClick();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    void initView();
    void resignTyping();
    void moveTo(double y);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<CustomHeadView> titleView_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<CustomHeadView> inputTitleView_;
    std::shared_ptr<ui::TextField> inputTitle_;
    std::shared_ptr<CustomHeadView> dateView_;
    std::shared_ptr<ui::TextField> startText_;
    std::shared_ptr<ui::Button> startBtn_;
    std::shared_ptr<ui::TextField> endText_;
    std::shared_ptr<ui::Button> endBtn_;
    std::shared_ptr<ui::Label> warnLabel_;
    std::shared_ptr<CustomHeadView> everyView_;
    std::shared_ptr<ui::TextField> everyText_;
};

}  // namespace zt
