#pragma once
// Shows a ui::Window in an SDL2 window on the desktop and feeds it input:
// the left mouse button is a finger (press, move, release), the wheel scrolls the scroll view under
// the pointer, typed and input-method text goes to the focused text input, Backspace deletes and
// Return returns.
//
// The SDL window is the device profile's size in points times a desktop scale (from the options,
// else ZITONG_WINDOW_SCALE, else 1 shrunk to fit the display). The video driver is SDL's choice
// unless SDL_VIDEODRIVER or the options name one (the environment wins, as SDL decides).
//
// Frames are drawn only when the view tree changed; only the rows and columns that differ from the
// previous frame are uploaded to the streaming texture. The loop integrates the main run loop:
// it handles SDL events, runs what is ready, then waits in SDL until the next timer date or until
// another thread posts to the main loop (the loop's wake handler pushes an SDL event).
//
// Main thread only; one instance at a time.

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace gfx {
class Painter;
}

namespace shell {

class DesktopWindow {
public:
    struct Options {
        ui::DeviceProfile profile = ui::DeviceProfile::phone375x667;
        // Desktop pixels per point; none: ZITONG_WINDOW_SCALE, else fit the display.
        std::optional<double> scale;
        // Used when SDL_VIDEODRIVER is not set; empty: SDL's own choice.
        std::string videoDriver;
        // The software renderer even where an accelerated one exists.
        bool softwareRenderer = false;
        std::string title = "Zitong";
        gfx::Color background = gfx::Color::white();
    };

    // The window, or null with the reason in *error (and the log).
    static std::unique_ptr<DesktopWindow> open(const Options& options, std::string* error = nullptr);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // ZITONG_WINDOW_SCALE when it holds a number from 0.25 to 8.
    static std::optional<double> scaleFromEnvironment();

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    void setRootView(std::shared_ptr<ui::View> view);
    double desktopScale() const { return desktopScale_; }

    // Runs until the window is closed (or close() is called).
    void run();
    // One turn of the loop: handles the pending events, runs the main run loop until idle, draws a
    // frame if something changed, then waits up to maxWaitSeconds (less when a timer is due sooner)
    // for the next event and handles it. False once the window is closed.
    bool step(double maxWaitSeconds);
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }

    // Converts a position in the SDL window's coordinates to window points.
    gfx::Point pointFromDesktop(double x, double y) const;

    // What the last frame drew, its count, and the pixel rect uploaded for it (empty when nothing
    // differed from the frame before).
    const gfx::Canvas& lastFrame() const { return canvas_; }
    int frameCount() const { return frames_; }
    gfx::Rect lastUploadRect() const { return lastUpload_; }
    // Text the input method is composing (not yet committed), shown under the focused input.
    const std::string& composition() const { return composition_; }

private:
    struct Private {};

public:
    DesktopWindow(Private, const Options& options);

private:
    bool start(std::string& error);
    void handle(const SDL_Event& event);
    void drawFrame();
    void present();
    void drawComposition(gfx::Painter& painter);
    void syncTextInput();
    void cancelTouch();

    Options options_;
    std::shared_ptr<ui::Window> window_;
    double desktopScale_ = 1;
    bool sdlStarted_ = false;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t wakeEvent_ = 0;
    gfx::Canvas canvas_{gfx::Size{1, 1}};
    std::vector<std::uint32_t> previous_;  // the last uploaded pixels, row by row
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int frames_ = 0;
    gfx::Rect lastUpload_;
    bool mouseDown_ = false;
    bool textInputOn_ = false;
    bool closed_ = false;
    std::string composition_;
};

}  // namespace shell
