#pragma once
// The navigation container of every tab and of modal stacks. The first one made gives every
// navigation bar made afterwards the program's look: a grey-lilac bar tint, white items and title,
// and the "状态栏" picture behind the bar.

#include "platform/gfx/Color.h"
#include "platform/ui/NavigationController.h"

#include <memory>

namespace zt {

class ZQNavigationController : public ui::NavigationController {
public:
    static constexpr gfx::Color barTint() { return gfx::Color::rgb(218, 216, 219); }

    ZQNavigationController();
    explicit ZQNavigationController(std::shared_ptr<ui::ViewController> root);

    // The class-wide bar appearance; runs once per process, before the first bar is made.
    static void initialize();

    // Not wired to any control: pops the top screen, or goes back to the root, animated.
    void back();
    void more();
};

}  // namespace zt
