/*
 * Hosts the ui::Window tree in one SDL desktop window per process and pumps it. open() refuses a
 * second instance, then start() initialises SDL, chooses the desktop scale, and creates the
 * window, renderer and a streaming texture at the renderer's pixel density. step() drains SDL
 * events into touches, scrolling and text editing, runs the main run loop until idle, turns SDL
 * text input on or off to follow the focus, and redraws when the window asks. Drawing renders into
 * a cairo canvas, compares it with a kept copy of the last upload, and sends only the changed
 * rectangle to the texture. The run loop's wake handler pushes a custom SDL event so that a wait
 * for events ends early.
 */
#include "platform/shell/DesktopWindow.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/TextLayout.h"
#include "platform/shell/Input.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace shell {
namespace {

// Example: one notch moves the content by 40 points.
constexpr double kWheelStep = 40;  // points of content per wheel notch

// Whether an SDL window already exists in this process: SDL keeps one event queue, so two
// desktop windows would steal each other's events.
bool& instanceOpen() {
    static bool open = false;
    return open;
}

}  // namespace

std::optional<double> DesktopWindow::scaleFromEnvironment() {
    const char* text = std::getenv("ZITONG_WINDOW_SCALE");
    // Unset or empty means no scale from the environment.
    if (!text || !*text) return std::nullopt;
    // from_chars: a "." whatever the process's locale says.
    const std::string_view view(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole string must parse and lie in 0.25 to 8; "1.5" is accepted and "1.5x" is not. The
    // negated range test also rejects NaN.
    if (ec != std::errc() || end != view.data() + view.size() || !(value >= 0.25 && value <= 8)) {
        fnd::log("ZITONG_WINDOW_SCALE \"{}\" is not a scale from 0.25 to 8; ignored", text);
        return std::nullopt;
    }
    return value;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Options& options, std::string* error) {
    std::string reason;
    std::unique_ptr<DesktopWindow> window;
    if (instanceOpen()) {
        reason = "a desktop window is already open";
    } else {
        window = std::make_unique<DesktopWindow>(Private{}, options);
        // A failed start destroys the partial window, and the destructor frees whatever start()
        // had already created.
        if (!window->start(reason)) window.reset();
    }
    if (!window) {
        fnd::log("desktop window: {}", reason);
        if (error) *error = reason;
    }
    return window;
}

DesktopWindow::DesktopWindow(Private, const Options& options) : options_(options) {}

bool DesktopWindow::start(std::string& error) {
    if (!options_.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options_.videoDriver.c_str());
    // The input method draws its own candidate list; a click that focuses the window is a tap too.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set straight after SDL starts, so the destructor shuts SDL down and clears the instance flag
    // even if a later step fails.
    sdlStarted_ = true;
    instanceOpen() = true;

    ui::Screen::main().setProfile(options_.profile);
    const gfx::Size points = ui::Screen::main().size();
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();

    // Order of choice: an explicit positive option, then the environment variable, then a fit to
    // the first display.
    if (options_.scale && *options_.scale > 0) {
        desktopScale_ = *options_.scale;
    } else if (auto env = scaleFromEnvironment()) {
        desktopScale_ = *env;
    } else {
        // A tall phone on a short display: shrink until it fits, never grow.
        desktopScale_ = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Keeps 40 pixels of the usable height spare. Example: 375 by 812 points on a 1280 by
            // 700 area gives min(1, 3.41, 660/812) ≈ 0.81, a window of 305 by 660.
            desktopScale_ = std::min({1.0, usable.w / points.width, (usable.h - 40) / points.height});
            // A very small display still gets at least a quarter scale.
            if (desktopScale_ < 0.25) desktopScale_ = 0.25;
        }
    }

    const int w = int(std::lround(points.width * desktopScale_));
    const int h = int(std::lround(points.height * desktopScale_));
    sdlWindow_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdlWindow_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    // Falls back to the software renderer when the accelerated one is refused or unwanted.
    if (!options_.softwareRenderer) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }

    // Draw at the renderer's own pixel density, so that the texture maps one to one.
    int outW = w, outH = h;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
        outW = w;
        outH = h;
    }
    // The canvas's pixel density is the renderer's output width over the width in points; on a
    // display that doubles 375 to 750, that is 2.
    canvas_ = gfx::Canvas(points, outW / points.width);
    pixelWidth_ = canvas_.pixelWidth();
    pixelHeight_ = canvas_.pixelHeight();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixelWidth_,
                                 pixelHeight_);
    if (!texture_) {
        error = std::string("cannot create the frame texture: ") + SDL_GetError();
        return false;
    }

    // SDL_RegisterEvents returns (Uint32)-1 on failure; then no wake handler is installed and
    // waits only end on events or timeouts.
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != std::uint32_t(-1)) {
        fnd::RunLoop::main().setWakeHandler([type = wakeEvent_] {
            SDL_Event e;
            SDL_zero(e);
            e.type = type;
            SDL_PushEvent(&e);  // thread-safe; fails harmlessly once SDL has stopped
        });
    }
    // SDL starts with text input on; it follows the focus from now on.
    SDL_StopTextInput();
    textInputOn_ = false;
    return true;
}

