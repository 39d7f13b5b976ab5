#pragma once

#include "core/settings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd) on a free loopback port, with a certificate authority and a server
// certificate (for 127.0.0.1 and localhost, unless told other names) made with openssl for this
// server alone. It requires
// STARTTLS and a login, unless made without STARTTLS. It keeps every byte it was sent and every
// message it accepted.
class SmtpServerProcess {
public:
    enum class Security { StartTls, NoStartTls };

    // How the server answers the connections that follow.
    struct Behaviour {
        QString refuse;         // the step refused with a 5xx: "greeting", "EHLO", "STARTTLS", "AUTH",
                                // "MAIL", "RCPT", "DATA" or "message"; empty: none
        bool multiline = false; // every reply in several lines
        QStringList mechanisms; // AUTH mechanisms offered (LOGIN, PLAIN); empty: both
        bool echo = false;      // the refusal quotes the refused command, arguments and all
    };

    // `certifiedNames`: the subject alternative names of the server's certificate.
    explicit SmtpServerProcess(Security security = Security::StartTls,
                               const QByteArray& certifiedNames = "IP:127.0.0.1,DNS:localhost");
    ~SmtpServerProcess();

    int port() const { return m_port; }
    QString caFile() const;      // the authority that signed the server's certificate
    QString otherCaFile() const; // an authority that did not

    // Settings that reach this server with the right login, its own authority and no credential store.
    SmtpSettings settings() const;

    // Accepted messages, decoded: "mailFrom", "rcptTos", "from", "fromName", "fromAddress", "to",
    // "subject", and "parts" (each with "type" and "content").
    QList<QJsonObject> messages() const;
    // Everything clients sent, decrypted after STARTTLS.
    QByteArray transcript() const;

    void setBehaviour(const Behaviour& behaviour);

    static inline const QString user = QStringLiteral("mailer@kivora.test");
    static inline const QString password = QStringLiteral("abcd efgh ijkl mnop");
    static inline const QString sender = QStringLiteral("codes@kivora.test");

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
