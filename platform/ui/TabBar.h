#pragma once
// The bar of tabs at the bottom of a tab bar container, 49 points high. Each tab shows its picture
// above its title; the selected tab's picture and title take the tint colour (or the item's own
// selected title colour, and the selected picture's own colours when it is drawn as original), the
// others a grey. The background is the background picture, else the bar tint colour, else a light
// grey, with a hairline along the top.

#include "platform/gfx/Color.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/ChangeNotifier.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Label;
class TabBarItem;

// One tab's button: the picture drawn by the button, the title by a label.
class TabBarButton : public Control {
public:
    explicit TabBarButton(std::shared_ptr<TabBarItem> item);

    const std::shared_ptr<TabBarItem>& item() const { return item_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The picture drawn now and the colour a template picture is drawn in.
    gfx::PictureRef currentPicture() const;
    gfx::Color currentTint() const;

    // Colours given by the bar.
    void setColors(gfx::Color selectedTint, gfx::Color normalTint);
    void update();

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    std::shared_ptr<TabBarItem> item_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> badgeLabel_;
    gfx::Color selectedTint_;
    gfx::Color normalTint_;
};

class TabBar : public View {
public:
    static constexpr gfx::Color defaultBackground() { return gfx::Color::white(0.97); }
    static constexpr gfx::Color defaultTint() { return gfx::Color::rgb(0, 122, 255); }
    static constexpr gfx::Color defaultUnselectedTint() { return gfx::Color::white(0.57); }

    // Applied to a tab bar when it is made and when it enters a window, to what the bar was not
    // given itself.
    struct Appearance {
        std::optional<gfx::Color> barTintColor;
        std::optional<gfx::Color> tintColor;
        gfx::PictureRef backgroundImage;
    };
    static Appearance& appearance();

    TabBar();
    ~TabBar() override;

    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    // Only what is shown; the container decides which tab is selected.
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void setSelectedIndex(std::optional<std::size_t> index);

    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);
    gfx::Color unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(gfx::Color color);
    std::optional<gfx::Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    gfx::PictureRef backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(gfx::PictureRef picture);

    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return buttons_; }

    // Told when a tab is tapped (set by the container; hold it weakly).
    std::function<void(std::size_t index)> onTap;

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;
    void didMoveToWindow() override;

private:
    void applyAppearance();
    void rebuild();
    void recolor();

    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
    std::vector<ChangeNotifier::Token> tokens_;
    std::optional<std::size_t> selected_;
    gfx::Color tint_ = defaultTint();
    gfx::Color unselectedTint_ = defaultUnselectedTint();
    std::optional<gfx::Color> barTint_;
    gfx::PictureRef backgroundImage_;
    bool givenBarTint_ = false, givenTint_ = false, givenBackground_ = false;
};

}  // namespace ui
