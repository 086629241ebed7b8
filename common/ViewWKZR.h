#pragma once
// Frame setters in single precision, whole-number frame getters, a transition, tap shortcuts on a
// view, and a loader of interface files.
//
// The setters take 32-bit values, so a frame set through them holds the float's value (10.7 becomes
// 10.69999980926513671875). The getters truncate toward zero.

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class ViewWKZR {
public:
    static void resetFrameX(ui::View& view, float x);
    static void resetFrameY(ui::View& view, float y);
    static void resetFrameWidth(ui::View& view, float width);
    static void resetFrameHeight(ui::View& view, float height);
    static void resetFrameSizeHeight(ui::View& view, float width, float height);
    static void resetFrameOriginY(ui::View& view, float x, float y);

    static std::int64_t getWidth(const ui::View& view);
    static std::int64_t getHeight(const ui::View& view);
    static std::int64_t getFrameX(const ui::View& view);
    static std::int64_t GetFrameY(const ui::View& view);

    // A transition of the named kind on the view's picture, always from the right (the subtype is
    // not read), lasting 0.6 s as a float holds it, at the default pacing.
    static void animationTransitionOfTypeSubType(ui::View& view, std::string_view type, std::string_view subType);

    // Tap recognisers calling `method` on `target`: two taps of one finger, one tap of two
    // fingers, one tap of one finger. The target is held weakly; once it is gone nothing is called.
    template <class T, class Base>
        requires std::derived_from<T, Base>
    static void addOneFingerTwoTapWithTargetSelector(ui::View& view, const std::shared_ptr<T>& target,
                                                     void (Base::*method)(ui::TapGestureRecognizer&)) {
        addTap(view, 2, 1, bind(target, method));
    }
    template <class T, class Base>
        requires std::derived_from<T, Base>
    static void addDoubleFingerTapWithTargetSelector(ui::View& view, const std::shared_ptr<T>& target,
                                                     void (Base::*method)(ui::TapGestureRecognizer&)) {
        addTap(view, 1, 2, bind(target, method));
    }
    template <class T, class Base>
        requires std::derived_from<T, Base>
    static void addOneFingerTapWithTargetSelector(ui::View& view, const std::shared_ptr<T>& target,
                                                  void (Base::*method)(ui::TapGestureRecognizer&)) {
        addTap(view, 1, 1, bind(target, method));
    }

    // The view the named interface file builds; none for no name, or when the file makes none.
    static std::shared_ptr<ui::View> loadXibForName(const std::optional<std::string>& name);

private:
    using TapAction = std::function<void(ui::TapGestureRecognizer&)>;

    template <class T, class Base>
    static TapAction bind(const std::shared_ptr<T>& target, void (Base::*method)(ui::TapGestureRecognizer&)) {
        std::weak_ptr<T> weak = target;
        return [weak, method](ui::TapGestureRecognizer& recognizer) {
            if (auto strong = weak.lock()) ((*strong).*method)(recognizer);
        };
    }
    static void addTap(ui::View& view, int taps, int touches, TapAction action);
};

}  // namespace zt
