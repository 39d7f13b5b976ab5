#pragma once

#include <QString>

#include <QCoroTask>

// Secrets the platform's credential store keeps for the program (the Windows Credential Manager,
// the Secret Service on Linux). The program only reads them; the installer or the user puts them
// there, and no settings file ever holds one.
namespace credentialStore {

// The secret under `service` and `key`; empty text when there is none or no store answers (a bare
// CI machine has none), which is worth no log line beyond what then fails.
QCoro::Task<QString> read(QString service, QString key);

} // namespace credentialStore
