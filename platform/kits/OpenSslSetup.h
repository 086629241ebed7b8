#pragma once
// OpenSSL frees its state in an exit handler by default. Our workers (an image being hashed for the
// disk cache, a TLS reply being read, a message store being named) can still be running while the
// process's exit handlers run, and would then use a freed OpenSSL; the end of the process frees it
// anyway. So OpenSSL is set up once without that handler, as the program loads and before any
// other first use. Code that uses OpenSSL calls this (at no cost) so that the set-up is linked in.

namespace kits {

void setUpOpenSsl();

}  // namespace kits
