#pragma once
// The phone's call-state observer: it tells about calls of the phone line (one coming in, dialled,
// connected, ended). A desktop has no phone line, so this is a stand-in whose events tests and the
// driver make with report().
//
// As on a phone, a centre's handler is called on the thread that reports (the system's own thread
// there), not on the main thread: a handler that touches screens hands its work to the main loop.
// Once a centre's destructor has returned its handler is never called again. A handler must not
// change or destroy its own centre.

#include <functional>
#include <memory>
#include <mutex>

namespace kits {

struct PhoneCallSlot;

enum class PhoneCallState { incoming, dialing, connected, disconnected };

class PhoneCallCenter {
public:
    using Handler = std::function<void(PhoneCallState state)>;

    PhoneCallCenter();
    ~PhoneCallCenter();
    PhoneCallCenter(const PhoneCallCenter&) = delete;
    PhoneCallCenter& operator=(const PhoneCallCenter&) = delete;

    void setCallEventHandler(Handler handler);

    // The stand-in's input: a phone call in that state, told to every centre that lives, on the
    // calling thread.
    static void report(PhoneCallState state);
    // How many centres live (tests).
    static int liveCount();

private:
    std::shared_ptr<PhoneCallSlot> slot_;
};

}  // namespace kits
