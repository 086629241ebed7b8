#pragma once
// What the device says about itself.

#include <string>

namespace zt {

class PhoneMessage {
public:
    // Created once, also under concurrent first calls.
    static PhoneMessage& sharePhoneMessage();
    // The device's model name as the platform reports it.
    std::string getPhoneModel() const;

    PhoneMessage(const PhoneMessage&) = delete;
    PhoneMessage& operator=(const PhoneMessage&) = delete;

private:
    PhoneMessage() = default;
};

}  // namespace zt
