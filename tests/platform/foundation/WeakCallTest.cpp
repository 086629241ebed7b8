// A member bound to a weakly held object: it runs while the object lives, with the callback's
// arguments when it takes them, and never after the object has gone.
#include "platform/foundation/WeakCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Screen {
    std::vector<std::string> heard;
    void tapped() { heard.push_back("tapped"); }
    void changed(const std::string& what) { heard.push_back("changed " + what); }
    void moved(int from, int to) { heard.push_back(std::to_string(from) + "->" + std::to_string(to)); }
};

TEST(WeakCall, RunsWhileTheObjectLivesAndNeverAfter) {
    auto screen = std::make_shared<Screen>();
    std::function<void(int)> control = fnd::weakCall(screen, &Screen::tapped);  // ignores the argument
    std::function<void(const std::string&)> note = fnd::weakCall(screen, &Screen::changed);
    std::function<void(int)> bound = fnd::weakCall(screen, &Screen::moved, 3);
    control(7);
    note("rows");
    bound(4);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"tapped", "changed rows", "3->4"}));

    std::weak_ptr<Screen> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired()) << "the callback does not keep its object alive";
    control(1);
    note("late");
    bound(5);
}

}  // namespace
