#include "net/KeyRule.h"

#include <simdjson.h>

#include <charconv>
#include <utility>
#include <vector>

namespace zt {

Text textFromJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string: return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: {
        // Shortest text that reads back as the same double; integral values print without a
        // fraction, as the gateway's clients have always shown them.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
        return std::string(buffer, result.ptr);
    }
    case nlohmann::json::value_t::boolean: return std::string(value.get<bool>() ? "1" : "0");
    default: return std::nullopt;
    }
}

namespace {

using nlohmann::json;

// Builds the value as the library's own parser does, and stops the parse at the first container
// that would go deeper than the limit. The library parses without recursion; only what is done
// with a deep value afterwards recurses.
class BoundedBuilder {
public:
    BoundedBuilder(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(json::number_integer_t value) { return put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
    // Copied, as the library's own parser does: the lexer's buffer keeps its capacity for the next text.
    bool string(json::string_t& value) { return put(std::as_const(value)); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool key(json::string_t& name) {
        member_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Places a value where the parse stands: the root, the next element, or the member just named.
    template <class Value>
    json* place(Value&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *member_ = json(std::forward<Value>(value));
        return member_;
    }

    template <class Value>
    bool put(Value&& value) {
        place(std::forward<Value>(value));
        return true;
    }

    bool open(json::value_t type) {
        if (open_.size() >= maxDepth_) return false;
        open_.push_back(place(type));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::size_t maxDepth_;
    std::vector<json*> open_;
    json* member_ = nullptr;
};

// A reply up to this size is parsed by the thread's kept parser, which keeps its buffers for the
// next one; a larger one gets a parser of its own, so that no thread holds on to megabytes.
constexpr std::size_t kKeptParserBytes = 256u << 10;

// simdjson's value copied into the library's, as the library's own parser would have built it (a
// number without a sign is unsigned; a repeated key keeps its last value); false past the depth.
bool copyValue(json& out, simdjson::dom::element element, std::size_t depth) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::OBJECT: {
            if (depth > maxReplyDepth) return false;
            simdjson::dom::object object;
            if (element.get(object) != simdjson::SUCCESS) return false;
            out = json::object();
            auto& members = out.get_ref<json::object_t&>();
            for (const auto field : object) {
                if (!copyValue(members[std::string(field.key)], field.value, depth + 1)) return false;
            }
            return true;
        }
        case Type::ARRAY: {
            if (depth > maxReplyDepth) return false;
            simdjson::dom::array array;
            if (element.get(array) != simdjson::SUCCESS) return false;
            out = json::array();
            auto& elements = out.get_ref<json::array_t&>();
            elements.reserve(array.size());
            for (const auto item : array) {
                if (!copyValue(elements.emplace_back(), item, depth + 1)) return false;
            }
            return true;
        }
        case Type::STRING: out = std::string(element.get_string().value_unsafe()); return true;
        case Type::INT64: {
            const std::int64_t number = element.get_int64().value_unsafe();
            if (number >= 0) {
                out = static_cast<std::uint64_t>(number);
            } else {
                out = number;
            }
            return true;
        }
        case Type::UINT64: out = element.get_uint64().value_unsafe(); return true;
        case Type::DOUBLE: out = element.get_double().value_unsafe(); return true;
        case Type::BOOL: out = element.get_bool().value_unsafe(); return true;
        case Type::NULL_VALUE: out = nullptr; return true;
    }
    return false;
}

// The fast path: several times the speed of the library's parser on a gateway reply, which counts
// in every round trip. False for anything it refuses, which then gets the library's verdict.
bool parseFast(std::string_view text, json& out) {
    thread_local simdjson::dom::parser kept;
    simdjson::dom::parser own;
    simdjson::dom::parser& parser = text.size() <= kKeptParserBytes ? kept : own;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return false;
    return copyValue(out, root, 1);
}

}  // namespace

nlohmann::json parseReply(std::string_view text) {
    json value;
    if (parseFast(text, value)) return value;
    // Not JSON, too deep, or what simdjson does not take (an integer beyond 64 bits, say): the
    // library's own parser decides.
    value = json();
    BoundedBuilder builder(value, maxReplyDepth);
    const bool complete = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                          /*strict=*/true, /*ignore_comments=*/false);
    if (!complete) return json(json::value_t::discarded);
    return value;
}

}  // namespace zt
