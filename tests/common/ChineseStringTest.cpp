/*
 * Tests the pinyin keys and grouping of names. pinyinInitialOfCharacter maps one UTF-16 unit to a
 * lowercase initial or '#'. ReturnSortChineseArrar cleans a name and builds its key. The sort,
 * index and group functions order names by that key and file them under "#" and A to Z.
 * RemoveSpecialCharacter strips some punctuation and keeps other marks.
 */
#include "common/ChineseString.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using zt::ChineseString;
using Names = std::vector<std::string>;

namespace {

// The cases mark the edges of the range. 一 (U+4E00) and 龥 (U+9FA5) get initials, while the units
// just outside, U+4DFF and U+9FA6, give '#'. Latin letters, digits, a space, kana and a lone
// surrogate half give '#' as well.
TEST(PinyinInitial, ChineseCharactersGiveTheirInitialAndEverythingElseHash) {
    const struct {
        char16_t unit;
        char initial;
    } cases[] = {
        {u'一', 'y'}, {u'丁', 'd'}, {u'七', 'q'}, {u'中', 'z'}, {u'国', 'g'}, {u'张', 'z'},    {u'李', 'l'},
        {u'王', 'w'}, {u'陈', 'c'}, {u'曾', 'c'}, {u'任', 'r'}, {u'龥', 'y'}, {u'\u9FA6', '#'}, {u'\u4DFF', '#'},
        {u'A', '#'},  {u'8', '#'},  {u' ', '#'},  {u'あ', '#'}, {char16_t(0xD83D), '#'},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::pinyinInitialOfCharacter(c.unit), c.initial) << int(c.unit);
}

// An all-Latin name keeps its cleaned letters, first upper and the rest lower ("tOM" gives "Tom").
// If the name has a Chinese character or a digit, each non-Chinese unit becomes '#' and each
// Chinese character its uppercase initial ("Tom王" gives "###W"). Surrounding whitespace and
// brackets are removed before the key is built.
TEST(ChineseStringTest, KeysOfChineseLatinMixedDigitAndEmptyNames) {
    const struct {
        const char* name;
        const char* cleaned;
        const char* key;
    } cases[] = {
        {"北京", "北京", "BJ"},
        {"Tom", "Tom", "Tom"},
        {"tOM", "tOM", "Tom"},
        {"tom smith", "tomsmith", "Tomsmith"},  // the blank is a special character
        {"8号", "8号", "#H"},
        {"123", "123", "###"},
        {"Tom王", "Tom王", "###W"},  // Latin beside Chinese counts as "#"
        {"  李雷\n", "李雷", "LL"},
        {"《张三》(经理)", "张三经理", "ZSJL"},
        {"😀", "😀", "##"},  // one character, two UTF-16 units
        {"《》()【】", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto records = ChineseString::ReturnSortChineseArrar({c.name});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].string, c.cleaned) << c.name;
        EXPECT_EQ(records[0].pinYin, c.key) << c.name;
    }
}

// Keys decide the order: "8号" has key "#H" and sorts ahead of the letter keys. IndexArray lists
// each first letter once, and LetterSortArray groups the sorted names under those letters.
TEST(ChineseStringTest, SortsAndGroupsUnderHashAndTheLetters) {
    const Names names{"上海", "北京", "Tom", "8号", "王"};
    EXPECT_EQ(ChineseString::SortArray(names), (Names{"8号", "北京", "上海", "Tom", "王"}));
    EXPECT_EQ(ChineseString::IndexArray(names), (Names{"#", "B", "S", "T", "W"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names),
              (std::vector<Names>{{"8号"}, {"北京"}, {"上海"}, {"Tom"}, {"王"}}));

    // The map always holds all 27 sections, with letters that have no name mapped to empty lists.
    const auto groups = ChineseString::getAllSortedPatients(names);
    ASSERT_EQ(groups.size(), 27u);
    EXPECT_EQ(groups.at("#"), Names{"8号"});
    EXPECT_EQ(groups.at("S"), Names{"上海"});
    EXPECT_EQ(groups.at("T"), Names{"Tom"});
    EXPECT_TRUE(groups.at("A").empty());
}

TEST(ChineseStringTest, EqualLettersShareARunAndEqualKeysKeepTheirOrder) {
    const Names names{"周五", "张三", "alice", "赵四", "阿姨", "  ", "李雷"};
    // 张三 and 赵四 have the same key (ZS) and stay in the given order; the name of blanks is empty
    // and sorts first.
    EXPECT_EQ(ChineseString::SortArray(names), (Names{"", "阿姨", "alice", "李雷", "张三", "赵四", "周五"}));
    // The blank name cleans to "" and sorts first, but it gets no index letter, no run and no
    // place under "#".
    EXPECT_EQ(ChineseString::IndexArray(names), (Names{"A", "L", "Z"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names),
              (std::vector<Names>{{"阿姨", "alice"}, {"李雷"}, {"张三", "赵四", "周五"}}));
    EXPECT_EQ(ChineseString::getAllSortedPatients(names).at("Z"), (Names{"张三", "赵四", "周五"}));
    EXPECT_TRUE(ChineseString::getAllSortedPatients(names).at("#").empty());

    EXPECT_TRUE(ChineseString::SortArray({}).empty());
    // Names that clean to nothing produce no runs at all.
    EXPECT_TRUE(ChineseString::LetterSortArray({"", "《》"}).empty());
}

TEST(ChineseStringTest, SectionsAndSpecialCharacters) {
    const Names sections = ChineseString::getSections();
    ASSERT_EQ(sections.size(), 27u);
    EXPECT_EQ(sections.front(), "#");
    EXPECT_EQ(sections[1], "A");
    EXPECT_EQ(sections.back(), "Z");

    EXPECT_EQ(ChineseString::RemoveSpecialCharacter("a,b.c？d、e f~g￥h#i&j<k>l《m》n(o)p[q]r{s}t【u】v^w@x/y"), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(ChineseString::RemoveSpecialCharacter("￡¤|§¨「」『』￠￢￣*（）——+$_€张"), "张");
    // The hyphen and '!' are not special characters, so this name comes back unchanged.
    EXPECT_EQ(ChineseString::RemoveSpecialCharacter("王-小明!"), "王-小明!");
}

}  // namespace
