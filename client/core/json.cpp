#include "core/json.h"

#include "core/format.h"

#include <cmath>

namespace json {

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

bool isTrue(const Json& value) { return value.is_boolean() && value.get<bool>(); }

QString textOr(const Json& object, const char* key, const QString& fallback) {
    const Json& value = at(object, key);
    return value.is_null() ? fallback : text(value);
}

} // namespace json
