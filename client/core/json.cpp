#include "core/json.h"

#include "core/format.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace json {

namespace {

// Builds the value from the parser's events. Written out rather than left to ordered_json's
// parser because that one finds each member's place by a linear scan, and its callback variant
// rescans the enclosing list after every object, both quadratic on answers that are merely long.
class Builder {
public:
    explicit Builder(Json& root)
        : m_root(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return put(value); }
    bool string(Json::string_t& value) { return put(std::move(value)); }
    bool binary(Json::binary_t& /*value*/) { return false; } // never produced by JSON text
    bool start_object(std::size_t /*size*/) { return open(Json::object()); }
    bool start_array(std::size_t /*size*/) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const Json::exception& /*error*/) {
        return false;
    }

    bool key(Json::string_t& name) {
        Open& object = m_open.back();
        // Used as the plain vector it is: ordered_json's own lookups are what scan.
        Json::object_t::Container& members = object.value->get_ref<Json::object_t&>();
        if (members.size() < indexFrom) {
            for (auto& [existing, value] : members) {
                if (existing == name) {
                    m_member = &value;
                    return true;
                }
            }
        } else {
            if (object.places.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    object.places.emplace(members[i].first, i);
            }
            const auto [place, added] = object.places.try_emplace(name, members.size());
            if (!added) {
                m_member = &members[place->second].second;
                return true;
            }
        }
        members.emplace_back(std::move(name), nullptr);
        m_member = &members.back().second;
        return true;
    }

private:
    // Objects up to this many members are searched by scanning, larger ones through an index.
    static constexpr std::size_t indexFrom = 32;

    struct Open {
        Json* value;
        std::unordered_map<std::string, std::size_t> places; // member name to position, large objects only
    };

    // Where the next value goes. A container only grows after its open child is closed, so the
    // pointers kept in m_open stay valid.
    Json* slot() {
        if (m_open.empty())
            return &m_root;
        Json& container = *m_open.back().value;
        if (container.is_array()) {
            auto& items = container.get_ref<Json::array_t&>();
            items.emplace_back();
            return &items.back();
        }
        return m_member;
    }

    // Counts one more value; false past the bound, which stops the parse.
    bool counted() { return ++m_values <= maxValues; }

    template <typename Value> bool put(Value&& value) {
        if (!counted())
            return false;
        *slot() = Json(std::forward<Value>(value));
        return true;
    }

    bool open(Json&& empty) {
        if (m_open.size() >= std::size_t(maxDepth) || !counted())
            return false;
        Json* target = slot();
        *target = std::move(empty);
        m_open.push_back({target, {}});
        return true;
    }

    bool close() {
        m_open.pop_back();
        return true;
    }

    Json& m_root;
    std::vector<Open> m_open;
    Json* m_member = nullptr;
    std::size_t m_values = 0;
};

} // namespace

std::optional<Json> parse(std::string_view text) {
    Json value;
    Builder builder(value);
    if (!Json::sax_parse(text, &builder))
        return std::nullopt;
    return value;
}

const Json& at(const Json& value, const char* key) {
    static const Json null;
    if (!value.is_object())
        return null;
    const auto it = value.find(key);
    return it == value.end() ? null : *it;
}

QString text(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return format::shortestDecimal(value.get<double>(), false);
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    default:
        return QString::fromStdString(value.dump());
    }
}

double number(const Json& value) {
    bool ok = false;
    const double parsed = text(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

bool isTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

QString textOr(const Json& object, const char* key, const QString& fallback) {
    const Json& value = at(object, key);
    return value.is_null() ? fallback : text(value);
}

} // namespace json
