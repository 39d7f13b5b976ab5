#pragma once

#include <QString>

class QCoreApplication;

// The language of the program's own texts. English is the language they are written in, so it
// needs no file at all; any other language is a compiled translation embedded as :/i18n/party_<code>.qm.
namespace language {

inline const QString english = QStringLiteral("en");
inline const QString hindi = QStringLiteral("hi");

// PARTY_LANGUAGE, else the setting ui/language, else English. A code without a translation counts
// as English, so a mistyped setting never leaves the window half translated.
QString chosen();

// Writes ui/language; the running program keeps its language until the next start.
void save(const QString& code);

// Loads the program's translation for `code` and, where the system has them, Qt's own (standard
// buttons, file and print dialogs) into `app`. English loads nothing. False when the program's own
// translation is missing.
bool install(QCoreApplication& app, const QString& code);

} // namespace language
