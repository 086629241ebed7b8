/*
 * Lists what a person could see in a window as flat entries. walk() visits views in pre-order,
 * skips hidden or nearly transparent ones, clips each frame to the window and to every clipping
 * ancestor, and records the class name, shown text and control state. A segmented control adds one
 * entry per visible segment, and a text field with a visible clear button adds one for the button,
 * both right after the control's own entry. Labels owned by a button or a segmented control are
 * left out, so their text is reported once, through the control. Text searches scan the list from
 * the end and prefer controls.
 */
#include "platform/shell/VisibleViews.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace shell {
namespace {

// Views this faint or this small cannot be seen or hit.
constexpr double kMinimumAlpha = 0.01;

// Turns the mangled dynamic type name into a readable C++ name and falls back to the raw name on
// failure. __cxa_demangle returns a malloc'ed buffer, hence free(); free(nullptr) does nothing.
std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

std::string bullets(std::size_t count) {
    std::string out;
    // U+2022 is three bytes of UTF-8, so the result holds 3 × count bytes.
    for (std::size_t i = 0; i < count; ++i) out += "\u2022";
    return out;
}

// The first class that matches decides. A text field shows its text, a bullet mask or its
// placeholder; an empty field, label, button or text view falls through to the accessibility
// label. Only views of none of these classes consult drawnText().
std::optional<std::string> textOf(const ui::View& view) {
    if (auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        if (field->text().empty()) {
            const auto& styled = field->attributedPlaceholder();
            // An attributed placeholder takes precedence over the plain one even when its text is
            // empty; that case falls through to the accessibility label.
            const std::string& placeholder = styled ? styled->text : field->placeholder();
            if (!placeholder.empty()) return placeholder;
        } else if (field->isSecureTextEntry()) {
            // One bullet per byte would tell the length in bytes; count code points instead.
            std::size_t points = 0;
            // Counts the bytes that are not continuation bytes (10xxxxxx): "é" (0xC3 0xA9) counts
            // 1, so it shows one bullet.
            for (unsigned char c : field->text()) points += (c & 0xC0) != 0x80;
            return bullets(points);
        } else {
            return field->text();
        }
    } else if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (!label->text().empty()) return label->text();
    } else if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (auto title = button->currentTitle(); title && !title->empty()) return title;
    } else if (auto* textView = dynamic_cast<const ui::TextView*>(&view)) {
        if (!textView->text().empty()) return textView->text();
    } else if (auto drawn = view.drawnText(); drawn && !drawn->empty()) {
        return drawn;
    }
    // Reached for views with no text of their own and for the empty cases above.
    if (!view.accessibilityLabel().empty()) return view.accessibilityLabel();
    return std::nullopt;
}

// A button's title label and the labels of a segmented control's titles are reported through
// their control.
bool isControlsOwnLabel(const ui::View& view) {
    // Only the button's own title label is excluded; any other label inside a button is listed as
    // usual.
    if (auto* button = dynamic_cast<const ui::Button*>(view.superviewPtr())) return button->titleLabel().get() == &view;
    if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(view.superviewPtr())) {
        for (int i = 0; i < segments->numberOfSegments(); ++i) {
            if (segments->labelForSegmentAtIndex(i).get() == &view) return true;
        }
    }
    return false;
}

void addSegments(const std::shared_ptr<ui::View>& view, const ui::SegmentedControl& control, const ui::Window& window,
                 const gfx::Rect& shown, const std::string& className, std::vector<VisibleView>& out) {
    for (int i = 0; i < control.numberOfSegments(); ++i) {
        // Each segment's rect is converted to window coordinates and cut to the control's shown
        // area, so a half-visible control lists only the visible part of each segment.
        const gfx::Rect part = control.convertRectTo(control.rectForSegmentAtIndex(i), &window).intersection(shown);
        if (part.size.width <= 0 || part.size.height <= 0) continue;
        VisibleView entry;
        entry.view = view;
        entry.className = className;
        entry.frame = part;
        // An untitled segment has no text, but its segment index still identifies it.
        if (auto title = control.titleForSegmentAtIndex(i); !title.empty()) entry.text = std::move(title);
        // A segment is enabled only when both the control and that segment are.
        entry.enabled = control.isEnabled() && control.isEnabledForSegmentAtIndex(i);
        entry.selected = control.selectedSegmentIndex() == i;
        entry.segment = i;
        out.push_back(std::move(entry));
    }
}

