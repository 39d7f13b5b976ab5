#pragma once

#include "platform/print_module.h"

#include <QObject>

// The print module's entry, found by the program through Qt's plugin loader.
class PrintPlugin : public QObject, public PrintModule {
    Q_OBJECT
    // print_module.json names the build of the program this module belongs to.
    Q_PLUGIN_METADATA(IID PartyPrintModule_iid FILE "print_module.json")
    Q_INTERFACES(PrintModule)
public:
    QByteArray kivoraHistoryPdf(const Json& records, QString* error) override;
    QDialog* printDialog(const QString& jobName, QByteArray pdf, QWidget* parent) override;
};
