#include "core/settings.h"

#include <QSettings>

namespace {
QString pick(const QSettings& store, const char* key, const char* environment) {
    const QByteArray fromEnvironment = qgetenv(environment);
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    // An INI file reads an unquoted "a, b" as a list of two texts.
    const QVariant stored = store.value(QLatin1String(key));
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u',');
    return stored.toString();
}

// "host:port" in the host setting wins over the port setting; a bare IPv6 address has several
// colons and is left whole.
void splitHostPort(SmtpSettings& smtp) {
    const qsizetype colon = smtp.host.lastIndexOf(u':');
    if (colon < 0 || (smtp.host.indexOf(u':') != colon && !smtp.host.startsWith(u'[')))
        return;
    bool ok = false;
    const int port = smtp.host.mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return;
    smtp.port = port;
    smtp.host.truncate(colon);
    if (smtp.host.startsWith(u'[') && smtp.host.endsWith(u']'))
        smtp.host = smtp.host.mid(1, smtp.host.size() - 2);
}
} // namespace

AppSettings AppSettings::load() {
    const QSettings store(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("PartyFranchise"),
                          QStringLiteral("settings"));
    AppSettings settings;
    settings.baseUrl = pick(store, "backend/baseUrl", "PARTY_BASE_URL");
    bool whole = false;
    const int timeout =
        pick(store, "backend/timeoutSeconds", "PARTY_TIMEOUT_SECONDS").trimmed().toInt(&whole);
    if (whole && timeout > 0)
        settings.timeoutSeconds = timeout;

    for (const QString& origin :
         pick(store, "media/allowedOrigins", "PARTY_MEDIA_ORIGINS").split(u',', Qt::SkipEmptyParts))
        if (!origin.trimmed().isEmpty())
            settings.mediaOrigins << origin.trimmed();
    const QString byServer = pick(store, "recovery/byServer", "PARTY_RECOVERY_BY_SERVER").trimmed().toLower();
    settings.recoveryByServer = byServer == QStringLiteral("1") || byServer == QStringLiteral("true");

    SmtpSettings& smtp = settings.smtp;
    smtp.host = pick(store, "smtp/host", "PARTY_SMTP_HOST").trimmed();
    bool portOk = false;
    const int port = pick(store, "smtp/port", "PARTY_SMTP_PORT").toInt(&portOk);
    if (portOk && port > 0 && port <= 65535)
        smtp.port = port;
    splitHostPort(smtp);
    smtp.user = pick(store, "smtp/user", "PARTY_SMTP_USER").trimmed();
    smtp.sender = pick(store, "smtp/sender", "PARTY_SMTP_SENDER").trimmed();
    smtp.caFile = pick(store, "smtp/caFile", "PARTY_SMTP_CA_FILE");
    // Never from the settings file: a password there would sit in clear text on disk.
    smtp.password = QString::fromUtf8(qgetenv("PARTY_SMTP_PASSWORD"));
    if (smtp.password.isEmpty())
        smtp.keychainService = QStringLiteral("party-franchise");
    return settings;
}
