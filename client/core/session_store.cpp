/*
 * Keeps string values in a per-user QSettings store. Both read and write open a fresh QSettings
 * through openStore and drop it when done, so no handle is shared between calls.
 */
#include "core/session_store.h"

#include <QSettings>

#include <memory>

namespace {
// Its own scope, apart from the program's settings, so tests isolate it through XDG_CONFIG_HOME.
std::unique_ptr<QSettings> openStore() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("PartyFranchise"), QStringLiteral("session"));
}
} // namespace

std::optional<QString> SessionStore::read(const QString& key) const {
    const QVariant value = openStore()->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

// The placeholder stands in for a missing key; a value stored as empty text is returned empty.
QString SessionStore::readOr(const QString& key, const QString& placeholder) const {
    return read(key).value_or(placeholder);
}

void SessionStore::write(const QString& key, const QString& value) {
    const auto store = openStore();
    store->setValue(key, value);
    store->sync();
}
