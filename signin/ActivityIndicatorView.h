#pragma once
// The login screen's loading overlay: a dark rounded box with a picture that cycles through
// "加载1" .. "加载8" ten times a second, above the text "正在加载".
//
// The cycle's timer runs from the overlay's creation until its destruction, whether the overlay is
// shown or hidden; it holds the overlay weakly.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace fnd {
class Timer;
}

namespace zt {

class ActivityIndicatorView : public ui::View {
    struct Passkey {};

public:
    static constexpr double rollInterval = 0.1;
    static constexpr int pictureCount = 8;

    // The overlay, built and with its timer started (show()).
    static std::shared_ptr<ActivityIndicatorView> initWithFrame(const gfx::Rect& frame);
    ActivityIndicatorView(Passkey, const gfx::Rect& frame);
    ~ActivityIndicatorView() override;

    // Builds the box, the picture and the label for the present size and (re)starts the cycle.
    void show();
    // One step of the cycle: the next picture; the count goes back to 0 after the eighth.
    void rollLoadIV();

    std::shared_ptr<ui::ImageView> loadImageView;
    std::shared_ptr<fnd::Timer> timer;
    std::int32_t nameCount = 0;
    std::shared_ptr<ui::Label> textLabel;
};

}  // namespace zt
