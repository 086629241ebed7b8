#pragma once
// Closing the keyboard by a tap anywhere in a screen: while the keyboard is up, a tap in the
// screen's view ends its editing. The tap lives in the screen's view and follows the keyboard's
// notifications; it keeps nothing alive and goes with the view.

namespace ui {
class GestureRecognizer;
class ViewController;
}  // namespace ui

namespace zt {

class ViewControllerDismissKeyboard {
public:
    // Loads the screen's view. A second call for the same view adds nothing.
    static void setupForDismissKeyboard(ui::ViewController& screen);
    // Ends editing in the tap's view, forcing the first responder to resign.
    static void tapAnywhereToDismissKeyboard(ui::GestureRecognizer& tap);
};

}  // namespace zt
