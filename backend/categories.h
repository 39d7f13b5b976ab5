#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace party {

struct Category {
    std::string_view name; // as written in the scheme: "General", "Silver", ...
    std::string_view key;  // lower case, as stored in commission_settings
    double minimumBill;
};

std::span<const Category> categories();

// The category a buying item names, ignoring letter case and surrounding
// blanks; items that name none have no minimum and earn no points.
std::optional<Category> categoryOf(std::string_view buyingItem);
std::optional<Category> categoryByKey(std::string_view key);

} // namespace party
