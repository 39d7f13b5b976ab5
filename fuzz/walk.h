#pragma once

#include "core/json.h"

#include <cstdlib>

// What the screens do with any value of a decoded answer: show it as text, read it as a number or
// a flag, look members up by name. Nesting deeper than json::maxDepth must never get this far.
inline void walkAnswer(const Json& value, int depth = 1) {
    if (depth > json::maxDepth + 1)
        std::abort();
    (void)json::text(value);
    (void)json::number(value);
    (void)json::isTrue(value);
    (void)json::textOr(value, "message", QString());
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            (void)json::at(value, name.c_str());
            walkAnswer(member, depth + 1);
        }
    } else if (value.is_array()) {
        for (const Json& item : value)
            walkAnswer(item, depth + 1);
    }
}
