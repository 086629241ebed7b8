#pragma once
// How the real-name screen tells the screen that put it up what came of it. The real-name screen
// holds its delegate weakly and sends each message only after its own dismissal has completed, so
// the opener hears from it when it no longer covers the opener; an opener implements only what it
// needs.

namespace zt {

class RealAuthenDelegate {
public:
    virtual ~RealAuthenDelegate() = default;
    // The user skipped verification ("跳过"); the opener usually shows a toast of its own.
    virtual void closeRealAuthen() {}
    // The gateway accepted the verification; the blocked action may go on.
    virtual void commitRealAuten() {}
};

}  // namespace zt
