#pragma once
// The compression the kit applies to an outgoing chat picture.

#include "platform/kits/im/ImMessage.h"

namespace zt {

class ChatImageOptions : public kits::ImImageOptions {
public:
    double imageCompressionQuality() const override { return compressionQuality; }

    double compressionQuality = 0;
};

}  // namespace zt
