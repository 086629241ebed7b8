#pragma once
// Salted password hashes (PBKDF2-HMAC-SHA256) and the other random values the sandbox hands out.

#include <string>
#include <string_view>

namespace sandbox {

struct PasswordHash {
    std::string salt;  // hex
    std::string hash;  // hex
    int iterations = 0;
};

PasswordHash hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, const PasswordHash& stored);

// Random text from the operating system's generator.
std::string randomDigits(int count);
std::string randomFrom(std::string_view alphabet, int count);

// Compares without an early exit, so that a signature check leaks no timing.
bool equalInConstantTime(std::string_view a, std::string_view b);

}  // namespace sandbox
