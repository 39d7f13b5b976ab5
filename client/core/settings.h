#pragma once

#include <QString>
#include <QStringList>

// How the e-mailed one-time codes reach the mail server: port 587, STARTTLS required, password
// login, the server's certificate verified.
struct SmtpSettings {
    QString host;     // PARTY_SMTP_HOST; "host:port" is accepted too
    int port = 587;   // PARTY_SMTP_PORT
    QString user;     // PARTY_SMTP_USER
    QString password; // PARTY_SMTP_PASSWORD; only ever from the environment, never a settings file
    QString sender;   // PARTY_SMTP_SENDER; the user when unset
    QString caFile; // PARTY_SMTP_CA_FILE: the authority of a private mail server; the system store otherwise
    // Credential store service asked for the password (key "smtp") when none is given above;
    // empty: no lookup.
    QString keychainService;

    QString senderAddress() const { return sender.isEmpty() ? user : sender; }
};

// Program settings: the platform settings store, overridden by environment variables.
// The SMTP password is only ever read, from the environment or the credential store, never written.
struct AppSettings {
    QString baseUrl; // PARTY_BASE_URL
    SmtpSettings smtp;

    // PARTY_TIMEOUT_SECONDS: a request with no byte sent or received for this long fails.
    int timeoutSeconds = 60;

    // PARTY_MEDIA_ORIGINS ("media/allowedOrigins"): origins besides the backend's own, comma-separated,
    // that pictures may be fetched from.
    QStringList mediaOrigins;

    // PARTY_RECOVERY_BY_SERVER ("recovery/byServer", 1 or true): the backend mails and checks the
    // recovery code and answers a correct one with a reset ticket; off, the code is mailed from here.
    bool recoveryByServer = false;

    static AppSettings load();
};