DesktopWindow::~DesktopWindow() {
    // wakeEvent_ is 0 when start() stopped before registering the wake event.
    if (wakeEvent_ != 0 && wakeEvent_ != std::uint32_t(-1)) fnd::RunLoop::main().setWakeHandler({});
    if (window_) window_->endEditing(true);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        instanceOpen() = false;
    }
}

void DesktopWindow::setRootView(std::shared_ptr<ui::View> view) { window_->setRootView(std::move(view)); }

gfx::Point DesktopWindow::pointFromDesktop(double x, double y) const {
    return {x / desktopScale_, y / desktopScale_};
}

// ---------------------------------------------------------------- the loop

void DesktopWindow::run() {
    while (step(1.0)) {
    }
}

bool DesktopWindow::step(double maxWaitSeconds) {
    auto& loop = fnd::RunLoop::main();
    SDL_Event event;
    while (!closed_ && SDL_PollEvent(&event)) handle(event);
    loop.runUntilIdle();
    syncTextInput();
    if (window_->needsRedraw()) drawFrame();
    if (closed_) return false;

    double wait = std::max(0.0, maxWaitSeconds);
    // The wait ends at the next timer; a timer already due makes it 0, so the call does not block.
    if (auto next = loop.nextTimerDate()) wait = std::clamp(*next - fnd::steadyNow(), 0.0, wait);
    // Milliseconds are rounded up so the wait never ends before the timer: 12.3 ms waits 13.
    if (wait > 0 && SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000)))) handle(event);
    return !closed_;
}

void DesktopWindow::cancelTouch() {
    // Sends a cancelled phase and releases the capture so a touch lost to a focus change does not
    // stay down.
    if (!mouseDown_) return;
    mouseDown_ = false;
    SDL_CaptureMouse(SDL_FALSE);
    window_->sendTouches(ui::TouchPhase::cancelled, {});
}

void DesktopWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                present();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                cancelTouch();
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            // The texture's pixels may be gone: upload the whole next frame.
            previous_.clear();
            window_->setNeedsRedraw();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button makes touches, and only one at a time; capturing the mouse
            // keeps motion and the release arriving while the pointer is outside the window.
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                SDL_CaptureMouse(SDL_TRUE);
                window_->sendTouches(ui::TouchPhase::began, {pointFromDesktop(event.button.x, event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                window_->sendTouches(ui::TouchPhase::moved, {pointFromDesktop(event.motion.x, event.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                window_->sendTouches(ui::TouchPhase::ended, {pointFromDesktop(event.button.x, event.button.y)});
            }
            break;
        case SDL_MOUSEWHEEL: {
            // The flipped flag inverts both axes, so the same gesture scrolls the same way in
            // either setting.
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Wheel up shows what is above: the content offset goes down.
            const gfx::Point delta{event.wheel.preciseX * flip * kWheelStep,
                                   -event.wheel.preciseY * flip * kWheelStep};
            Input::scrollAt(*window_, pointFromDesktop(event.wheel.mouseX, event.wheel.mouseY), delta);
            break;
        }
        case SDL_KEYDOWN:
            // While an input method composes, these keys edit the composition, not the text.
            if (!composition_.empty()) break;
            // Only deletion and return are keys here; characters arrive as SDL_TEXTINPUT.
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                Input::deleteBackward(*window_);
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                Input::pressReturn(*window_);
            }
            break;
        case SDL_TEXTEDITING:
            composition_ = event.edit.text;
            window_->setNeedsRedraw();
            break;
        case SDL_TEXTINPUT:
            if (!composition_.empty()) {
                composition_.clear();
                window_->setNeedsRedraw();
            }
            Input::insertText(*window_, event.text.text);
            break;
        default:
            break;  // the wake event only ends the wait
    }
}

void DesktopWindow::syncTextInput() {
    const bool wanted = Input::hasTextFocus(*window_);
    if (wanted && !textInputOn_) {
        if (auto r = Input::textFocusRect(*window_)) {
            // The candidate area goes to SDL in desktop pixels, points times the scale: at x 20
            // and scale 0.8 it is 16.
            SDL_Rect area{int(r->minX() * desktopScale_), int(r->minY() * desktopScale_),
                          int(r->width() * desktopScale_), int(r->height() * desktopScale_)};
            SDL_SetTextInputRect(&area);
        }
        SDL_StartTextInput();
    } else if (!wanted && textInputOn_) {
        SDL_StopTextInput();
        // Stopping input also drops a pending composition so its box is not drawn again.
        if (!composition_.empty()) {
            composition_.clear();
            window_->setNeedsRedraw();
        }
    }
    textInputOn_ = wanted;
}

// ---------------------------------------------------------------- drawing

void DesktopWindow::drawComposition(gfx::Painter& painter) {
    if (composition_.empty()) return;
    const auto focus = Input::textFocusRect(*window_);
    if (!focus) return;
    gfx::TextStyle style;
    style.font = gfx::Font::system(15);
    style.color = gfx::Color::white();
    // Wraps at the window's width less 16.
    const gfx::Size text = gfx::TextLayout::measure(composition_, style, window_->bounds().width() - 16);
    gfx::Rect box{focus->minX(), focus->maxY() + 2, text.width + 12, text.height + 8};
    // The box goes below the focused field, or above it when it would cross the window's bottom.
    if (box.maxY() > window_->bounds().height()) box.origin.y = focus->minY() - 2 - box.height();
    painter.fillRoundedRect(box, 4, gfx::Color::white(0.2, 0.9));
    painter.drawText(composition_, style, box.inset(6, 4));
}

void DesktopWindow::drawFrame() {
    canvas_.clear(options_.background);
    {
        // The painter is scoped so its drawing is finished before the surface is flushed and read.
        gfx::Painter painter(canvas_);
        window_->renderTree(painter);
        drawComposition(painter);
    }
    cairo_surface_t* surface = canvas_.surface();
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::size_t rowBytes = std::size_t(pixelWidth_) * 4;

    // The bounding box of the pixels that changed since the last upload.
    int top = pixelHeight_, bottom = -1, left = pixelWidth_, right = -1;
    const bool first = previous_.empty();
    if (first) {
        // previous_ holds the last uploaded pixels packed row by row, without the surface's
        // stride; the first frame, or one after a render target reset, uploads everything.
        previous_.resize(std::size_t(pixelWidth_) * pixelHeight_);
        top = 0;
        bottom = pixelHeight_ - 1;
        left = 0;
        right = pixelWidth_ - 1;
    } else {
        for (int y = 0; y < pixelHeight_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
            const std::uint32_t* old = previous_.data() + std::size_t(y) * pixelWidth_;
            if (std::memcmp(row, old, rowBytes) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            // memcmp found a difference in this row, so both scans stop inside it.
            int l = 0;
            while (row[l] == old[l]) ++l;
            int r = pixelWidth_ - 1;
            while (row[r] == old[r]) --r;
            left = std::min(left, l);
            right = std::max(right, r);
        }
    }
    ++frames_;
    // Nothing changed: no upload and no present, and lastUpload_ is set empty.
    if (bottom < top) {
        lastUpload_ = {};
        return;
    }
    // Copying only the box is enough: every differing pixel lies inside it, so previous_ now
    // equals the frame.
    for (int y = top; y <= bottom; ++y) {
        std::memcpy(previous_.data() + std::size_t(y) * pixelWidth_ + left, data + std::size_t(y) * stride + left * 4,
                    std::size_t(right - left + 1) * 4);
    }
    // Example: changes at x 10 to 19 in rows 5 and 6 give the area {10, 5, 10, 2}, with pixel data
    // starting at that corner and the surface's own stride.
    SDL_Rect area{left, top, right - left + 1, bottom - top + 1};
    lastUpload_ = {double(left), double(top), double(area.w), double(area.h)};
    SDL_UpdateTexture(texture_, &area, data + std::size_t(top) * stride + left * 4, stride);
    present();
}

void DesktopWindow::present() {
    // Before the first frame the texture holds nothing, so an expose then presents nothing.
    if (!renderer_ || !texture_ || frames_ == 0) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace shell
