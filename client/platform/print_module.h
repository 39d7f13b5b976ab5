#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtPlugin>

class QDialog;
class QWidget;

// The statement writer and the print preview, in a library of their own that is loaded on the
// first print: Qt PDF, Qt Print Support and libharu are then not mapped, relocated and initialised
// while the first page is waiting to be shown.
class PrintModule {
public:
    virtual ~PrintModule() = default;

    // The "Kivora History" statement of the wallet records as PDF bytes; empty, with `error` set,
    // when it cannot be written.
    virtual QByteArray kivoraHistoryPdf(const Json& records, QString* error) = 0;
    // The preview of a finished PDF, where it can be printed or saved; its caller opens it. Null
    // where the module was built without a preview (no Qt PDF): the system's viewer shows it then.
    virtual QDialog* printDialog(const QString& jobName, QByteArray pdf, QWidget* parent) = 0;
};

#define PartyPrintModule_iid "com.partyfranchise.PrintModule/1"
Q_DECLARE_INTERFACE(PrintModule, PartyPrintModule_iid)

namespace printmodule {

// The module, loaded on the first call: one built into the program if there is one, else the
// library beside the program or in its installed library folder. Null, with `error` set, when none
// can be loaded.
PrintModule* load(QString* error = nullptr);

// Why a library with this metadata (QPluginLoader::metaData(), read from the file without loading
// it) is not this program's print module: another interface id, or another build's; empty when it is.
QString metadataProblem(const QJsonObject& metaData);

} // namespace printmodule
