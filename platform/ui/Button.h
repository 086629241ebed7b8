#pragma once
// A button: per-state titles, title colours, pictures and background pictures over a control.
//
// A value looked up for a state combination that has none falls back to the normal state's. The
// title is shown by titleLabel() and the picture by imageView(), laid out side by side (picture
// first) within the content rect; screens change the layout by overriding the rect hooks.
//
// Types: custom draws what it is given (white titles by default); system tints its titles and
// pictures and dims them while highlighted.

#include "platform/gfx/Picture.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType { custom, system };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::custom);
    Button(ButtonType type, const gfx::Rect& frame);
    explicit Button(const gfx::Rect& frame);
    ~Button() override;

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
    void setTitleColor(std::optional<gfx::Color> color, ControlState state = ControlState::normal);
    void setImage(gfx::PictureRef picture, ControlState state = ControlState::normal);
    void setBackgroundImage(gfx::PictureRef picture, ControlState state = ControlState::normal);

    // The values for a state, falling back to the normal state's (the title colour further to the
    // type's default).
    std::optional<std::string> titleForState(ControlState state) const;
    gfx::Color titleColorForState(ControlState state) const;
    gfx::PictureRef imageForState(ControlState state) const;
    gfx::PictureRef backgroundImageForState(ControlState state) const;

    // The values for the present state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    gfx::Color currentTitleColor() const { return titleColorForState(state()); }
    gfx::PictureRef currentImage() const { return imageForState(state()); }
    gfx::PictureRef currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label that shows the title: set its font, line count or shrinking here; its text and
    // colour follow the state.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& insets);

    // A custom button darkens its background picture while highlighted and fades it while
    // disabled, unless the state has a picture of its own.
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsWhenHighlighted_ = adjusts; }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsWhenDisabled_ = adjusts; }

    // Layout hooks (bounds coordinates).
    virtual gfx::Rect backgroundRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect contentRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect);
    virtual gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect);

    // Title and picture side by side plus the content insets, at least the background picture.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

    static constexpr gfx::Color systemTint() { return gfx::Color::rgb(0, 122, 255); }

protected:
    void stateDidChange() override;

private:
    void setup();
    void updateContent();
    gfx::Size titleSize(double maxWidth) const;
    gfx::Size imageSize(const gfx::Rect& contentRect) const;
    // Left edge of the picture-and-title group within r, for a group of the given width.
    double groupStartX(const gfx::Rect& r, double groupWidth) const;
    double alignedY(const gfx::Rect& r, double height) const;

    template <typename T>
    static std::optional<T> lookup(const std::map<std::uint32_t, T>& values, ControlState state) {
        auto it = values.find(std::uint32_t(state));
        if (it != values.end()) return it->second;
        it = values.find(std::uint32_t(ControlState::normal));
        if (it != values.end()) return it->second;
        return std::nullopt;
    }

    ButtonType type_;
    std::map<std::uint32_t, std::string> titles_;
    std::map<std::uint32_t, gfx::Color> titleColors_;
    std::map<std::uint32_t, gfx::PictureRef> images_;
    std::map<std::uint32_t, gfx::PictureRef> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    gfx::Color tint_ = systemTint();
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
};

}  // namespace ui
