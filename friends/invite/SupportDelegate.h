#pragma once
// How a row of the friend picker tells its screen that its toggle changed: with the row's record
// as it is now (its helpType says whether the friend is marked).

namespace zt {

struct FriendModel;

class SupportDelegate {
public:
    virtual ~SupportDelegate() = default;
    virtual void friendSupport(const FriendModel& model) = 0;
};

}  // namespace zt
