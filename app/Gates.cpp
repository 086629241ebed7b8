/*
 * Turns the login and real-name screens' delegate reports into the callers' continuations. A
 * request that cannot pass at once becomes a gate, owned by a static list because its screen holds
 * it only weakly; finished gates leave the list when another gate is kept, or on a run-loop pass
 * posted after each report. A real-name gate presents only once nothing covers its opener, polling
 * on a timer until then.
 */
#include "app/Gates.h"

#include "app/AppDelegate.h"
#include "app/LoginDelegate.h"
#include "app/RealAuthenDelegate.h"
#include "app/Routes.h"
#include "app/Session.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <vector>

namespace zt {
namespace {

// A gate waiting for its screen. The screens hold their delegates weakly, so the gates in use are
// kept here until they are done or their screen has gone without a word.
class Gate {
public:
    virtual ~Gate() = default;
    // Finished once it has reported, once the screen it showed is released, or once its opener is;
    // before showing, only done_ and the opener count.
    bool finished() const { return done_ || (shown_ && screen_.expired()) || opener_.expired(); }

protected:
    explicit Gate(const std::shared_ptr<ui::ViewController>& opener) : opener_(opener) {}

    // Runs the continuation once, while the opener is alive.
    void finish(std::function<void()>& continuation) {
        // done_ is set before the continuation runs, so a second report, even one made from inside
        // the continuation, runs nothing; moving the continuation out leaves the member empty.
        if (done_) return;
        done_ = true;
        auto run = std::move(continuation);
        if (run && !opener_.expired()) run();
    }
    void shown(const std::shared_ptr<ui::ViewController>& screen) {
        screen_ = screen;
        shown_ = true;
    }

    std::weak_ptr<ui::ViewController> opener_;
    bool done_ = false;

private:
    std::weak_ptr<ui::ViewController> screen_;
    bool shown_ = false;
};

std::vector<std::shared_ptr<Gate>>& pendingGates() {
    static std::vector<std::shared_ptr<Gate>> gates;
    return gates;
}

void pruneGates() {
    auto& gates = pendingGates();
    gates.erase(std::remove_if(gates.begin(), gates.end(), [](const auto& g) { return g->finished(); }), gates.end());
}

void keep(std::shared_ptr<Gate> gate) {
    pruneGates();
    pendingGates().push_back(std::move(gate));
}

// A gate that has just finished goes at the next pass: not from inside its own callback.
void pruneSoon() { fnd::RunLoop::main().post(pruneGates); }

class LoginGate final : public Gate, public LoginDelegate, public std::enable_shared_from_this<LoginGate> {
public:
    LoginGate(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
              std::function<void()> gaveUp)
        : Gate(opener), then_(std::move(then)), gaveUp_(std::move(gaveUp)) {}

    void open() {
        auto opener = opener_.lock();
        // The login screen gets a weak reference to this gate; the strong one is the list entry
        // made by keep before open is called.
        auto login = routes::LoginViewController.make(weak_from_this());
        // With no opener or no login screen the gate is only marked done: neither continuation
        // runs, and the next prune drops it.
        if (!opener || !login) {
            done_ = true;
            return;
        }
        shown(login);
        opener->presentViewController(login, true);
    }

    void loginSuccess() override {
        finish(then_);
        pruneSoon();
    }
    void loginCancel() override {
        finish(gaveUp_);
        pruneSoon();
    }

private:
    std::function<void()> then_;
    std::function<void()> gaveUp_;
};

class RealNameGate final : public Gate, public RealAuthenDelegate, public std::enable_shared_from_this<RealNameGate> {
public:
    RealNameGate(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
                 std::function<void()> closed)
        : Gate(opener), then_(std::move(then)), closed_(std::move(closed)) {}
    ~RealNameGate() override {
        if (waiting_) waiting_->invalidate();
    }

    void open() {
        auto opener = opener_.lock();
        if (!opener) {
            done_ = true;
            return;
        }
        if (!opener->presentedViewController()) {
            present(*opener);
            return;
        }
        // A screen still covers the opener (a login screen on its way out): present once it has gone.
        std::weak_ptr<RealNameGate> weak = weak_from_this();
        // Repeats every uncoveredPollInterval (0.05 s, so about twenty checks a second) and holds
        // the gate weakly; the destructor invalidates it, so a pruned gate leaves no timer behind.
        waiting_ = fnd::Timer::schedule(Gates::uncoveredPollInterval, true, [weak](fnd::Timer& timer) {
            auto gate = weak.lock();
            auto opener = gate ? gate->opener_.lock() : nullptr;
            // An opener gone while waiting ends the timer and marks the gate done, so it is pruned
            // without running a continuation.
            if (!opener) {
                timer.invalidate();
                if (gate) gate->done_ = true;
                return;
            }
            if (opener->presentedViewController()) return;
            timer.invalidate();
            gate->present(*opener);
        });
    }

    void closeRealAuthen() override {
        finish(closed_);
        pruneSoon();
    }
    void commitRealAuten() override {
        finish(then_);
        pruneSoon();
    }

private:
    void present(ui::ViewController& opener) {
        auto screen = routes::RealAuthenViewController.make(weak_from_this());
        if (!screen) {
            done_ = true;
            return;
        }
        // shown tracks the navigation controller, not the inner screen, so the gate finishes when
        // the presented container is released.
        auto navigation = std::make_shared<ui::NavigationController>(screen);
        shown(navigation);
        opener.presentViewController(navigation, true);
    }

    std::function<void()> then_;
    std::function<void()> closed_;
    std::shared_ptr<fnd::Timer> waiting_;
};

}  // namespace

bool Gates::isLoggedIn() { return Session::loggedIn(); }

bool Gates::isVerified() { return Session::verified(); }

void Gates::requireLogin(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
                         std::function<void()> gaveUp) {
    // Already logged in: `then` runs at once, with no gate and no opener needed.
    if (isLoggedIn()) {
        if (then) then();
        return;
    }
    if (!opener) return;
    auto gate = std::make_shared<LoginGate>(opener, std::move(then), std::move(gaveUp));
    // Kept before open so the list owns the gate before its screen takes a weak reference.
    keep(gate);
    gate->open();
}

void Gates::requireRealName(const std::shared_ptr<ui::ViewController>& opener, std::function<void()> then,
                            std::function<void()> closed) {
    if (isVerified()) {
        if (then) then();
        return;
    }
    if (!opener) return;
    auto gate = std::make_shared<RealNameGate>(opener, std::move(then), std::move(closed));
    keep(gate);
    gate->open();
}

}  // namespace zt
