#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// party-backend started as its own process on a free loopback port over a temporary data folder.
class BackendProcess {
public:
    explicit BackendProcess(const QStringList& extraArguments = {QStringLiteral("--demo")});
    ~BackendProcess();

    QString baseUrl() const { return m_baseUrl; }
    QString dataFolder() const { return m_data.path(); }

    static inline const QString demoMobile = QStringLiteral("9876543210");
    static inline const QString demoPassword = QStringLiteral("demo1234");
    static inline const QString otherRoleMobile = QStringLiteral("9123456780");

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_baseUrl;
};
