/*
 * Creates throwaway certificates, starts a Python SMTP server with them and talks to it through
 * files in a temporary folder. The constructor does the work in a fixed order: authorities, server
 * certificate, process, then a wait for the reported port. Afterwards messages() and transcript()
 * read what the server wrote to the "out" folder, while setBehaviour() writes a file there for the
 * server to read. Failures during setup end the test program through qFatal, so a constructed
 * object has a port.
 */
#include "smtp_server_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Runs in the given folder, so the bare file names in the arguments resolve there. The exit status
// is checked as well as the code, because the code means nothing after a crash.
void openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("openssl %s failed: %s", qPrintable(arguments.join(u' ')),
               process.readAllStandardError().constData());
}

// A self-signed authority: <name>.key and <name>.pem.
void makeAuthority(const QString& folder, const QString& name) {
    // The -nodes option leaves the key unencrypted, so openssl does not stop to ask for a
    // passphrase.
    openssl(folder,
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=") + name, QStringLiteral("-keyout"), name + QStringLiteral(".key"),
             QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-addext"),
             QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
             QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

} // namespace

SmtpServerProcess::SmtpServerProcess(Security security, const QByteArray& certifiedNames) {
    const QString folder = m_dir.path();
    QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
    makeAuthority(folder, QStringLiteral("ca"));
    // Signs nothing here. It gives tests a valid authority that does not vouch for the server's
    // certificate.
    makeAuthority(folder, QStringLiteral("other-ca"));
    // Makes only a key and a signing request. The names a client checks come from the extensions
    // file below, not from this subject.
    openssl(folder, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                     QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                     QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                     QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                     QStringLiteral("server.csr")});
    QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly))
        qFatal("cannot write the certificate extensions");
    extensions.write("subjectAltName=" + certifiedNames +
                     "\nbasicConstraints=CA:FALSE\n"
                     "extendedKeyUsage=serverAuth\n");
    // Flushes the text to disk before openssl, a separate process, reads the file.
    extensions.close();
    openssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                     QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                     QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});

    // The login comes from the same constants that settings() hands out, so the two sides agree.
    QStringList arguments{QStringLiteral(PARTY_SMTP_SERVER_SCRIPT),
                          QStringLiteral("--out"),
                          m_dir.filePath(QStringLiteral("out")),
                          QStringLiteral("--user"),
                          user,
                          QStringLiteral("--password"),
                          password,
                          QStringLiteral("--cert"),
                          m_dir.filePath(QStringLiteral("server.pem")),
                          QStringLiteral("--key"),
                          m_dir.filePath(QStringLiteral("server.key"))};
    if (security == Security::NoStartTls)
        arguments << QStringLiteral("--no-starttls");
    // Debian's interpreter: the one that sees python3-aiosmtpd.
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(arguments);
    // Errors from the script show up in the test's own output, while standard output stays
    // readable here for the port.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000))
        qFatal("the SMTP server did not start: %s", qPrintable(m_process.errorString()));
    // Without the multiline option ^ matches only at the very start of the output, so the script
    // has to print this before anything else on standard output.
    static const QRegularExpression listening(QStringLiteral("^listening on (\\d+)"));
    QByteArray output;
    while (m_port == 0) {
        if (!m_process.waitForReadyRead(20000))
            qFatal("the SMTP server did not report its port; it said: %s", output.constData());
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            m_port = match.captured(1).toInt();
    }
}

SmtpServerProcess::~SmtpServerProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    // Collects the child after kill(). As m_process is declared after m_dir, it is destroyed
    // first, and the folder is removed after that.
    m_process.waitForFinished(2000);
}

QString SmtpServerProcess::caFile() const {
    return m_dir.filePath(QStringLiteral("ca.pem"));
}
QString SmtpServerProcess::otherCaFile() const {
    return m_dir.filePath(QStringLiteral("other-ca.pem"));
}

SmtpSettings SmtpServerProcess::settings() const {
    SmtpSettings settings;
    // The default certificate covers this address. A server made with other certifiedNames may
    // not, which lets a test provoke a name mismatch.
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = m_port;
    settings.user = user;
    settings.password = password;
    settings.sender = sender;
    settings.caFile = caFile();
    return settings;
}

QList<QJsonObject> SmtpServerProcess::messages() const {
    QList<QJsonObject> messages;
    // Files are numbered from 1 and the first one that cannot be opened ends the list: with
    // message-1 and message-2 present, n = 3 stops the loop and two messages are returned.
    for (int n = 1;; ++n) {
        QFile file(m_dir.filePath(QStringLiteral("out/message-%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        messages << QJsonDocument::fromJson(file.readAll()).object();
    }
}

QByteArray SmtpServerProcess::transcript() const {
    QFile file(m_dir.filePath(QStringLiteral("out/transcript")));
    // A missing transcript reads as empty, the same as one with no bytes in it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SmtpServerProcess::setBehaviour(const Behaviour& behaviour) {
    // Each call replaces the whole file, so fields left at their defaults undo earlier settings.
    // Refusing "AUTH" alone writes refuse "AUTH" with multiline and echo false, and leaves out
    // mechanisms, whose absence stands for both.
    QJsonObject json{{QStringLiteral("refuse"), behaviour.refuse},
                     {QStringLiteral("multiline"), behaviour.multiline},
                     {QStringLiteral("echo"), behaviour.echo}};
    if (!behaviour.mechanisms.isEmpty())
        json.insert(QStringLiteral("mechanisms"), QJsonArray::fromStringList(behaviour.mechanisms));
    // Written whole or not at all: the server reads it at every new connection.
    QSaveFile file(m_dir.filePath(QStringLiteral("out/behaviour")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) < 0 || !file.commit())
        qFatal("cannot write the SMTP server's behaviour");
}
