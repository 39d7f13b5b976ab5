#include "endpoint.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace party {

std::string trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

std::optional<double> parseDecimal(std::string_view s)
{
    const std::string t = trimmed(s);
    if (t.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double money(double value) { return std::round(value * 100.0) / 100.0; }

std::optional<std::string> Input::text(std::string_view key) const
{
    const auto it = fields_.find(key);
    if (it == fields_.end())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer() || it->is_number_unsigned() || it->is_number_float())
        return it->dump();
    return std::nullopt;
}

std::string Input::required(std::string_view key) const
{
    const auto value = text(key);
    std::string t = value ? trimmed(*value) : std::string();
    if (t.empty())
        throw Refusal(std::string(key) + " is required");
    return t;
}

std::int64_t Input::id(std::string_view key) const
{
    const std::string t = required(key);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || value <= 0)
        throw Refusal("Invalid " + std::string(key));
    return value;
}

double Input::amount(std::string_view key) const
{
    const auto value = parseDecimal(required(key));
    if (!value || *value <= 0 || *value > 1e12)
        throw Refusal("Invalid " + std::string(key));
    return *value;
}

std::optional<std::int64_t> Input::count(std::string_view key) const
{
    const auto value = text(key);
    if (!value || trimmed(*value).empty())
        return std::nullopt;
    const std::string t = trimmed(*value);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < 0)
        throw Refusal("Invalid " + std::string(key));
    return n;
}

Json success() { return Json{{"success", true}}; }

Json refusal(std::string_view message) { return Json{{"success", false}, {"message", message}}; }

PartyRow requireParty(Db& db, std::int64_t id)
{
    auto q = db.prepare("SELECT id, name, mobile, role, COALESCE(party_code, ''), status FROM parties WHERE id = ?");
    q.bindAll(id);
    if (!q.step())
        throw Refusal("Party not found");
    return {q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

const Handler* Router::find(const std::string& name) const
{
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

} // namespace party
