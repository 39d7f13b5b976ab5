/*
 * Passes reads and writes straight to the settings store under session keys; a stored empty string
 * is returned, not replaced by the placeholder.
 */
#include "core/session_store.h"

#include "core/settings_store.h"

std::optional<QString> SessionStore::read(const QString& key) const {
    return settingsStore::read(settingKeys::session(key));
}

QString SessionStore::readOr(const QString& key, const QString& placeholder) const {
    return read(key).value_or(placeholder);
}

void SessionStore::write(const QString& key, const QString& value) {
    settingsStore::write(settingKeys::session(key), value);
}
