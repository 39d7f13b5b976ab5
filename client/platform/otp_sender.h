#pragma once

#include "core/settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class Clock;

// The e-mailed one-time code of the password recovery. One per running application, reached
// through `AppContext::otpSender()`.
//
//   if (co_await sender.sendOtp(email))   // false: show "Failed to send OTP"
//       ...;
//   if (sender.verifyOtp(typedCode))      // false: show "Invalid or expired OTP"
//       ...;
//
// `sendOtp` draws a new six-digit code, which at once replaces the previous one (even when this
// send then fails), and mails it over SMTP with STARTTLS required, password login and the server's
// certificate verified. The exchange runs on the event loop (see smtp_client.h); the window never
// waits for it. It answers true once the server has accepted the message, false on any failure; with the
// host, the user or the password unset it answers false at once without contacting anybody. An address that
// is not plain ASCII, or holds anything that could end a header line or add a recipient, is refused.
//
// A code verifies for five minutes after its message was accepted, timed on the Clock's monotonic
// clock (setting the computer's clock changes nothing), and only until the next send. `verifyOtp` trims the
// typed text and compares it exactly.
//
// The code and the password are never logged. Screens await `sendOtp` like any request: guard with
// a QPointer, the sender itself outlives every screen.
class OtpSender : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 validityMs = 300'000;
    static inline const QString senderName = QStringLiteral("Kivora Party");

    OtpSender(SmtpSettings settings, const Clock& clock, QObject* parent = nullptr);
    ~OtpSender() override;

    QCoro::Task<bool> sendOtp(QString email);
    bool verifyOtp(const QString& typed) const;
    // True while a code has been mailed and has neither expired nor been superseded.
    bool hasCode() const;

    // Where reloadSettings() reads the configuration (the program's: the settings store and the
    // environment), so a changed mail server needs no restart.
    void setSettingsSource(std::function<SmtpSettings()> source) { m_source = std::move(source); }
    // Reads the configuration again from the source, when there is one; the recovery screen calls it
    // each time it opens.
    void reloadSettings();
    // Uses these settings from now on, without a source to read them again (tests: their server).
    void setSettings(SmtpSettings settings);
    const SmtpSettings& settings() const { return m_settings; }
    void setClock(const Clock& clock) { m_clock = &clock; }

private:
    QCoro::Task<QString> password() const;

    SmtpSettings m_settings;
    std::function<SmtpSettings()> m_source;
    const Clock* m_clock;
    QString m_code;                       // the current code, even while its message is on the way
    std::optional<qint64> m_acceptedAtMs; // when the server took the message carrying m_code (monotonic)
    quint64 m_generation = 0;             // one per send, so a late answer never revives an old code
};
