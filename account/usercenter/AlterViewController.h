#pragma once
// The profile field editor: one bordered text box with the current value, "保存" (or the return
// key) checks it (AlterField) and sends it, trimmed, with the signed "morve.app.api.fillfullinfo".
// On success the editor leaves and "修改成功！" shows on the key window, over the user centre,
// which picks the new value up with its own refresh. A refusal shows the reply's "message"; a
// transport failure "网络连接失败！". One press until the reply.

#include "app/ZQViewController.h"
#include "net/GatewayCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>

namespace zt {

class AlterViewController : public ZQViewController, public ui::TextViewDelegate {
public:
    static constexpr const char* succeeded = "修改成功！";
    static constexpr const char* networkFailure = "网络连接失败！";

    AlterViewController();
    ~AlterViewController() override;

    // The title and the kind of value: "邮箱", "姓名" or "身份证号".
    std::string altitle;
    // The value shown when the editor comes into view.
    std::string content;
    // Nothing sets or reads it.
    std::string type;

    const std::shared_ptr<ui::TextView>& inputTextView();
    const std::shared_ptr<ui::BarButtonItem>& saveItem() const { return saveItem_; }
    bool saving() const { return ticket_.pending(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initData();

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    void saveClick();
    void getImproveUserInformationWithNetWorkRequest();

private:
    void setSaving(bool saving);

    std::shared_ptr<ui::TextView> inputTextView_;
    std::shared_ptr<ui::BarButtonItem> saveItem_;
    GatewayTicket ticket_;
};

}  // namespace zt
