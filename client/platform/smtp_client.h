#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <chrono>

// One message to hand to a mail server, with everything needed to reach it.
struct SmtpMail {
    QString host;
    int port = 587;
    QString user;
    QString password;
    QString caFile;  // the authority that must have signed the server's certificate; empty: the system store
    QByteArray from; // envelope addresses, plain and already checked by the caller
    QByteArray to;
    // Header lines and body as they go on the wire after DATA; line ends may be LF or CRLF.
    // Dot-stuffing and the final "." are added here.
    QByteArray content;
};

struct SmtpTimeouts {
    std::chrono::milliseconds connect{20'000}; // until the TCP connection stands
    std::chrono::milliseconds overall{60'000}; // the whole exchange
};

// Delivers one message over SMTP on the event loop, without a thread: EHLO, STARTTLS required
// (a server that does not offer it gets no login and no message), the certificate verified against
// `caFile` or the system store and the host name, AUTH PLAIN or LOGIN (whichever the server offers),
// MAIL FROM, RCPT TO, DATA, QUIT.
//
// Answers an empty text once the server accepted the message, otherwise what went wrong: the step
// and the server's reply, never the password nor the login exchange.
QCoro::Task<QString> sendMail(SmtpMail mail, SmtpTimeouts timeouts = {});

// A UTF-8 text as quoted-printable: line breaks become CRLF, lines at most 76 characters.
QByteArray quotedPrintable(const QByteArray& text);
