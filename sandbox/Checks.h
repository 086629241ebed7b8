#pragma once
// Input rules of the sandbox's services and the small date helpers its records use. Dates are
// written in China's time (UTC+8, no daylight saving), as the firm's gateway writes them.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

bool validPhone(std::string_view phone);                // 11 digits, starting with 1
bool validIdentityNumber(std::string_view number);      // 18 characters, birth date, check character
char identityCheckCharacter(std::string_view first17);  // '0'..'9' or 'X'
bool validCardNumber(std::string_view number);          // 12 to 19 digits
char luhnCheckDigit(std::string_view digitsWithoutCheck);
bool validEmail(std::string_view email);
std::string maskPhone(std::string_view phone);  // "138****0001"
std::size_t utf8Length(std::string_view text);  // characters, not bytes

std::string chinaDate(double secondsSince1970);      // "yyyy-MM-dd"
std::string chinaDateTime(double secondsSince1970);  // "yyyy-MM-dd HH:mm:ss"
// The day number (days since 1970-01-01) of a "yyyy-MM-dd" text; nothing when it is no date.
std::optional<long> dayNumber(std::string_view date);
long chinaDayNumber(double secondsSince1970);

}  // namespace sandbox
