#pragma once
// What the kits' sheets share: a cover over the window that dims it, with a panel at the bottom that
// holds the sheet's content, top to bottom, and a row of buttons. The cover takes every touch, so
// the screen below waits; being an overlay, it sends that screen no appearance calls.
//
// The panel slides up on the clock when shown; closing removes the cover at once, so whatever runs
// after close() sees the sheet gone.

#include "platform/gfx/Color.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

namespace kitviews {

class SheetView : public ui::View {
public:
    static constexpr double slideDuration = 0.25;
    static constexpr double buttonHeight = 44;
    static constexpr gfx::Color accent = gfx::Color::rgb(230, 74, 25);

    ~SheetView() override;

    // Puts the sheet over the window of the screen's view, else over the key window. False when
    // there is no window (or the sheet is already shown).
    bool showOver(const std::shared_ptr<ui::ViewController>& screen);
    bool isShowing() const { return superviewPtr() != nullptr; }
    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    void layoutSubviews() override;

protected:
    SheetView();

    // One block of the panel: its view and its height (0: the height the view asks for at the
    // panel's inner width).
    struct Block {
        std::shared_ptr<ui::View> view;
        double height = 0;
    };
    void setBlocks(std::vector<Block> blocks);
    void setButtons(std::vector<std::shared_ptr<ui::Button>> buttons);

    // The action runs while the sheet still shows; it usually ends in close().
    std::shared_ptr<ui::Button> makeButton(std::string title, bool primary, std::function<void()> action);
    static std::shared_ptr<ui::Label> makeLabel(std::string text, double size, gfx::Color color, bool bold = false,
                                                gfx::TextAlignment alignment = gfx::TextAlignment::left);
    // "name" on the left, the value on the right, one line.
    static std::shared_ptr<ui::View> makeRow(std::string name, std::string value);
    // Grey small print that says what the stand-in does.
    static std::shared_ptr<ui::Label> makeNote(std::string text);

    // Takes the sheet off the window.
    void close();

private:
    std::shared_ptr<ui::View> panel_;
    std::vector<Block> blocks_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace kitviews
