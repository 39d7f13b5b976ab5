#include "core/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace language {

namespace {
const QString settingKey = QStringLiteral("ui/language");

QSettings store() {
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("PartyFranchise"),
                     QStringLiteral("settings"));
}

bool known(const QString& code) {
    return code == english || code == hindi;
}
} // namespace

QString chosen() {
    QString code = QString::fromUtf8(qgetenv("PARTY_LANGUAGE")).trimmed();
    if (code.isEmpty())
        code = store().value(settingKey).toString().trimmed();
    return known(code) ? code : english;
}

void save(const QString& code) {
    store().setValue(settingKey, known(code) ? code : english);
}

bool install(QCoreApplication& app, const QString& code) {
    if (code == english || !known(code))
        return true;
    auto* own = new QTranslator(&app);
    if (!own->load(QStringLiteral(":/i18n/party_") + code + QStringLiteral(".qm"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // Qt ships no translation for some languages (Hindi among them in Qt 6.4): its dialogs then
    // stay English, and nothing else is lost.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}

} // namespace language
