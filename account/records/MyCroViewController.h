#pragma once
// The bare records screen, which no screen of the program opens: a tinted header strip and an
// empty scroll view under it.

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace zt {

class MyCroViewController : public ui::ViewController {
public:
    static constexpr double stripHeight = 43;

    void viewDidLoad() override;
    void initView();

    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

private:
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
};

}  // namespace zt
