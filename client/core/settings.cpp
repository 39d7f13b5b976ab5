/*
 * Builds the program's settings in one pass, taking a value from its environment variable first
 * and from the settings store otherwise. load() fetches through pick(), then parses and
 * range-checks the numbers, keeping the struct's default when one does not pass. splitHostPort()
 * must run after both host and port are filled in, since it may overwrite the port and shorten the
 * host.
 */
#include "core/settings.h"

#include "core/settings_store.h"

namespace {
QString pick(const SettingKey<QString>& key, const char* environment) {
    const QByteArray fromEnvironment = qgetenv(environment);
    // A variable set to nothing counts as unset, so it cannot blank out a stored value.
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return settingsStore::read(key).value_or(QString());
}

// "host:port" in the host setting wins over the port setting; a bare IPv6 address has several
// colons and is left whole.
void splitHostPort(SmtpSettings& smtp) {
    const qsizetype colon = smtp.host.lastIndexOf(u':');
    if (colon < 0 || (smtp.host.indexOf(u':') != colon && !smtp.host.startsWith(u'[')))
        return;
    bool ok = false;
    const int port = QStringView(smtp.host).mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return;
    smtp.port = port;
    // The port goes first so that a closing bracket becomes the last character: "[::1]:465" turns
    // into "[::1]", then "::1".
    smtp.host.truncate(colon);
    if (smtp.host.startsWith(u'[') && smtp.host.endsWith(u']'))
        smtp.host = smtp.host.mid(1, smtp.host.size() - 2);
}
} // namespace

AppSettings AppSettings::load() {
    AppSettings settings;
    settings.baseUrl = pick(settingKeys::baseUrl, "PARTY_BASE_URL");
    bool whole = false;
    const int timeout = pick(settingKeys::timeoutSeconds, "PARTY_TIMEOUT_SECONDS").trimmed().toInt(&whole);
    // "30s" fails to parse and "0" is not positive; both leave 60.
    if (whole && timeout > 0)
        settings.timeoutSeconds = timeout;

    for (const QString& origin :
         pick(settingKeys::mediaOrigins, "PARTY_MEDIA_ORIGINS").split(u',', Qt::SkipEmptyParts))
        if (!origin.trimmed().isEmpty())
            settings.mediaOrigins << origin.trimmed();
    const QString byServer =
        pick(settingKeys::recoveryByServer, "PARTY_RECOVERY_BY_SERVER").trimmed().toLower();
    settings.recoveryByServer = byServer == QStringLiteral("1") || byServer == QStringLiteral("true");

    SmtpSettings& smtp = settings.smtp;
    smtp.host = pick(settingKeys::smtpHost, "PARTY_SMTP_HOST").trimmed();
    bool portOk = false;
    const int port = pick(settingKeys::smtpPort, "PARTY_SMTP_PORT").toInt(&portOk);
    if (portOk && port > 0 && port <= 65535)
        smtp.port = port;
    splitHostPort(smtp);
    smtp.user = pick(settingKeys::smtpUser, "PARTY_SMTP_USER").trimmed();
    smtp.sender = pick(settingKeys::smtpSender, "PARTY_SMTP_SENDER").trimmed();
    smtp.caFile = pick(settingKeys::smtpCaFile, "PARTY_SMTP_CA_FILE");
    // Never from the settings file: a password there would sit in clear text on disk.
    smtp.password = QString::fromUtf8(qgetenv("PARTY_SMTP_PASSWORD"));
    // The credential store is named only when the environment gave no password.
    if (smtp.password.isEmpty())
        smtp.keychainService = QStringLiteral("party-franchise");
    return settings;
}
