#pragma once
// One tab of a tab bar: a title, a picture and a picture for the selected state, and the title's
// colour and font per state.
//
// The picture is drawn as a template in the bar's colours (tint when selected, grey otherwise)
// unless its rendering mode is original; the selected picture likewise, so a selected picture made
// with the original mode shows its own colours. Without a selected picture the picture is used.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/ChangeNotifier.h"
#include "platform/ui/Control.h"

#include <optional>
#include <string>

namespace ui {

class TabBarItem {
public:
    struct TextAttributes {
        std::optional<gfx::Color> color;
        std::optional<gfx::Font> font;
        friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
    };

    TabBarItem() = default;
    TabBarItem(std::string title, gfx::PictureRef image, gfx::PictureRef selectedImage = nullptr);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    gfx::PictureRef image() const { return image_; }
    void setImage(gfx::PictureRef image);
    gfx::PictureRef selectedImage() const { return selectedImage_; }
    void setSelectedImage(gfx::PictureRef image);
    // A small text in a red bubble at the picture's top-right corner; none hides it.
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> value);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Attributes for the normal state, and for the selected tab. The highlighted state counts as
    // selected, as it did on the phone platform's tab bars; other states are ignored.
    void setTitleTextAttributes(TextAttributes attributes, ControlState state);
    const TextAttributes& titleTextAttributes(ControlState state) const;

    ChangeNotifier& changes() { return changes_; }

private:
    std::string title_;
    gfx::PictureRef image_;
    gfx::PictureRef selectedImage_;
    std::optional<std::string> badge_;
    int tag_ = 0;
    bool enabled_ = true;
    TextAttributes normal_;
    TextAttributes selected_;
    ChangeNotifier changes_;
};

}  // namespace ui
