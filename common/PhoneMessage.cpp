/*
 * Answers questions about the device through the platform's application layer, from one instance
 * created on first use.
 */
#include "common/PhoneMessage.h"

#include "platform/ui/Application.h"

namespace zt {

PhoneMessage& PhoneMessage::sharePhoneMessage() {
    static PhoneMessage instance;
    return instance;
}

std::string PhoneMessage::getPhoneModel() const { return ui::Application::deviceModel(); }

}  // namespace zt
