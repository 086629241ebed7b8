#include "platform/kits/OpenSslSetup.h"

#include <openssl/crypto.h>

#include <mutex>

namespace kits {

void setUpOpenSsl() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

namespace {

// As the program loads: before libcurl or a digest sets OpenSSL up with its exit handler.
const bool setUpAtLoad = (setUpOpenSsl(), true);

}  // namespace

}  // namespace kits
