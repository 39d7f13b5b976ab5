#include "core/settings.h"

#include <QSettings>

namespace {
QString pick(const QSettings& store, const char* key, const char* environment) {
    const QByteArray fromEnvironment = qgetenv(environment);
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return store.value(QLatin1String(key)).toString();
}
} // namespace

AppSettings AppSettings::load() {
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("PartyFranchise"),
                          QStringLiteral("settings"));
    AppSettings settings;
    settings.baseUrl = pick(store, "backend/baseUrl", "PARTY_BASE_URL");
    settings.smtpHost = pick(store, "smtp/host", "PARTY_SMTP_HOST");
    settings.smtpUser = pick(store, "smtp/user", "PARTY_SMTP_USER");
    settings.smtpPassword = pick(store, "smtp/password", "PARTY_SMTP_PASSWORD");
    settings.smtpSender = pick(store, "smtp/sender", "PARTY_SMTP_SENDER");
    return settings;
}
