#pragma once
// The key rule that fills every record from a reply dictionary.
//
// A record lists its fields once, in a static table returned by `static std::span<const
// zt::RecordField<R>> fields()`. fillByKey() then applies the rule to any such record:
//   - a key the record declares (exact, case-sensitive name) sets that field; other keys are ignored;
//   - a text field takes a string as is, a number as its shortest decimal text (7 -> "7",
//     0.1 -> "0.1", 3.0 -> "3"), a boolean as "1"/"0"; null, a list or an object leave it without text;
//   - a list field takes the reply's list; anything else gives an empty list, so screens always
//     see a list;
//   - a dictionary field takes the reply's object; anything else leaves it null;
//   - a converted field (rows that become records) is built by its own function;
//   - a reply that is not an object fills nothing. Nothing here throws.

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zt {

using Text = std::optional<std::string>;

template <class R>
struct RecordField {
    enum class Kind { Text, List, Object, Converted };
    std::string_view name;
    Kind kind;
    Text R::*text = nullptr;
    nlohmann::json R::*value = nullptr;
    void (*convert)(R&, const nlohmann::json&) = nullptr;
};

template <class R>
constexpr RecordField<R> textField(std::string_view name, Text R::*member) {
    return {name, RecordField<R>::Kind::Text, member, nullptr, nullptr};
}
template <class R>
constexpr RecordField<R> listField(std::string_view name, nlohmann::json R::*member) {
    return {name, RecordField<R>::Kind::List, nullptr, member, nullptr};
}
template <class R>
constexpr RecordField<R> objectField(std::string_view name, nlohmann::json R::*member) {
    return {name, RecordField<R>::Kind::Object, nullptr, member, nullptr};
}
template <class R>
constexpr RecordField<R> convertedField(std::string_view name, void (*convert)(R&, const nlohmann::json&)) {
    return {name, RecordField<R>::Kind::Converted, nullptr, nullptr, convert};
}

// The text a scalar reply value stands for; no text for null, lists and objects.
Text textFromJson(const nlohmann::json& value);

namespace detail {

// The rule for one dictionary. A dictionary handed over as an rvalue gives up its lists and objects
// to the record instead of having them copied (a list reply is mostly its rows); a record declares
// each key once, so nothing is taken twice.
template <class R, class Json>
void fillByKeyFrom(R& record, Json&& dictionary) {
    if (!dictionary.is_object()) return;
    constexpr bool take = !std::is_lvalue_reference_v<Json>;
    for (const RecordField<R>& field : R::fields()) {
        const auto it = dictionary.find(field.name);
        if (it == dictionary.end()) continue;
        switch (field.kind) {
        case RecordField<R>::Kind::Text: record.*field.text = textFromJson(*it); break;
        case RecordField<R>::Kind::List:
            if (!it->is_array()) {
                record.*field.value = nlohmann::json::array();
            } else if constexpr (take) {
                record.*field.value = std::move(*it);
            } else {
                record.*field.value = *it;
            }
            break;
        case RecordField<R>::Kind::Object:
            if (!it->is_object()) {
                record.*field.value = nlohmann::json();
            } else if constexpr (take) {
                record.*field.value = std::move(*it);
            } else {
                record.*field.value = *it;
            }
            break;
        case RecordField<R>::Kind::Converted: field.convert(record, std::as_const(*it)); break;
        }
    }
}

}  // namespace detail

template <class R>
void fillByKey(R& record, const nlohmann::json& dictionary) {
    detail::fillByKeyFrom(record, dictionary);
}

// The same rule; the values the record takes are moved out of the dictionary.
template <class R>
void fillByKey(R& record, nlohmann::json&& dictionary) {
    detail::fillByKeyFrom(record, std::move(dictionary));
}

// One record per element of a reply list, in order; an element that is not an object gives an
// empty record, and a value that is not a list gives no rows.
template <class Row>
std::vector<Row> recordsFromList(const nlohmann::json& list) {
    std::vector<Row> rows;
    if (!list.is_array()) return rows;
    rows.reserve(list.size());
    for (const auto& element : list) {
        Row row;
        fillByKey(row, element);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Replies nest no deeper than this (the outermost object or list counts as 1). Copying or printing
// a value recurses once per level, so a deeper reply could overflow the stack.
inline constexpr std::size_t maxReplyDepth = 64;

// Parses a reply text without throwing; a text that is not JSON, or that nests deeper than
// maxReplyDepth, gives a discarded value, which fills nothing.
nlohmann::json parseReply(std::string_view text);

}  // namespace zt
