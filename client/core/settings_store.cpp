#include "core/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

std::unique_ptr<QSettings> open(SettingsScope scope) {
    return std::make_unique<QSettings>(
        QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("PartyFranchise"),
        scope == SettingsScope::Session ? QStringLiteral("session") : QStringLiteral("settings"));
}

// Who is logged in is nobody else's business on a shared computer: the session store's file is its
// owner's alone. It is made so before the first write, because QSettings writes a temporary file
// that takes the permissions of the file it replaces (0644 for a new one) and renames it over the
// old; a file left 0644 by an earlier version is narrowed before it is written again. On Windows the
// registry key is under the user's own hive and nothing is needed.
void keepOwnerOnly(const QSettings& store) {
#ifdef Q_OS_WIN
    Q_UNUSED(store);
#else
    const QString path = store.fileName();
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    } else if (file.permissions() & others) {
        file.setPermissions(ownerOnly);
    }
#endif
}

std::optional<QVariant> stored(SettingsScope scope, const QString& name) {
    const QVariant value = open(scope)->value(name);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

void store(SettingsScope scope, const QString& name, const QVariant& value) {
    const auto settings = open(scope);
    if (scope == SettingsScope::Session)
        keepOwnerOnly(*settings);
    settings->setValue(name, value);
    settings->sync();
}

} // namespace

namespace settingsStore {

std::optional<QString> read(const SettingKey<QString>& key) {
    const std::optional<QVariant> value = stored(key.scope, key.name);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::QStringList)
        return value->toStringList().join(u',');
    return value->toString();
}

std::optional<QByteArray> read(const SettingKey<QByteArray>& key) {
    const std::optional<QVariant> value = stored(key.scope, key.name);
    if (!value)
        return std::nullopt;
    return value->toByteArray();
}

void write(const SettingKey<QString>& key, const QString& value) {
    store(key.scope, key.name, value);
}

void write(const SettingKey<QByteArray>& key, const QByteArray& value) {
    store(key.scope, key.name, value);
}

bool writable(SettingsScope scope) {
    const auto settings = open(scope);
    return settings->status() == QSettings::NoError && settings->isWritable();
}

} // namespace settingsStore
