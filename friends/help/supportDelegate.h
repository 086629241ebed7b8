#pragma once
// What a request row could tell its owner about a press on its button. No control of the row sends
// it and the tab sets no delegate, so it is never called today.

namespace zt {

struct HelpModel;

class supportDelegate {
public:
    virtual ~supportDelegate() = default;
    virtual void supportClick(const HelpModel& model) = 0;
};

}  // namespace zt
