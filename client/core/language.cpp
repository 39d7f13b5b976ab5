#include "core/language.h"

#include "core/settings_store.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace language {

namespace {
bool known(const QString& code) {
    return code == english || code == hindi;
}
} // namespace

QString chosen() {
    QString code = QString::fromUtf8(qgetenv("PARTY_LANGUAGE")).trimmed();
    if (code.isEmpty())
        code = settingsStore::read(settingKeys::language).value_or(QString()).trimmed();
    return known(code) ? code : english;
}

void save(const QString& code) {
    settingsStore::write(settingKeys::language, known(code) ? code : english);
}

bool install(QCoreApplication& app, const QString& code) {
    if (code == english || !known(code))
        return true;
    // Installing does not pass ownership, so the application, as parent, keeps the translator
    // alive and deletes it.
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
