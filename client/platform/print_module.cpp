#include "platform/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace printmodule {

namespace {

// Only where the program itself is installed: never the working folder or a path from outside, so
// no other library can pass for the module.
QStringList candidates() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList paths{programFolder.filePath(QStringLiteral(PARTY_PRINT_MODULE_FILE)),
                      programFolder.filePath(QStringLiteral(PARTY_PRINT_MODULE_INSTALLED))};
    // One and the same where the module is installed beside the program (Windows): tried once.
    paths.removeDuplicates();
    return paths;
}

} // namespace

QString metadataProblem(const QJsonObject& metaData) {
    const QString interface = metaData.value(QStringLiteral("IID")).toString();
    if (interface != QLatin1String(PartyPrintModule_iid))
        return QStringLiteral("its interface is %1, not %2")
            .arg(interface.isEmpty() ? QStringLiteral("none") : interface,
                 QStringLiteral(PartyPrintModule_iid));
    const QString build =
        metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("build")).toString();
    if (build != QLatin1String(PARTY_BUILD_ID))
        return QStringLiteral("it was built for %1, not for this program (%2)")
            .arg(build.isEmpty() ? QStringLiteral("another program") : build, QStringLiteral(PARTY_BUILD_ID));
    return {};
}

namespace {

PrintModule* loadOnce(QString& problem) {
    for (QObject* instance : QPluginLoader::staticInstances()) {
        if (auto* module = qobject_cast<PrintModule*>(instance))
            return module;
    }
    QStringList problems;
    for (const QString& path : candidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        // Read from the file without loading it: a library that is not this program's module runs
        // no line of its own, not even a static initialiser.
        if (const QString mismatch = metadataProblem(loader.metaData()); !mismatch.isEmpty()) {
            problems << path + QStringLiteral(": not the print module of this program: ") + mismatch;
            continue;
        }
        // Kept loaded for the rest of the run: its dialogs and their classes live in it.
        if (auto* module = qobject_cast<PrintModule*>(loader.instance()))
            return module;
        problems << (loader.errorString().isEmpty() ? path + QStringLiteral(": not the print module")
                                                    : loader.errorString());
    }
    problem = problems.isEmpty() ? QStringLiteral("the print module is not installed")
                                 : problems.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

PrintModule* load(QString* error) {
    static QString problem;
    static PrintModule* const module = loadOnce(problem);
    if (!module && error)
        *error = problem;
    return module;
}

} // namespace printmodule
