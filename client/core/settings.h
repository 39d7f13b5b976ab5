#pragma once

#include <QString>

// Program settings: the platform settings store, overridden by environment variables.
// The SMTP password is only ever read here, never written back by the program.
struct AppSettings {
    QString baseUrl;      // PARTY_BASE_URL
    QString smtpHost;     // PARTY_SMTP_HOST
    QString smtpUser;     // PARTY_SMTP_USER
    QString smtpPassword; // PARTY_SMTP_PASSWORD
    QString smtpSender;   // PARTY_SMTP_SENDER

    static AppSettings load();
};
