#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// The purchase categories and their minimum bill amounts, shared by both ways of selling.
namespace sales {

struct PurchaseCategory {
    QString name; // in English: the value sent as "buying_item" and matched against scans
    double minimum;

    // The name as shown, in the reader's language.
    QString text() const { return QCoreApplication::translate("Sales", name.toUtf8().constData()); }
};

inline const QList<PurchaseCategory>& purchaseCategories() {
    static const QList<PurchaseCategory> categories = {
        {QStringLiteral(QT_TRANSLATE_NOOP("Sales", "General")), 2000},
        {QStringLiteral(QT_TRANSLATE_NOOP("Sales", "Silver")), 5000},
        {QStringLiteral(QT_TRANSLATE_NOOP("Sales", "Gold")), 20000},
        {QStringLiteral(QT_TRANSLATE_NOOP("Sales", "Diamond")), 20000},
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
