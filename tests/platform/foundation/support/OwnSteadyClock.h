#pragma once

#include "platform/foundation/Clock.h"

#include <memory>
#include <utility>

namespace testsupport {

// A manual steady clock of the test's own (and, if given, a manual date), installed for the
// process while it lives, so that the test can step the date alone; the real clocks come back when
// it goes.
class OwnSteadyClock {
public:
    explicit OwnSteadyClock(std::shared_ptr<fnd::ManualClock> date = nullptr)
        : steady(std::make_shared<fnd::ManualClock>(1000.0)), date_(std::move(date)) {
        if (date_) fnd::setClock(date_);
        fnd::setSteadyClock(steady);
    }
    ~OwnSteadyClock() {
        fnd::setSteadyClock(nullptr);
        if (date_) fnd::setClock(nullptr);
    }
    OwnSteadyClock(const OwnSteadyClock&) = delete;
    OwnSteadyClock& operator=(const OwnSteadyClock&) = delete;

    const std::shared_ptr<fnd::ManualClock> steady;

private:
    std::shared_ptr<fnd::ManualClock> date_;
};

}  // namespace testsupport
