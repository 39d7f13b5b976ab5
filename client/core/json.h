#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

// Backend answers are kept as decoded JSON and read by key where they are shown.
// ordered_json keeps member order and tells 12 from 12.0, which the screens rely on.
using Json = nlohmann::ordered_json;

namespace json {

// Deepest nesting an answer or a scan may have. Showing, copying and printing a value recurse
// once per level, so an answer nested 200,000 deep would overflow the stack; real ones stay under 10.
inline constexpr int maxDepth = 64;

// Most values (numbers, texts, lists, objects, each member's value counted) an answer or a scan may
// hold. Every value takes a slot of its own, and each list or object also a block on the heap, so
// 32 MB of empty lists would otherwise become over 600 MiB. The largest real answer, a scheme's
// 100,000 customers, holds under a million.
inline constexpr std::size_t maxValues = 2'000'000;

// Reads JSON text; nothing when the text is not JSON, nests deeper than `maxDepth` or holds more
// than `maxValues` values.
// Members are placed in time linear in their number (ordered_json's own parser scans the object
// once per member, so a 300,000-member object takes minutes); a repeated name keeps its first
// place and its last value, as ordered_json does.
std::optional<Json> parse(std::string_view text);

// The member `key` of an object, or null for anything else (missing key, not an object).
const Json& at(const Json& value, const char* key);

// Text of a value the way the screens show it: strings as they are, whole numbers with their
// digits, other numbers in their shortest round-trip form (1500.50 gives 1500.5), booleans as
// true/false, null as empty text, objects and lists as compact JSON.
QString text(const Json& value);

// Lenient number: the value's text parsed as a decimal; missing or unparseable gives 0.
double number(const Json& value);

// Only the JSON boolean true is success.
bool isTrue(const Json& value);

// A text member for display, or `fallback` when it is missing or null.
QString textOr(const Json& object, const char* key, const QString& fallback);

} // namespace json
