#pragma once
// Tells whoever shows an item (a navigation item, a tab item) that it changed. An observer stays
// registered while the token it got is kept; dropping the token unregisters it.

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ChangeNotifier {
public:
    using Token = std::shared_ptr<void>;

    [[nodiscard]] Token observe(std::function<void()> changed) {
        auto holder = std::make_shared<std::function<void()>>(std::move(changed));
        observers_.push_back(holder);
        return holder;
    }

    void notify() {
        auto observers = observers_;
        std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : observers) {
            if (auto fn = weak.lock()) (*fn)();
        }
    }

private:
    std::vector<std::weak_ptr<std::function<void()>>> observers_;
};

}  // namespace ui
