/*
 * Finds the bill category for a piece of text in a fixed table, whose string views point at
 * literals, so the returned copies stay valid for the whole run.
 */
#include "categories.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace party {

namespace {

constexpr std::array<Category, 4> kCategories{{
    {"General", "general", 2000},
    {"Silver", "silver", 5000},
    {"Gold", "gold", 20000},
    {"Diamond", "diamond", 20000},
}};

std::string_view trim(std::string_view s)
{
    // The cast matters: std::isspace is undefined for negative char values, which bytes above 127
    // can be.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::span<const Category> categories() { return kCategories; }

std::optional<Category> categoryOf(std::string_view buyingItem)
{
    const auto item = trim(buyingItem);
    for (const auto& c : kCategories)
        if (equalsIgnoringCase(item, c.name))
            return c;
    return std::nullopt;
}

// The match is exact, unlike categoryOf: "gold" is found, while "Gold" or "gold " gives nothing.
std::optional<Category> categoryByKey(std::string_view key)
{
    for (const auto& c : kCategories)
        if (c.key == key)
            return c;
    return std::nullopt;
}

} // namespace party
