#pragma once
// The bar at the top of a navigation stack. It is 64 points high: the status bar's 20 points, which
// only its background covers, and 44 points for the items: the back button or the left items, the
// title (or title view) in the middle, and the right items.
//
// Colours: the background picture when there is one (stretched over the whole bar), else the bar
// tint colour, else a light grey; a hairline (or the shadow picture) along the bottom. The tint
// colours the back arrow, the back title and the items' texts and template pictures. The title
// text attributes give the title's colour and font.
//
// A class-wide appearance (appearance()) gives bars their colours and pictures, as the program sets
// once for every bar: it applies when a bar is made and again when it enters a window, to what the
// bar was not given itself.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/ChangeNotifier.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

class NavigationBar : public View {
public:
    static constexpr double height = 64;         // status bar and bar
    static constexpr double itemAreaHeight = 44;  // below the status bar
    static constexpr double edgeMargin = 8;
    static constexpr double itemSpacing = 8;

    struct TitleTextAttributes {
        std::optional<gfx::Color> color;
        std::optional<gfx::Font> font;
    };

    struct Appearance {
        std::optional<gfx::Color> barTintColor;
        std::optional<gfx::Color> tintColor;
        TitleTextAttributes titleTextAttributes;
        gfx::PictureRef backgroundImage;
        gfx::PictureRef shadowImage;
        std::optional<bool> translucent;
    };
    // Applied to a bar when it is made and when it enters a window.
    static Appearance& appearance();

    static constexpr gfx::Color defaultBackground() { return gfx::Color::white(0.97); }
    static constexpr gfx::Color defaultTint() { return gfx::Color::rgb(0, 122, 255); }

    NavigationBar();
    ~NavigationBar() override;

    std::optional<gfx::Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    gfx::Color tintColor() const { return tintColor_; }
    void setTintColor(gfx::Color color);
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    gfx::PictureRef backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(gfx::PictureRef picture);
    gfx::PictureRef shadowImage() const { return shadowImage_; }
    void setShadowImage(gfx::PictureRef picture);
    // A translucent bar lets the screen's view run under it; an opaque one (the default here) puts
    // the view below it.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);

    // What the bar shows: the top item, and the item below it (none for the root screen), whose
    // back item or title the back button shows. `back` is what a tap on the back button does.
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                  std::function<void()> back);
    std::shared_ptr<NavigationItem> topItem() const { return top_; }
    std::shared_ptr<NavigationItem> backItem() const { return below_; }

    // The parts on show (for screens and tests).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // None while no back button is shown.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }
    // The back button's text: the item below's back item title (empty: the arrow alone), else
    // that item's title, else "返回".
    static std::string backTitleFor(const NavigationItem& below);

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;
    void didMoveToWindow() override;

private:
    struct Given {
        bool barTint = false, tint = false, titleAttributes = false, background = false, shadow = false,
             translucent = false;
    };
    void applyAppearance();
    void rebuild();
    void restyle();

    std::optional<gfx::Color> barTintColor_;
    gfx::Color tintColor_ = defaultTint();
    TitleTextAttributes titleAttributes_;
    gfx::PictureRef backgroundImage_;
    gfx::PictureRef shadowImage_;
    bool translucent_ = false;
    Given given_;

    std::shared_ptr<NavigationItem> top_;
    std::shared_ptr<NavigationItem> below_;
    std::function<void()> back_;
    std::vector<ChangeNotifier::Token> tokens_;

    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::vector<std::shared_ptr<BarButtonItem>> shownItems_;
};

}  // namespace ui
