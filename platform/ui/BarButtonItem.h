#pragma once
// A button in a navigation bar (or a toolbar): a text, a picture, a view of the caller's own, or
// one of the platform's system items. A bar shows the view the item makes for it: a button that
// shows the text or the picture and runs the item's action when it is tapped, or the custom view,
// which handles its own touches.

#include "platform/gfx/Color.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/ChangeNotifier.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;

enum class BarButtonItemStyle { plain, bordered, done };

enum class BarButtonSystemItem { done, cancel, edit, save, add, flexibleSpace, fixedSpace };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem& item)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::plain,
                                                    Action action = {});
    // The picture is drawn in the bar's tint unless its rendering mode is original.
    static std::shared_ptr<BarButtonItem> withImage(gfx::PictureRef image,
                                                    BarButtonItemStyle style = BarButtonItemStyle::plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});

    BarButtonItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    gfx::PictureRef image() const { return image_; }
    void setImage(gfx::PictureRef image);
    std::shared_ptr<View> customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);

    // The text a bar shows: the title, or the system item's own word.
    std::string displayTitle() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Overrides the bar's tint for this item.
    std::optional<gfx::Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<gfx::Color> color);
    // The width of a fixed space; 0 lets a button take the width it needs.
    double width() const { return width_; }
    void setWidth(double width);
    // A flexible or fixed space: an empty gap, no button.
    bool isSpace() const;
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a tap on the item's button does: the action, when the item is enabled.
    void trigger();
    // What a bar shows for the item: its custom view, a gap for a space, else a button in the
    // item's tint (or the bar's) whose tap triggers the item; `height` tall.
    std::shared_ptr<View> makeBarView(gfx::Color barTint, double fontSize, double height);

    ChangeNotifier& changes() { return changes_; }

private:
    std::string title_;
    gfx::PictureRef image_;
    std::shared_ptr<View> customView_;
    std::optional<BarButtonSystemItem> systemItem_;
    BarButtonItemStyle style_ = BarButtonItemStyle::plain;
    bool enabled_ = true;
    std::optional<gfx::Color> tintColor_;
    double width_ = 0;
    int tag_ = 0;
    Action action_;
    ChangeNotifier changes_;
};

}  // namespace ui
