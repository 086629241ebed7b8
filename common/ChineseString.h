#pragma once
// Sorting names (Chinese, Latin or mixed) by the first letters of their pinyin readings and
// grouping them under "#" and A to Z, as an address-book-like list needs.
//
// A name is first trimmed and cleaned of special characters. Its key is then the name with the
// first letter upper-case and the rest lower-case when it is Latin letters only, else one upper-case
// letter per UTF-16 unit: the pinyin initial of a Chinese character (U+4E00 to U+9FA5) and "#" for
// anything else. Names sort by key in byte order ("#" before "A"); names with equal keys keep their
// order. A name left empty has an empty key and no letter.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

// The lower-case first letter of the pinyin reading of a character from U+4E00 to U+9FA5 (from
// ICU's Han-to-Latin transliteration, one reading per character); '#' for every other unit and for
// the few characters without a reading. Any thread.
char pinyinInitialOfCharacter(char16_t unit);

class ChineseString {
public:
    // The cleaned name.
    std::string string;
    // The sort key.
    std::string pinYin;

    // The distinct first letters of the sorted keys, in order.
    static std::vector<std::string> IndexArray(const std::vector<std::string>& names);
    // "#", then "A" to "Z".
    static std::vector<std::string> getSections();
    // Every index letter with the cleaned names under it, in sorted order (empty for letters
    // without names).
    static std::map<std::string, std::vector<std::string>> getAllSortedPatients(const std::vector<std::string>& names);
    // The cleaned names in sorted order, cut into runs of equal first letter.
    static std::vector<std::vector<std::string>> LetterSortArray(const std::vector<std::string>& names);
    // The text without any of the special characters (the blank among them).
    static std::string RemoveSpecialCharacter(std::string_view text);
    // The records, sorted.
    static std::vector<ChineseString> ReturnSortChineseArrar(const std::vector<std::string>& names);
    // The cleaned names in sorted order (empty ones included).
    static std::vector<std::string> SortArray(const std::vector<std::string>& names);
};

}  // namespace zt
