/*
 * Computes a sort key for each name, then derives the sorted list, its index letters, its letter
 * groups and its runs from those keys. Every public function goes through ReturnSortChineseArrar,
 * which trims and cleans each name and keys it with keyOf. keyOf asks pinyinInitialOfCharacter for
 * each character, and that function caches its results in one table shared by all threads behind a
 * single mutex.
 */
#include "common/ChineseString.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Ascii.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace zt {

namespace {

constexpr char16_t kFirstHan = 0x4E00;
constexpr char16_t kLastHan = 0x9FA5;

// Characters taken out of names before they are sorted.
const std::u16string& specialCharacters() {
    static const std::u16string set =
        fnd::Text::toUtf16(",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€");
    return set;
}

bool isSpecial(char16_t unit) { return specialCharacters().find(unit) != std::u16string::npos; }

std::string keyOf(const std::string& name) {
    if (name.empty()) return {};
    // A name of Latin letters only keeps its letters as the key, so "tom" and "TOM" both become
    // "Tom" and sort among the letter keys rather than under "#".
    if (fnd::Regex::fullMatch("[A-Za-z]+", name)) {
        std::string key = name;
        return fnd::Ascii::upper(key[0]) + fnd::Ascii::lowered(std::string_view(key).substr(1));
    }
    std::string key;
    // Any other name gets one key letter per UTF-16 unit, so a Latin letter inside a mixed name
    // becomes "#". So does each half of a surrogate pair, since surrogates lie above U+9FA5.
    for (char16_t unit : fnd::Text::toUtf16(name)) key.push_back(fnd::Ascii::upper(pinyinInitialOfCharacter(unit)));
    return key;
}

// The first letter of each record with a key, in order.
template <typename F>
void forEachLettered(const std::vector<ChineseString>& records, F f) {
    for (const auto& record : records) {
        // A record whose cleaned name is empty has an empty key and is skipped, so it appears in
        // no index, group or run.
        if (!record.pinYin.empty()) f(record.pinYin.substr(0, 1), record);
    }
}

}  // namespace

char pinyinInitialOfCharacter(char16_t unit) {
    if (unit < kFirstHan || unit > kLastHan) return '#';

    // Filled on demand: a whole table takes a noticeable moment to transliterate, a list of names
    // needs only its own characters.
    static std::mutex mutex;
    // One slot per unit from U+4E00 to U+9FA5, which is 20902 slots. A 0 marks a slot not yet
    // looked up, so a cached '#' is told apart from an empty slot.
    static std::array<char, kLastHan - kFirstHan + 1> table{};
    static std::unique_ptr<icu::Transliterator> transliterator;
    static bool failed = false;

    std::lock_guard lock(mutex);
    char& entry = table[unit - kFirstHan];
    if (entry != 0) return entry;
    if (!transliterator && !failed) {
        UErrorCode status = U_ZERO_ERROR;
        transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !transliterator) {
            transliterator.reset();
            // Remembered so that the costly creation is tried only once; after that, every
            // uncached character returns '#' without being stored.
            failed = true;
            fnd::log("pinyin: no Han-Latin transliteration ({})", u_errorName(status));
        }
    }
    if (!transliterator) return '#';

    icu::UnicodeString reading(unit);
    transliterator->transliterate(reading);
    const char16_t first = reading.length() > 0 ? reading.charAt(0) : u'\0';
    char letter = '#';
    // Only the first letter of the reading counts, and upper case is folded to lower. A reading
    // that starts with anything else is stored as '#'.
    if (first >= u'a' && first <= u'z') letter = char(first);
    if (first >= u'A' && first <= u'Z') letter = char(first - u'A' + u'a');
    entry = letter;
    return entry;
}

std::string ChineseString::RemoveSpecialCharacter(std::string_view text) {
    std::u16string units = fnd::Text::toUtf16(text);
    std::erase_if(units, isSpecial);
    return fnd::Text::fromUtf16(units);
}

std::vector<ChineseString> ChineseString::ReturnSortChineseArrar(const std::vector<std::string>& names) {
    std::vector<ChineseString> records;
    records.reserve(names.size());
    for (const auto& name : names) {
        ChineseString record;
        record.string = RemoveSpecialCharacter(fnd::Text::trimWhitespaceAndNewlines(name));
        record.pinYin = keyOf(record.string);
        records.push_back(std::move(record));
    }
    // Stable, so names with equal keys keep their input order; byte order puts "#" keys before "A"
    // to "Z".
    std::stable_sort(records.begin(), records.end(),
                     [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });
    return records;
}

std::vector<std::string> ChineseString::SortArray(const std::vector<std::string>& names) {
    std::vector<std::string> sorted;
    for (auto& record : ReturnSortChineseArrar(names)) {
        fnd::log("SortArray----->{}", record.string);
        sorted.push_back(std::move(record.string));
    }
    return sorted;
}

std::vector<std::string> ChineseString::IndexArray(const std::vector<std::string>& names) {
    std::vector<std::string> letters;
    forEachLettered(ReturnSortChineseArrar(names), [&](const std::string& letter, const ChineseString&) {
        // Comparing with the last letter is enough to skip repeats, because the records arrive
        // sorted.
        if (letters.empty() || letters.back() != letter) letters.push_back(letter);
    });
    return letters;
}

std::vector<std::string> ChineseString::getSections() {
    std::vector<std::string> sections{"#"};
    for (char c = 'A'; c <= 'Z'; ++c) sections.emplace_back(1, c);
    return sections;
}

std::map<std::string, std::vector<std::string>> ChineseString::getAllSortedPatients(const std::vector<std::string>& names) {
    std::map<std::string, std::vector<std::string>> groups;
    // Inserts an empty list for "#" and for each of "A" to "Z", so every section exists even when
    // no name falls under it.
    for (const auto& section : getSections()) groups[section];
    forEachLettered(ReturnSortChineseArrar(names), [&](const std::string& letter, const ChineseString& record) {
        groups[letter].push_back(record.string);
    });
    return groups;
}

std::vector<std::vector<std::string>> ChineseString::LetterSortArray(const std::vector<std::string>& names) {
    std::vector<std::vector<std::string>> runs;
    std::string current;
    forEachLettered(ReturnSortChineseArrar(names), [&](const std::string& letter, const ChineseString& record) {
        // A new run starts whenever the letter changes; because the records are sorted, each
        // letter gets exactly one run.
        if (runs.empty() || letter != current) {
            runs.emplace_back();
            current = letter;
        }
        runs.back().push_back(record.string);
    });
    return runs;
}

}  // namespace zt
