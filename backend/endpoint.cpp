/*
 * Turns the raw fields of a request into checked values and builds the common answers. Input::text
 * is the base of the readers: required trims its result, and id and amount build on required, so a
 * missing field ends in a Refusal there. count reads text directly, because its field may be
 * absent. The free parsers report bad input by returning nothing and leave the refusal to their
 * caller.
 */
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
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12abc". It also reads "inf" and "nan", hence the isfinite test.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Halves round away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
double money(double value) { return std::round(value * 100.0) / 100.0; }

std::optional<Date> parseDate(std::string_view s)
{
    const std::string t = trimmed(s);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return std::nullopt;
    // Yields -1 unless the whole field is a number. A sign is read too, but "-1" or "-0" falls
    // below 1 and is refused by the range checks.
    const auto number = [&](size_t from, size_t length) {
        int v = 0;
        const auto [end, ec] = std::from_chars(t.data() + from, t.data() + from + length, v);
        return ec == std::errc() && end == t.data() + from + length ? v : -1;
    };
    const Date d{number(0, 4), number(5, 2), number(8, 2)};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1)
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    // The table gives February 29 days, so only common years need the exception: 2000 keeps 29,
    // 1900 gets 28.
    const int days = d.month == 2 && !leap ? 28 : kDays[d.month - 1];
    if (d.day > days)
        return std::nullopt;
    return d;
}

std::string decimalText(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A boolean, null, array or object counts as absent. A JSON 12.0 becomes "12.0", which id then
// refuses because of the point.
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
    // A value too large for 64 bits sets ec and is refused like any other bad text.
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
    // A blank field means the same as a missing one; zero is a valid count.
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

// Needs the Db that store.run passes in, so call it inside that callback. The columns are read by
// position and must keep the order of PartyRow's fields.
PartyRow requireParty(Db& db, std::int64_t id)
{
    auto q = db.prepare("SELECT id, name, mobile, role, COALESCE(party_code, ''), status FROM parties WHERE id = ?");
    q.bindAll(id);
    if (!q.step())
        throw Refusal("Party not found");
    return {q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
}

// The pointer leads into files_, so it is good only until setFiles is called or the Input is gone.
const UploadedFile* Input::file(std::string_view field) const
{
    for (const auto& f : files_)
        if (f.field == field)
            return &f;
    return nullptr;
}

const Endpoint* Router::find(const std::string& name) const
{
    // Map nodes do not move, so the pointer survives later additions; adding the same name again
    // replaces the endpoint behind it.
    const auto it = endpoints_.find(name);
    return it == endpoints_.end() ? nullptr : &it->second;
}

} // namespace party
