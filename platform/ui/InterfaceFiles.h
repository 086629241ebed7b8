#pragma once
// Views that were laid out in interface files are built in code by named builders. A builder makes
// the view and names the views inside it that the caller wires up (its outlets). The caller picks
// the name, also where the layout depends on the screen size ("Details5" or "Details6").

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>

namespace ui {

class View;

struct InterfaceFile {
    std::shared_ptr<View> view;
    std::map<std::string, std::shared_ptr<View>> outlets;

    // The outlet as a T; none when it is missing or of another kind.
    template <typename T>
    std::shared_ptr<T> outlet(const std::string& name) const {
        auto it = outlets.find(name);
        return it == outlets.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }
};

class InterfaceFiles {
public:
    using Builder = std::function<InterfaceFile()>;

    // A later registration under the same name replaces the earlier one.
    static void registerBuilder(const std::string& name, Builder builder);
    static bool has(const std::string& name);
    // A fresh view from the named builder; none (logged) for a name nobody registered, or when the
    // builder made no view.
    static std::optional<InterfaceFile> load(const std::string& name);
};

}  // namespace ui
