/*
 * Gestures send their phases straight to the window's touch routing, with pass() moving the manual
 * clock between phases when one is installed, and each gesture ends by running the main run loop
 * until idle. type() hands text to Input one grapheme at a time, while commitText() hands it over
 * whole. Finding searches depth first from the window itself. Rendering clears a canvas at the
 * screen scale to the background colour and paints the window tree into it. The constructor must
 * set the screen profile before it reads the scale and bounds.
 */
#include "platform/shell/Headless.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/shell/Input.h"
#include "platform/shell/VisibleViews.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace shell {
namespace {

// Pre-order search: the view is tested before its subviews, and subviews are tested in their
// stored order, so the first match in that order wins. Returns null when nothing matches.
std::shared_ptr<ui::View> depthFirst(const std::shared_ptr<ui::View>& view,
                                     const std::function<bool(ui::View&)>& matches) {
    if (matches(*view)) return view;
    for (const auto& sub : view->subviews()) {
        if (auto found = depthFirst(sub, matches)) return found;
    }
    return nullptr;
}

// User-perceived characters: a key press types one, whatever its UTF-8 or UTF-16 length.
std::vector<std::string> characters(std::string_view text) {
    // ICU works on UTF-16, so the UTF-8 input is converted first, and the break offsets below are
    // UTF-16 indices into u.
    const auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // If the root-locale character iterator cannot be made, the whole text counts as one key press
    // instead of being dropped.
    if (U_FAILURE(status)) return {std::string(text)};
    it->setText(u);
    std::vector<std::string> out;
    // Each pair of consecutive boundaries encloses one grapheme cluster. For example, "e" followed
    // by a combining acute accent gives one piece of three UTF-8 bytes, not two. Empty text gives
    // no pieces, because next() returns DONE at once.
    for (std::int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE;
         start = end, end = it->next()) {
        std::string piece;
        u.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace

Headless::Headless(ui::DeviceProfile profile) {
    // The profile is set first because scale() and bounds() below are read from the screen, so the
    // window and render() match the profile's point size and pixel scale.
    ui::Screen::main().setProfile(profile);
    scale_ = ui::Screen::main().scale();
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
}

Headless::~Headless() {
    window_->endEditing(true);
    if (clock_) {
        // Animations and their frame timer were dated on the manual clock; leave nothing of them for
        // whatever runs on the real clock next.
        ui::Animation::cancelAll();
        fnd::setClock(nullptr);
    }
}

fnd::ManualClock& Headless::installManualClock(double start) {
    // When a manual clock replaces an earlier one, the animations dated on the old clock are
    // cancelled so that none carries its dates onto the new clock.
    if (clock_) {
        ui::Animation::cancelAll();
    }
    clock_ = std::make_shared<fnd::ManualClock>(start);
    fnd::setClock(clock_);
    return *clock_;
}

void Headless::setRootView(std::shared_ptr<ui::View> view) { window_->setRootView(std::move(view)); }

gfx::Size Headless::size() const { return window_->bounds().size; }

// ---------------------------------------------------------------- touches

void Headless::touch(ui::TouchPhase phase, gfx::Point point) { window_->sendTouches(phase, {point}); }

void Headless::pass(double seconds) {
    // With no manual clock, or a span of zero or less, no time passes, but ready work still runs.
    // On the real clock, gesture phases therefore follow each other at once.
    if (clock_ && seconds > 0) {
        fnd::RunLoop::main().advance(seconds);
    } else {
        fnd::RunLoop::main().runUntilIdle();
    }
}

std::optional<gfx::Point> Headless::centreInWindow(const ui::View& view) const {
    // A view in another window, or in none, gives nullopt, so tap() and longPress() send nothing
    // for it.
    if (view.windowPtr() != window_.get()) return std::nullopt;
    return view.convertPointTo(view.bounds().center(), nullptr);
}

bool Headless::tap(const ui::View& view) {
    auto p = centreInWindow(view);
    if (!p) return false;
    tapAt(*p);
    return true;
}

bool Headless::tapText(std::string_view text) {
    // Layout runs first so the visible frames searched below reflect pending changes, such as text
    // just set on a label.
    window_->layoutIfNeeded();
    auto entry = visibleEntryWithText(*window_, text);
    if (!entry) return false;
    tapAt(entry->frame.center());
    return true;
}

void Headless::tapAt(gfx::Point point) {
    touch(ui::TouchPhase::began, point);
    // On a manual clock the finger stays down for tapHoldTime (0.05 s), so a recogniser that
    // measures the press sees a short positive duration rather than zero.
    pass(tapHoldTime);
    touch(ui::TouchPhase::ended, point);
    // Lets timers, animations and work posted by the touch handlers run before the caller inspects
    // the result.
    runUntilIdle();
}

bool Headless::longPress(const ui::View& view, double seconds) {
    auto p = centreInWindow(view);
    if (!p) return false;
    longPressAt(*p, seconds);
    return true;
}

void Headless::longPressAt(gfx::Point point, double seconds) {
    touch(ui::TouchPhase::began, point);
    pass(seconds);
    touch(ui::TouchPhase::ended, point);
    runUntilIdle();
}

void Headless::drag(gfx::Point from, gfx::Point to, int steps, double seconds) {
    // A step count of zero or less becomes one, so the finger still makes one move straight to
    // `to`, and the divisions below never divide by zero.
    steps = std::max(1, steps);
    touch(ui::TouchPhase::began, from);
    for (int i = 1; i <= steps; ++i) {
        pass(seconds / steps);
        // This is the fraction of the way after move i. With steps 10 and y going from 0 to 100,
        // the moves land at y 10, 20, … 100, each after seconds/10 of clock time.
        const double f = double(i) / steps;
        touch(ui::TouchPhase::moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    // The finger lifts at `to` with no further pause, so the lift speed is that of the last move.
    touch(ui::TouchPhase::ended, to);
    runUntilIdle();
}

void Headless::swipe(gfx::Point from, gfx::Point to, double velocity) {
    const double distance = std::hypot(to.x - from.x, to.y - from.y);
    // A velocity of zero or less falls back to 0.1 s. For example, (0,0) to (300,400) is 500
    // points; at 1000 points per second that takes 0.5 s, spread over 5 moves of 0.1 s each.
    const double seconds = velocity > 0 ? distance / velocity : 0.1;
    drag(from, to, 5, seconds);
}

// ---------------------------------------------------------------- keyboard

bool Headless::type(std::string_view text) {
    // Checked once before the loop, so typing with no focus answers false and sends nothing.
    if (!Input::hasTextFocus(*window_)) return false;
    for (const auto& c : characters(text)) {
        // Each grapheme is a separate edit. If the focus goes part way through (the delegate
        // resigns or removes the input), the rest is dropped and the call answers false.
        if (!Input::insertText(*window_, c)) return false;
        runUntilIdle();
    }
    return true;
}

bool Headless::commitText(std::string_view text) {
    // The whole text is one insertion. The run loop runs even when nothing had the focus.
    const bool done = Input::insertText(*window_, text);
    runUntilIdle();
    return done;
}

bool Headless::pressReturn() {
    const bool done = Input::pressReturn(*window_);
    runUntilIdle();
    return done;
}

bool Headless::pressDelete(int times) {
    bool done = true;
    // Stops at the first failure, so no press is tried once the focus is gone. A times of zero or
    // less sends nothing and answers true.
    for (int i = 0; i < times && done; ++i) done = Input::deleteBackward(*window_);
    runUntilIdle();
    return done;
}

// ---------------------------------------------------------------- time

void Headless::advance(double seconds) { fnd::RunLoop::main().advance(seconds); }

void Headless::runUntilIdle() { fnd::RunLoop::main().runUntilIdle(); }

// ---------------------------------------------------------------- finding

std::shared_ptr<ui::View> Headless::viewWithTag(int tag) const { return window_->viewWithTag(tag); }

std::shared_ptr<ui::View> Headless::findView(const std::function<bool(ui::View&)>& matches) const {
    // The window is the search root, so it is tested before any of its views.
    return depthFirst(window_, matches);
}

std::shared_ptr<ui::Label> Headless::labelWithText(std::string_view text) const {
    // Compares the label's whole text; a partial match does not count.
    return find<ui::Label>([&](ui::Label& label) { return label.text() == text; });
}

std::shared_ptr<ui::Button> Headless::buttonWithTitle(std::string_view title) const {
    return find<ui::Button>([&](ui::Button& button) { return button.titleForState(ui::ControlState::normal) == title; });
}

// ---------------------------------------------------------------- pictures

gfx::Canvas Headless::render() {
    // The canvas uses the window's point size at the scale the constructor read from the screen.
    gfx::Canvas canvas(size(), scale_);
    // Cleared first, because areas where no view draws keep their pixels, and background_ must
    // show there.
    canvas.clear(background_);
    gfx::Painter painter(canvas);
    window_->renderTree(painter);
    return canvas;
}

bool Headless::writePNG(const std::string& path) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error_code overload keeps create_directories from throwing. A folder that could not
        // be made shows up as writePNG's false.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    return render().writePNG(path);
}

}  // namespace shell
