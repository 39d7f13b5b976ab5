#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way into the stores the program keeps values in. There are two, each opened in the
// platform's default format (the registry on Windows, a .conf file under ~/.config on Linux) under
// the organisation "PartyFranchise", so that a test program can point both at files of its own:
// - "settings": what the installer or the user chose (backend, mail server, language, window place,
//   last folder);
// - "session": who is logged in, apart so that it can be kept to its owner and isolated alone.
// Secrets never go into either: the SMTP password comes from the environment or the credential store.
enum class SettingsScope { Settings, Session };

// Where a value is kept, and by its type how it is read back.
template <typename T> struct SettingKey {
    SettingsScope scope;
    QString name;
};

namespace settingsStore {

// What the store holds under the key; nothing when it holds nothing. A text that an INI file reads
// as a list ("a, b") comes back as it was written, joined by commas.
std::optional<QString> read(const SettingKey<QString>& key);
std::optional<QByteArray> read(const SettingKey<QByteArray>& key);
// Written at once: the session store's file is first made its owner's alone.
void write(const SettingKey<QString>& key, const QString& value);
void write(const SettingKey<QByteArray>& key, const QByteArray& value);

// Whether the store can be written, for the start-up check.
bool writable(SettingsScope scope);

} // namespace settingsStore

// Every value the program keeps, by store and key.
namespace settingKeys {
inline const SettingKey<QString> baseUrl{SettingsScope::Settings, QStringLiteral("backend/baseUrl")};
inline const SettingKey<QString> timeoutSeconds{SettingsScope::Settings,
                                                QStringLiteral("backend/timeoutSeconds")};
inline const SettingKey<QString> mediaOrigins{SettingsScope::Settings,
                                              QStringLiteral("media/allowedOrigins")};
inline const SettingKey<QString> recoveryByServer{SettingsScope::Settings,
                                                  QStringLiteral("recovery/byServer")};
inline const SettingKey<QString> smtpHost{SettingsScope::Settings, QStringLiteral("smtp/host")};
inline const SettingKey<QString> smtpPort{SettingsScope::Settings, QStringLiteral("smtp/port")};
inline const SettingKey<QString> smtpUser{SettingsScope::Settings, QStringLiteral("smtp/user")};
inline const SettingKey<QString> smtpSender{SettingsScope::Settings, QStringLiteral("smtp/sender")};
inline const SettingKey<QString> smtpCaFile{SettingsScope::Settings, QStringLiteral("smtp/caFile")};
inline const SettingKey<QString> language{SettingsScope::Settings, QStringLiteral("ui/language")};
inline const SettingKey<QByteArray> windowGeometry{SettingsScope::Settings,
                                                   QStringLiteral("window/geometry")};
inline const SettingKey<QString> lastSaveFolder{SettingsScope::Settings, QStringLiteral("export/lastFolder")};

// The session store's keys are the logged-in party's identity.
inline SettingKey<QString> session(const QString& name) {
    return {SettingsScope::Session, name};
}
} // namespace settingKeys
