/*
 * Runs a backend process for as long as its object lives: the constructor blocks until the child
 * prints its address, which baseUrl() then returns, and the destructor ends the child.
 */
#include "backend_process.h"

#include <QRegularExpression>
#include <QTest>

BackendProcess::BackendProcess(const QStringList& extraArguments) {
    m_process.setProgram(QStringLiteral(PARTY_BACKEND_BIN));
    m_process.setArguments(
        QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_data.path()} +
        extraArguments);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        qFatal("party-backend did not start: %s", qPrintable(m_process.errorString()));
    static const QRegularExpression listening(QStringLiteral("^listening on (\\S+)"));
    QByteArray output;
    // Lines printed ahead of the address are passed over. The 20 seconds apply to each wait for
    // output, not to the whole start.
    while (m_baseUrl.isEmpty()) {
        if (!m_process.waitForReadyRead(20000))
            qFatal("party-backend did not report its port; it said: %s", output.constData());
        output += m_process.readAllStandardOutput();
        for (const QByteArray& line : output.split('\n')) {
            const auto match = listening.match(QString::fromUtf8(line));
            if (match.hasMatch())
                m_baseUrl = match.captured(1);
        }
    }
}

BackendProcess::~BackendProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Gives a killed child time to end before m_data removes its folder.
    m_process.waitForFinished(2000);
}
