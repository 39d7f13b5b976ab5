// A library that passes for the print module at first sight: the right interface id, another build's
// id in its metadata, and a static initialiser that leaves a file behind, so a test can tell whether
// any of its code ran when the program looked at it.
#include "platform/print_module.h"

#include <QFile>
#include <QObject>

namespace {
const bool marked = [] {
    QFile mark(qEnvironmentVariable("PARTY_WRONG_MODULE_MARK"));
    if (!mark.fileName().isEmpty() && mark.open(QIODevice::WriteOnly))
        mark.write("the wrong print module ran\n");
    return true;
}();
} // namespace

class WrongPrintPlugin : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PartyPrintModule_iid FILE "wrong_print_module.json")
    Q_INTERFACES(PrintModule)
public:
    QByteArray kivoraHistoryPdf(const Json& /*records*/, QString* error) override {
        *error = QStringLiteral("the wrong print module");
        return {};
    }
    QDialog* printDialog(const QString& /*jobName*/, QByteArray /*pdf*/, QWidget* /*parent*/) override {
        return nullptr;
    }
};

#include "wrong_print_module.moc"
