#pragma once

#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// The purchase categories and their minimum bill amounts, shared by both ways of selling.
namespace sales {

struct PurchaseCategory {
    QString name;
    double minimum;
};

inline const QList<PurchaseCategory>& purchaseCategories() {
    static const QList<PurchaseCategory> categories = {
        {QStringLiteral("General"), 2000},
        {QStringLiteral("Silver"), 5000},
        {QStringLiteral("Gold"), 20000},
        {QStringLiteral("Diamond"), 20000},
    };
    return categories;
}

// The category a buying item names (trimmed, ignoring letter case), if any.
inline std::optional<PurchaseCategory> categoryOf(const QString& item) {
    const QString trimmed = item.trimmed();
    for (const PurchaseCategory& category : purchaseCategories())
        if (trimmed.compare(category.name, Qt::CaseInsensitive) == 0)
            return category;
    return std::nullopt;
}

// A typed amount read as a number. "nan" and "inf" are refused: they would slip past every
// minimum and equality check.
inline std::optional<double> parseAmount(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace sales
