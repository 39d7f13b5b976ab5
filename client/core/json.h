#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// Backend answers are kept as decoded JSON and read by key where they are shown.
// ordered_json keeps member order and tells 12 from 12.0, which the screens rely on.
using Json = nlohmann::ordered_json;

namespace json {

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
