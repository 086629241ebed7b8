#pragma once
// One page of the chat's face keyboard: the 35 faces on a grid of 8 columns and 5 rows, a send
// button in the seventh and a delete button in the eighth cell of the last row. Taps go to the
// delegate, when there is one.

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace zt {

class FacialViewDelegate {
public:
    virtual ~FacialViewDelegate() = default;
    virtual void selectedFacialView(const std::string& str);
    // The argument is always absent.
    virtual void deleteSelected(const std::optional<std::string>& str);
    virtual void sendFace();
};

class FacialView : public ui::View {
public:
    static constexpr int kDeleteTag = 10000;

    explicit FacialView(const gfx::Rect& frame);

    // Builds the buttons for the view's frame; neither argument enters the layout.
    void loadFacialViewSize(int page, gfx::Size size);
    void selected(ui::Control& sender);
    void sendAction(ui::Control& sender);

    const std::vector<std::string>& faces() const { return faces_; }
    std::weak_ptr<FacialViewDelegate> delegate;

private:
    std::vector<std::string> faces_;
};

}  // namespace zt
