#pragma once
// A member function bound to an object held weakly: calling the result runs the member while the
// object lives, and does nothing once it has gone. It replaces the one-line
// `[weak] { if (auto self = weak.lock()) self->f(); }` callbacks.
//
//     button->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &Screen::sendClick));
//     list_.setOnChange(fnd::weakCall(weak, &Screen::listChanged));
//
// The callback's arguments go to the member when it takes them; a member that takes none ignores
// them (a control's action, a timer's or a notification's argument). Values given after the member
// are bound before the callback's own arguments.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fnd {

template <class T, class Method, class... Bound>
auto weakCall(std::weak_ptr<T> weak, Method method, Bound... bound) {
    static_assert(std::is_member_function_pointer_v<Method>);
    return [weak = std::move(weak), method, bound...](auto&&... args) {
        auto self = weak.lock();
        if (!self) return;
        if constexpr (std::is_invocable_v<Method, T&, const Bound&..., decltype(args)...>) {
            std::invoke(method, *self, bound..., std::forward<decltype(args)>(args)...);
        } else if constexpr (std::is_invocable_v<Method, T&, const Bound&...>) {
            std::invoke(method, *self, bound...);
        } else {
            static_assert(sizeof...(args) != sizeof...(args), "the member takes neither these arguments nor none");
        }
    };
}

template <class T, class Method, class... Bound>
auto weakCall(const std::shared_ptr<T>& strong, Method method, Bound... bound) {
    return weakCall(std::weak_ptr<T>(strong), method, std::move(bound)...);
}

}  // namespace fnd
