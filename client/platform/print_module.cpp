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
    return {programFolder.filePath(QStringLiteral(PARTY_PRINT_MODULE_FILE)),
            programFolder.filePath(QStringLiteral(PARTY_PRINT_MODULE_INSTALLED))};
}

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