void walk(const std::shared_ptr<ui::View>& view, const ui::Window& window, const gfx::Rect& clip,
          std::vector<VisibleView>& out) {
    // Returning here, before the children are walked, hides the whole subtree of a hidden or faint
    // view.
    if (view->isHidden() || view->alpha() < kMinimumAlpha) return;
    const gfx::Rect inWindow = view->convertRectTo(view->bounds(), &window);
    // clip is the window bounds narrowed by every clipping ancestor; shown is the part of this
    // view inside it.
    const gfx::Rect shown = inWindow.intersection(clip);
    const bool onScreen = shown.size.width > 0 && shown.size.height > 0;

    // An off-screen view is not listed, but its children still are unless it clips, because a
    // child can extend outside an unclipped parent.
    if (onScreen && !isControlsOwnLabel(*view)) {
        VisibleView entry;
        entry.view = view;
        const ui::View& shownView = *view;
        entry.className = demangled(typeid(shownView));
        entry.frame = shown;
        entry.text = textOf(*view);
        if (auto* control = dynamic_cast<const ui::Control*>(view.get())) {
            entry.enabled = control->isEnabled();
            entry.selected = control->isSelected();
        }
        // The class name is copied before the entry is moved into the list, because the extra
        // entries below reuse it.
        const std::string className = entry.className;
        out.push_back(std::move(entry));
        if (auto* segments = dynamic_cast<const ui::SegmentedControl*>(view.get())) {
            addSegments(view, *segments, window, shown, className, out);
        }
        if (auto* field = dynamic_cast<ui::TextField*>(view.get()); field && field->isClearButtonVisible()) {
            const gfx::Rect button =
                field->convertRectTo(field->clearButtonRectForBounds(field->bounds()), &window).intersection(shown);
            if (button.size.width > 0 && button.size.height > 0) {
                VisibleView clear;
                clear.view = view;
                clear.className = className;
                clear.frame = button;
                // The clear button is reported under the field's own view and class with a fixed
                // label, so tapText on that label taps the button's rect.
                clear.text = ui::TextField::clearButtonAccessibilityLabel;
                clear.enabled = field->isEnabled();
                out.push_back(std::move(clear));
            }
        }
    }
    // A clipping view narrows the clip for its subtree. If it has nothing on screen, it clips away
    // everything, so the next line skips its children.
    const gfx::Rect childClip = view->clipsToBounds() ? shown : clip;
    if (view->clipsToBounds() && !onScreen) return;
    for (const auto& child : view->subviews()) walk(child, window, childClip, out);
}

}  // namespace

std::vector<VisibleView> visibleViews(const ui::Window& window) {
    std::vector<VisibleView> out;
    // The window itself is not listed; its bounds are the first clip.
    const gfx::Rect screen = window.bounds();
    for (const auto& child : window.subviews()) walk(child, window, screen, out);
    return out;
}

std::optional<VisibleView> visibleEntryWithText(const ui::Window& window, std::string_view text) {
    const auto views = visibleViews(window);
    const VisibleView* found = nullptr;
    // Scanning from the end makes the last-listed match win, and the last-listed control among the
    // matches beats any non-control. For example, a label "OK" listed after a button "OK" still
    // yields the button.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (!it->text || *it->text != text) continue;
        if (dynamic_cast<const ui::Control*>(it->view.get())) return *it;
        if (!found) found = &*it;
    }
    return found ? std::optional(*found) : std::nullopt;
}

std::shared_ptr<ui::View> visibleViewWithText(const ui::Window& window, std::string_view text) {
    auto entry = visibleEntryWithText(window, text);
    return entry ? entry->view : nullptr;
}

bool showsText(const ui::Window& window, std::string_view text) { return visibleViewWithText(window, text) != nullptr; }

std::vector<std::string> visibleTexts(const ui::Window& window) {
    std::vector<std::string> out;
    for (const auto& v : visibleViews(window)) {
        if (v.text) out.push_back(*v.text);
    }
    return out;
}

std::string toJson(const VisibleView& view) {
    // Rounds to one decimal place: 12.345 becomes 12.3, and 7.96 becomes 8.
    const auto round = [](double v) { return std::round(v * 10) / 10; };
    // ordered_json keeps insertion order, so the keys come as class, frame, text, enabled,
    // selected, segment, with absent optionals left out.
    nlohmann::ordered_json j;
    j["class"] = view.className;
    j["frame"] = {round(view.frame.origin.x), round(view.frame.origin.y), round(view.frame.size.width),
                  round(view.frame.size.height)};
    if (view.text) j["text"] = *view.text;
    if (view.enabled) j["enabled"] = *view.enabled;
    if (view.selected) j["selected"] = *view.selected;
    if (view.segment) j["segment"] = *view.segment;
    // Indent -1 gives a single line. Invalid UTF-8 in the text is replaced rather than making
    // dump() throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace shell
